/*
 * Sets the world clock's scale to 0 or 1, remembering no earlier scale.
 */
#include "game/sdk/SDKInitializer.h"

#include "engine/scene/World.h"

namespace hayride {

void SDKInitializer::OnGameHidden(bool hidden) {
    world().clock().timeScale = hidden ? 0.0f : 1.0f;
}

}  // namespace hayride
