/*
 * Builds random vectors from the shared generator, with the box variant delegating to Random, and
 * swaps components in Reverse.
 */
#include "game/ambient/Vector3Extensions.h"

#include "engine/core/Random.h"

namespace hayride::Vector3Extensions {

engine::Vector3 Random(engine::Vector3 /*vector*/, engine::Vector3 min, engine::Vector3 max) {
    float x = engine::Random::Range(min.x, max.x);
    float y = engine::Random::Range(min.y, max.y);
    float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

engine::Vector3 RandomInBounds(engine::Vector3 vector, const engine::Bounds& bounds) {
    return Random(vector, bounds.min(), bounds.max());
}

engine::Vector3 RandomInRadius(engine::Vector3 /*vector*/, engine::Vector3 center, float radius) {
    engine::Vector3 p = engine::Random::insideUnitSphere();
    // The drawn height is dropped: centre (5, 1, 5), radius 2 and a draw with x 0.5, z -0.5 give
    // (6, 1, 4).
    return {center.x + p.x * radius, center.y, center.z + p.z * radius};
}

engine::Vector3 Reverse(engine::Vector3 vector) {
    // For example, (1, 2, 3) becomes (3, 2, 1).
    return {vector.z, vector.y, vector.x};
}

}  // namespace hayride::Vector3Extensions
