#pragma once
// Random 2D vectors from the given generator. The input vector is ignored; it only names the kind.

#include "engine/core/Random.h"
#include "engine/core/Vector2.h"

namespace hayride::Vector2Extensions {

// (r(min.x, max.x), r(min.y, max.y)), x drawn first; both ends of each range included.
engine::Vector2 Random(engine::Random& random, engine::Vector2 vector, engine::Vector2 min,
                       engine::Vector2 max);

}  // namespace hayride::Vector2Extensions
