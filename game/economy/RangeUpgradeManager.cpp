#include "game/economy/RangeUpgradeManager.h"

#include "engine/scene/World.h"
#include "game/field/HarvestersManager.h"

namespace hayride {

void RangeUpgradeManager::FindUpgraded() {
    harvestersManager = world().FindObjectOfType<HarvestersManager>();
}

int RangeUpgradeManager::ComputeMaxLevels() {
    return harvestersManager->GetHarvestersAmount();
}

void RangeUpgradeManager::UpdateHarvester() {
    harvestersManager->SetHarvester(currentLevel_);
}

engine::nrbf::Value RangeUpgradeManager::CaptureState() {
    return engine::nrbf::Value(currentLevel_);
}

void RangeUpgradeManager::RestoreState(const engine::nrbf::Value& state) {
    const std::int32_t* level = state.AsInt32();
    if (!level) throw CorruptSave("RangeUpgradeManager expects an int level");
    currentLevel_ = *level;
}

}  // namespace hayride
