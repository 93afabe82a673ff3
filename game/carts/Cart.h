#pragma once
// One cart of the chain the vehicle tows: a fixed row of bale slots, filled from slot 0 up to the
// usable capacity and emptied from the last filled slot down.

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/carts/Hay.h"

namespace engine {
class ParticleSystem;
}

namespace hayride {

class Cart : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Cart, engine::Component);
    std::vector<engine::Handle<Hay>> hayArray;          // the bale slots in fill order; the maximum capacity
    engine::Handle<engine::ParticleSystem> sellEffect;  // optional; played when a bale leaves
    int currentCapacity = 1;                            // usable slots, counted from slot 0
    float capacityPop = 1.25f;                          // the pop's starting scale, times the cart's
    float capacityPopSeconds = 0.3f;

    // Holds the authored capacity within 1 to the number of slots, as the scene editor would.
    void Awake() override;
    void OnValidate();

    bool HasCollectedHay() const { return currentHayIndex_ + 1 > 0; }
    bool IsFull() const { return currentHayIndex_ + 1 >= currentCapacity; }
    bool IsEmpty() const { return currentHayIndex_ + 1 <= 0; }
    int CollectedHayCount() const { return currentHayIndex_ + 1; }
    int GetCurrentCapacity() const { return currentCapacity; }
    int GetMaxCapacity() const { return static_cast<int>(hayArray.size()); }
    int currentHayIndex() const { return currentHayIndex_; }

    // One usable slot more, up to the slot count; the cart shows it with a short pop (its scale from
    // capacityPop times its own back to it over capacityPopSeconds).
    void IncreaseCapacity();
    // Activates the cart; with animate it pops in from a uniform 0.1 to its scale over 0.25 s.
    void EnableCart(bool animate);
    // Shows a bale of itemCount cut items in the next usable slot; nothing when the cart is full.
    void CollectHay(int itemCount = 0);
    // Hides the last-added bale and plays the sell effect. Returns the item count of the bale that
    // left, 0 when the cart was empty.
    int SellHay();

private:
    int currentHayIndex_ = -1;  // last filled slot; -1 when empty
    // The authored scale, taken on wake or, for a cart enabled from its inactive state, just before.
    void TakeRestScale();
    engine::Vector3 restScale_ = engine::Vector3::one();
    bool hasRestScale_ = false;
};

}  // namespace hayride
