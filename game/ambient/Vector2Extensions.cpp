/*
 * Draws each component separately from the shared generator.
 */
#include "game/ambient/Vector2Extensions.h"

#include "engine/core/Random.h"

namespace hayride::Vector2Extensions {

engine::Vector2 Random(engine::Vector2 /*vector*/, engine::Vector2 min, engine::Vector2 max) {
    // Each draw advances the generator, so swapping these two would change seeded results.
    float x = engine::Random::Range(min.x, max.x);
    float y = engine::Random::Range(min.y, max.y);
    return {x, y};
}

}  // namespace hayride::Vector2Extensions
