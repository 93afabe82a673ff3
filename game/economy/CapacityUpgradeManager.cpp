#include "game/economy/CapacityUpgradeManager.h"

#include "engine/scene/World.h"
#include "game/carts/CartsManager.h"
#include "game/saving/SaveRecords.h"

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

engine::nrbf::Value CapacityUpgradeManager::CaptureState() {
    return engine::nrbf::Record{std::string(kCapacitySaveDataType),
                                {{"currentLevel", currentLevel_},
                                 {"unlockedCarts", unlockedCarts_},
                                 {"currentCartHayCount", currentCartCapacity_}}};
}

void CapacityUpgradeManager::RestoreState(const engine::nrbf::Value& state) {
    const engine::nrbf::Record* record = state.AsRecord();
    if (!record || record->type != kCapacitySaveDataType)
        throw CorruptSave("CapacityUpgradeManager expects a SaveData record");
    const std::int32_t* level = record->FindInt32("currentLevel");
    const std::int32_t* unlocked = record->FindInt32("unlockedCarts");
    const std::int32_t* capacity = record->FindInt32("currentCartHayCount");
    if (!level || !unlocked || !capacity) throw CorruptSave("SaveData needs three int members");
    currentLevel_ = *level;
    unlockedCarts_ = *unlocked;
    currentCartCapacity_ = *capacity;
}

}  // namespace hayride
