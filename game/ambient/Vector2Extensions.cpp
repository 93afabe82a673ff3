/*
 * Draws each component from its own range, x before y, so equal generator states give equal
 * vectors.
 */
#include "game/ambient/Vector2Extensions.h"

#include "engine/core/Random.h"

namespace hayride::Vector2Extensions {

engine::Vector2 Random(engine::Random& random, engine::Vector2 /*vector*/, engine::Vector2 min,
                       engine::Vector2 max) {
    float x = random.Range(min.x, max.x);
    float y = random.Range(min.y, max.y);
    return {x, y};
}

}  // namespace hayride::Vector2Extensions
