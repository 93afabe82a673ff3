/*
 * Draws every value from one process-wide generator, which is created on first use and seeded from
 * the steady clock; InitState restarts it from a given seed. The ranges, value() and
 * insideUnitSphere all consume NextU32, so an added or removed draw shifts every later result.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine::Random {
namespace {

struct Pcg32 {
    uint64_t state = 0;
    uint64_t inc = 1442695040888963407ull;

    void seed(uint64_t s) {
        state = 0;
        next();
        state += s;
        // next() builds its output from the old state, so without this step the first draw would
        // come from the barely mixed seed.
        next();
    }
    uint32_t next() {
        uint64_t old = state;
        state = old * 6364136223846793005ull + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // The mask turns a shift by 32, which is undefined, into 0 when rot is 0.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
};

Pcg32& generator() {
    static Pcg32 g = [] {
        Pcg32 p;
        p.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return p;
    }();
    return g;
}

}  // namespace

void InitState(uint64_t seed) {
    generator().seed(seed);
}

uint32_t NextU32() {
    return generator().next();
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the distance between two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290: the top six draws are rejected, as they would
    // favour 0 to 5.
    uint64_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float value() {
    // A float holds 24 bits exactly, and dividing by 2^24 - 1 lets the largest draw reach 1.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 insideUnitSphere() {
    for (;;) {
        // Braces fix the order of the draws as x, y, z, which keeps seeded sequences repeatable.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine::Random
