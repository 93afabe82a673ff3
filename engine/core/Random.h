#pragma once
// A random generator (PCG32); each World owns one (World::random()), shared by everything running in
// it. Its sequence is the same on every platform for a seed. Integer ranges exclude the upper bound,
// float ranges include both bounds. Only tests and the simulator seed it; otherwise it starts from
// the clock.

#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

class Random {
public:
    // Seeded from the clock.
    Random();
    explicit Random(uint64_t seed) { InitState(seed); }

    void InitState(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    float value();
    // A point uniformly inside the unit ball.
    Vector3 insideUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1442695040888963407ull;
};

}  // namespace engine
