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
    return cartsManager->GetMaxCapacityPerCart() *
               (cartsManager->GetMaxCartAmount() - cartsManager->GetEnabledCartAmount()) +
           2;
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
    const int last = std::max(0, cartsManager->GetMaxCartAmount() - 1);
    const int unlocked = std::clamp(unlockedCarts_, 0, last);
    if (unlocked == unlockedCarts_) return;
    LogSaveFinding(*this, "saved cart index " + std::to_string(unlockedCarts_) + " is outside 0.." +
                              std::to_string(last) + "; clamped to " + std::to_string(unlocked));
    unlockedCarts_ = unlocked;
}

}  // namespace hayride
