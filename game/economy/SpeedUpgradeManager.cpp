/*
 * Ties the shared upgrade track to the vehicle's movement speed.
 */
#include "game/economy/SpeedUpgradeManager.h"

#include <cmath>

#include "engine/scene/World.h"
#include "game/player/PlayerMovement.h"

namespace hayride {

void SpeedUpgradeManager::FindUpgraded() {
    playerMovement = world().FindObjectOfType<PlayerMovement>();
}

int SpeedUpgradeManager::ComputeMaxLevels() {
    // From a speed of 10 with the default settings, 2 / 0.15 is about 13.3, giving 13 levels.
    const float levels = std::floor((maxSpeed - playerMovement->GetMovementSpeed()) / speedInterval);
    return static_cast<int>(levels);
}

void SpeedUpgradeManager::UpdateSpeed() {
    // Passes the whole bonus for the level, not one step: 0.45 at level 3.
    playerMovement->AddSpeed(speedInterval * static_cast<float>(currentLevel_));
}

}  // namespace hayride
