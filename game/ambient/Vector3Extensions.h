#pragma once
// Random 3D vectors from the given generator and a component swap. The input vector of the random
// helpers is ignored; it only names the kind.

#include "engine/core/Bounds.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"

namespace hayride::Vector3Extensions {

// (r(min.x, max.x), r(min.y, max.y), r(min.z, max.z)), drawn x, y, z; both ends included.
engine::Vector3 Random(engine::Random& random, engine::Vector3 vector, engine::Vector3 min,
                       engine::Vector3 max);
// A point of the box, drawn x, y, z between its minimum and maximum corners.
engine::Vector3 RandomInBounds(engine::Random& random, engine::Vector3 vector, const engine::Bounds& bounds);
// A point of the unit ball scaled by radius and projected onto the horizontal plane through center
// (denser near the centre than a uniform draw over the disc).
engine::Vector3 RandomInRadius(engine::Random& random, engine::Vector3 vector, engine::Vector3 center,
                               float radius);
// (z, y, x).
engine::Vector3 Reverse(engine::Vector3 vector);

}  // namespace hayride::Vector3Extensions
