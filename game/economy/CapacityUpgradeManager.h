#pragma once
// The hay capacity track: each level either grows the last enabled cart by one bale slot or, once
// the cart it watches is full, enables the next cart. Saved as a SaveData record; the carts are
// rebuilt on start by replaying one cart step per level above 1. Saved record: SaveData
// {currentLevel, unlockedCarts, currentCartHayCount = currentCartCapacity}.

#include "game/economy/UpgradeTrack.h"

namespace hayride {

class CartsManager;

class CapacityUpgradeManager : public UpgradeTrack {
public:
    ENGINE_COMPONENT_TYPE(CapacityUpgradeManager, UpgradeTrack);
    engine::Handle<CartsManager> cartsManager;  // found on wake

    // Index of the cart the live step tests for fullness; one more for each cart added live.
    int unlockedCarts() const { return unlockedCarts_; }
    // Capacity steps taken live on top of 1; saved, read by nothing else.
    int currentCartCapacity() const { return currentCartCapacity_; }

protected:
    void FindUpgraded() override;
    // Slots per cart × carts not yet enabled + 2, capped at one level per cart step the chain can
    // still take (fewer when carts are authored with more than one bale).
    int ComputeMaxLevels() override;
    void ApplyStep() override { UpdateCapacity(); }
    void RebuildEffect() override { RestoreCapacity(); }
    // Also brings unlockedCarts to a cart that exists.
    void ClampRestored() override;

private:
    friend void RegisterEconomyTypes(engine::TypeRegistry& r);
    void UpdateCapacity();
    // currentLevel - 1 cart steps with an index of its own; unlockedCarts and currentCartCapacity
    // stay as restored.
    void RestoreCapacity();
    // Slot openings and cart enablings left from the last enabled cart to the end of the chain.
    int CartStepsLeft() const;

    int unlockedCarts_ = 0;
    int currentCartCapacity_ = 1;
};

}  // namespace hayride
