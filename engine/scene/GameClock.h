#pragma once
// A world's game clock (World::clock()); a component reads it as world().clock().
// Seconds throughout; the clock is taken at the start of a frame, and inside a fixed step the
// frame time is the step length.

#include <cstdint>

namespace engine {

struct GameClock {
    double time = 0.0;                     // game time at the start of this frame (scaled)
    double unscaledTime = 0.0;             // real time since the world started
    double fixedTime = 0.0;                // game time of the current or last fixed step
    float deltaTime = 0.0f;                // game time of this frame
    float unscaledDeltaTime = 0.0f;        // real time of this frame
    float fixedDeltaTime = 0.02f;          // length of one fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the game clock admits
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;

    // The game time of the current frame as a float.
    float now() const { return static_cast<float>(time); }
    // The time step of the running callback: the step length inside a fixed step, else deltaTime.
    float delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace engine
