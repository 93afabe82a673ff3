#pragma once
// The draws of the world's and the canvas's confetti: a small xorshift32 generator of their own, since
// decoration must not move the world's random draws, and the paper colours they pick from.

#include <cstddef>
#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

struct ConfettiRandom {
    uint32_t state;  // never 0 (xorshift stays at 0)

    // Uniform in [0, 1].
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
    }

    // One of the six paper colours, each as likely.
    Color NextColor() {
        static constexpr Color kPalette[] = {{0.96f, 0.26f, 0.32f, 1}, {1.0f, 0.78f, 0.18f, 1},
                                             {0.25f, 0.75f, 0.38f, 1}, {0.22f, 0.56f, 0.96f, 1},
                                             {0.74f, 0.36f, 0.92f, 1}, {1.0f, 0.55f, 0.2f, 1}};
        return kPalette[static_cast<size_t>(Next() * 5.999f)];
    }
};

}  // namespace engine
