/*
 * Switches a bale's object on and off, resetting its scale before each pop-in so a reused slot
 * grows again.
 */
#include "game/carts/Hay.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hayride {

void Hay::Show() {
    gameObject().SetActive(true);
    transform().setLocalScale({0.1f, 0.1f, 0.1f});
    engine::Tweens::Of(world()).Scale(transform(), 1.0f, 0.5f);
}

void Hay::Hide() {
    gameObject().SetActive(false);
}

}  // namespace hayride
