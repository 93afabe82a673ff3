/*
 * Ties the shared upgrade track to the harvesters: their number is the top level, and a purchase
 * and a rebuild both pass on the current level.
 */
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

}  // namespace hayride
