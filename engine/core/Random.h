#pragma once
// The one shared random generator (PCG32). Its sequence is the same on every platform for a seed.
// Integer ranges exclude the upper bound, float ranges include both bounds.
// Only tests and the simulator seed it; otherwise it starts from the clock.

#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine::Random {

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

}  // namespace engine::Random
