/*
 * Treats the bale slots as a stack whose top is currentHayIndex_: CollectHay moves it up and shows
 * a bale, SellHay hides that bale and moves it down.
 */
#include "game/carts/Cart.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hayride {

void Cart::Awake() {
    OnValidate();
}

void Cart::OnValidate() {
    if (hayArray.empty()) return;
    // With 3 slots, 0 becomes 1 and 5 becomes 3.
    currentCapacity = currentCapacity < 1 ? 1 : std::min(currentCapacity, GetMaxCapacity());
}

void Cart::IncreaseCapacity() {
    if (currentCapacity < GetMaxCapacity()) ++currentCapacity;
}

void Cart::EnableCart(bool animate) {
    if (animate) {
        // Read before shrinking, as it is the tween's end value.
        engine::Vector3 scale = transform().localScale();
        transform().setLocalScale({0.1f, 0.1f, 0.1f});
        engine::Tweens::Of(world()).Scale(transform(), scale, 0.25f);
    }
    gameObject().SetActive(true);
}

void Cart::CollectHay(int itemCount) {
    // With capacity 2 and index 0, slot 1 is filled; the next call returns here.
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
