/*
 * Turns speed levels into a bonus on the vehicle's movement, with the number of levels derived
 * from the room between scene speed and ceiling.
 */
#include "game/economy/SpeedUpgradeManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/World.h"
#include "game/player/PlayerMovement.h"

namespace hayride {

void SpeedUpgradeManager::FindUpgraded() {
    playerMovement = world().FindObjectOfType<PlayerMovement>();
}

int SpeedUpgradeManager::ComputeMaxLevels() {
    // Rounding down keeps the top level under the ceiling: from speed 10 to 12 in steps of 0.15
    // gives 13 levels, ending at 11.95.
    const float levels = std::floor((maxSpeed - playerMovement->GetMovementSpeed()) / speedInterval);
    const int count = engine::Mathf::ToIntSaturated(levels);
    // A step tiny against the range (speedInterval 1e-45) makes more levels than an int counts.
    if (static_cast<float>(count) != levels)
        engine::Log::Warning("speed track '" + gameObject().name() +
                             "': (maxSpeed - speed) / speedInterval gives " + std::to_string(levels) +
                             " levels; held to " + std::to_string(count));
    return count;
}

void SpeedUpgradeManager::UpdateSpeed() {
    // Passes the whole bonus for the level, not one step: level 4 at 0.15 passes 0.6.
    playerMovement->AddSpeed(speedInterval * static_cast<float>(currentLevel_));
}

}  // namespace hayride
