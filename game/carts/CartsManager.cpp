/*
 * Fills and empties a row of carts as one stack. An index marks the cart in use: storing a bale
 * steps it forward once that cart is full, and selling steps it back once that cart is empty. A
 * separate count tracks the enabled carts.
 */
#include "game/carts/CartsManager.h"

#include "engine/scene/GameObject.h"

namespace hayride {

void CartsManager::Awake() {
    currentUsedCart_ = 0;
    currentEnabledCartAmount_ = startingCartAmount;
    for (int i = 0; i < startingCartAmount; ++i)
        carts.at(static_cast<size_t>(i))->gameObject().SetActive(true);
}

bool CartsManager::IsCartCapacityMaxed(int cartIndex) const {
    const Cart& cart = *carts.at(static_cast<size_t>(cartIndex));
    return cart.GetCurrentCapacity() == cart.GetMaxCapacity();
}

int CartsManager::GetMaxCapacityPerCart() const {
    return carts.at(0)->GetMaxCapacity();
}

bool CartsManager::HasHay() const {
    const Cart& cart = *carts.at(static_cast<size_t>(currentUsedCart_));
    return cart.IsFull() || cart.HasCollectedHay();
}

bool CartsManager::IsFull() const {
    // With 3 carts enabled and cart 1 in use, 1 < 2 means there is still room further on.
    if (currentUsedCart_ < currentEnabledCartAmount_ - 1) return false;
    return carts.at(static_cast<size_t>(currentUsedCart_))->IsFull();
}

void CartsManager::AddLastCartCapacity() {
    carts.at(static_cast<size_t>(currentEnabledCartAmount_ - 1))->IncreaseCapacity();
}

void CartsManager::AddCart(bool animate) {
    if (currentEnabledCartAmount_ >= GetMaxCartAmount()) return;
    int cart = currentEnabledCartAmount_++;
    carts.at(static_cast<size_t>(cart))->EnableCart(animate);
}

void CartsManager::CollectHay(int itemCount) {
    Cart* cart = carts.at(static_cast<size_t>(currentUsedCart_)).get();
    if (cart->IsFull()) {
        if (currentUsedCart_ >= GetMaxCartAmount() - 1) return;
        cart = carts.at(static_cast<size_t>(++currentUsedCart_)).get();
    }
    cart->CollectHay(itemCount);
}

int CartsManager::SellHay() {
    Cart& cart = *carts.at(static_cast<size_t>(currentUsedCart_));
    // Noted before the sale: with 3 bales stored, slot 2 holds the one about to leave.
    if (cart.HasCollectedHay())
        lastSoldBale_ = cart.hayArray.at(static_cast<size_t>(cart.CollectedHayCount() - 1));
    int items = cart.HasCollectedHay() ? cart.SellHay() : 0;
    // Stepping back off an emptied cart lets HasHay look at one cart only; cart 0 is the floor.
    if (currentUsedCart_ > 0 && cart.IsEmpty()) --currentUsedCart_;
    return items;
}

}  // namespace hayride
