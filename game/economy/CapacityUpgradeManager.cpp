/*
 * Turns capacity levels into cart changes: a step adds a slot to the last enabled cart or, when
 * the cart at the watched index has all its slots, enables the next one. Live steps advance the
 * saved index, while a restore replays them with a local one.
 */
#include "game/economy/CapacityUpgradeManager.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/carts/CartsManager.h"
#include "game/saving/SaveFinding.h"

namespace hayride {

void CapacityUpgradeManager::FindUpgraded() {
    cartsManager = world().FindObjectOfType<CartsManager>();
}

int CapacityUpgradeManager::ComputeMaxLevels() {
    // Three carts of 4 slots with one enabled give 4 * 2 + 2 = 10. If each starts at 3 slots, only
    // 1 + 2 + 2 = 5 steps remain and the cap is 6.
    const int byFormula = cartsManager->GetMaxCapacityPerCart() *
                              (cartsManager->GetMaxCartAmount() - cartsManager->GetEnabledCartAmount()) +
                          2;
    // The formula assumes carts authored at one bale; carts authored with more room reach their end
    // sooner, and a level past that would take currency for nothing.
    return std::min(byFormula, 1 + CartStepsLeft());
}

int CapacityUpgradeManager::CartStepsLeft() const {
    const CartsManager& chain = *cartsManager;
    const int enabled = chain.GetEnabledCartAmount();
    int steps = 0;
    for (int i = std::max(enabled - 1, 0); i < chain.GetMaxCartAmount(); ++i) {
        const Cart& cart = *chain.carts.at(static_cast<size_t>(i));
        steps += cart.GetMaxCapacity() - cart.GetCurrentCapacity() + (i >= enabled ? 1 : 0);
    }
    return steps;
}

void CapacityUpgradeManager::UpdateCapacity() {
    if (cartsManager->IsCartCapacityMaxed(unlockedCarts_)) {
        cartsManager->AddCart(true);
        ++unlockedCarts_;
    } else {
        cartsManager->AddLastCartCapacity();
        ++currentCartCapacity_;
    }
}

void CapacityUpgradeManager::RestoreCapacity() {
    int index = 0;
    // Level 1 is the starting state, so level 4 replays three steps.
    for (int step = 1; step < currentLevel_; ++step) {
        if (cartsManager->IsCartCapacityMaxed(index)) {
            cartsManager->AddCart(true);
            ++index;
        } else {
            cartsManager->AddLastCartCapacity();
        }
    }
}

void CapacityUpgradeManager::ClampRestored() {
    UpgradeTrack::ClampRestored();
    // The index is later passed to carts.at, which throws outside the chain. The max keeps the
    // clamp's bounds in order when there are no carts.
    const int last = std::max(0, cartsManager->GetMaxCartAmount() - 1);
    const int unlocked = std::clamp(unlockedCarts_, 0, last);
    if (unlocked == unlockedCarts_) return;
    LogSaveFinding(*this, "saved cart index " + std::to_string(unlockedCarts_) + " is outside 0.." +
                              std::to_string(last) + "; clamped to " + std::to_string(unlocked));
    unlockedCarts_ = unlocked;
}

}  // namespace hayride
