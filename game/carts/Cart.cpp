/*
 * Fills and empties a cart's bale slots as a stack through one index, and animates the cart when
 * it appears or grows. Both animations end on a rest scale that is recorded once, before either
 * changes the transform.
 */
#include "game/carts/Cart.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hayride {

void Cart::Awake() {
    TakeRestScale();
    OnValidate();
}

void Cart::TakeRestScale() {
    // A second reading could catch the scale in the middle of a pop and make that the cart's
    // resting size.
    if (hasRestScale_) return;
    restScale_ = transform().localScale();
    hasRestScale_ = true;
}

void Cart::OnValidate() {
    // Without slots the upper limit would be 0, below the minimum of 1.
    if (hayArray.empty()) return;
    currentCapacity = currentCapacity < 1 ? 1 : std::min(currentCapacity, GetMaxCapacity());
}

void Cart::IncreaseCapacity() {
    if (currentCapacity >= GetMaxCapacity()) return;
    ++currentCapacity;
    TakeRestScale();
    engine::Tweens& tweens = engine::Tweens::Of(world());
    tweens.Kill(transform());  // a grow-in still running would end on the scale it started from
    transform().setLocalScale(restScale_ * capacityPop);
    tweens.Scale(transform(), restScale_, capacityPopSeconds).SetEase(engine::Ease::OutBack);
}

void Cart::EnableCart(bool animate) {
    if (animate) {
        TakeRestScale();
        transform().setLocalScale({0.1f, 0.1f, 0.1f});
        engine::Tweens::Of(world()).Scale(transform(), restScale_, 0.25f);
    }
    gameObject().SetActive(true);
}

void Cart::CollectHay(int itemCount) {
    // The index is one less than the count: at capacity 1, index -1 lets a bale in and index 0
    // refuses the next.
    if (currentHayIndex_ + 1 >= currentCapacity) return;
    ++currentHayIndex_;
    Hay& hay = *hayArray.at(static_cast<size_t>(currentHayIndex_));
    hay.setItemCount(itemCount);
    hay.Show();
}

int Cart::SellHay() {
    if (currentHayIndex_ < 0) return 0;
    Hay& hay = *hayArray.at(static_cast<size_t>(currentHayIndex_));
    int items = hay.itemCount();
    hay.setItemCount(0);
    hay.Hide();
    if (sellEffect) sellEffect->Play();
    --currentHayIndex_;
    return items;
}

}  // namespace hayride
