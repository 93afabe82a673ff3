/*
 * Builds random points from one generator, whose draw order decides the results, and swaps
 * components; the box version delegates to the range version.
 */
#include "game/ambient/Vector3Extensions.h"

#include "engine/core/Random.h"

namespace hayride::Vector3Extensions {

engine::Vector3 Random(engine::Random& random, engine::Vector3 /*vector*/, engine::Vector3 min,
                       engine::Vector3 max) {
    float x = random.Range(min.x, max.x);
    float y = random.Range(min.y, max.y);
    float z = random.Range(min.z, max.z);
    return {x, y, z};
}

engine::Vector3 RandomInBounds(engine::Random& random, engine::Vector3 vector, const engine::Bounds& bounds) {
    return Random(random, vector, bounds.min(), bounds.max());
}

engine::Vector3 RandomInRadius(engine::Random& random, engine::Vector3 /*vector*/, engine::Vector3 center,
                               float radius) {
    // The point's y is dropped: with center (10, 2, 5) and radius 4, x 0.5 and z -0.25 give (12,
    // 2, 4).
    engine::Vector3 p = random.insideUnitSphere();
    return {center.x + p.x * radius, center.y, center.z + p.z * radius};
}

engine::Vector3 Reverse(engine::Vector3 vector) {
    return {vector.z, vector.y, vector.x};
}

}  // namespace hayride::Vector3Extensions
