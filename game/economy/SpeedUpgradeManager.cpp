#include "game/economy/SpeedUpgradeManager.h"

#include <cmath>

#include "engine/scene/World.h"
#include "game/player/PlayerMovement.h"

namespace hayride {

void SpeedUpgradeManager::FindUpgraded() {
    playerMovement = world().FindObjectOfType<PlayerMovement>();
}

int SpeedUpgradeManager::ComputeMaxLevels() {
    const float levels = std::floor((maxSpeed - playerMovement->GetMovementSpeed()) / speedInterval);
    return static_cast<int>(levels);
}

void SpeedUpgradeManager::UpdateSpeed() {
    playerMovement->AddSpeed(speedInterval * static_cast<float>(currentLevel_));
}

engine::nrbf::Value SpeedUpgradeManager::CaptureState() {
    return engine::nrbf::Value(currentLevel_);
}

void SpeedUpgradeManager::RestoreState(const engine::nrbf::Value& state) {
    const std::int32_t* level = state.AsInt32();
    if (!level) throw CorruptSave("SpeedUpgradeManager expects an int level");
    currentLevel_ = *level;
}

}  // namespace hayride
