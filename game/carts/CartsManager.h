#pragma once
// The chain of carts behind the vehicle: which carts are enabled, which cart takes the next bale,
// and which bale leaves first (the last one stored, over the whole chain). Not saved: every scene
// load starts with empty carts.

#include <vector>

#include "engine/scene/Component.h"
#include "game/carts/Cart.h"

namespace hayride {

class CartsManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(CartsManager, engine::Component);
    std::vector<engine::Handle<Cart>> carts;  // the chain in fill order
    int startingCartAmount = 0;               // carts enabled when the scene starts

    // Enables the starting carts (without the pop-in).
    void Awake() override;

    // cartIndex must lie within carts.
    bool IsCartCapacityMaxed(int cartIndex) const;
    int GetMaxCapacityPerCart() const;  // the first cart's slot count
    int GetMaxCartAmount() const { return static_cast<int>(carts.size()); }
    int GetEnabledCartAmount() const { return currentEnabledCartAmount_; }
    // The chain holds at least one bale.
    bool HasHay() const;
    // The last enabled cart is full.
    bool IsFull() const;

    void AddLastCartCapacity();
    void AddCart(bool animate);
    // Stores one bale of itemCount cut items in the cart in use, moving on to the next cart when that
    // one is full; nothing when the last cart of the whole chain is full.
    void CollectHay(int itemCount = 0);
    // Removes the last-stored bale. Returns its item count, 0 when the chain was empty.
    int SellHay();

    int currentUsedCart() const { return currentUsedCart_; }
    // The bale the last sale hid (already inactive), for effects that start where it stood; empty
    // before any sale.
    Hay* lastSoldBale() const { return lastSoldBale_.get(); }

private:
    int currentUsedCart_ = 0;
    engine::Handle<Hay> lastSoldBale_;
    int currentEnabledCartAmount_ = 0;
};

}  // namespace hayride
