#pragma once
// The vehicle speed track: level L runs the vehicle L speed steps above its scene speed, never above
// maxSpeed at the top level. Saved record: the level as a boxed int.

#include "game/economy/UpgradeTrack.h"

namespace hayride {

class PlayerMovement;

class SpeedUpgradeManager : public UpgradeTrack {
public:
    ENGINE_COMPONENT_TYPE(SpeedUpgradeManager, UpgradeTrack);
    float speedInterval = 0.15f;                    // speed added per level (movement speed units)
    float maxSpeed = 12;                            // speed ceiling (movement speed units)
    engine::Handle<PlayerMovement> playerMovement;  // found on wake

protected:
    void FindUpgraded() override;
    // floor((maxSpeed - scene speed) / speedInterval), in 32-bit floats, before the first step.
    int ComputeMaxLevels() override;
    void ApplyStep() override { UpdateSpeed(); }
    void RebuildEffect() override { UpdateSpeed(); }

private:
    // Speed bonus speedInterval × level (level 1 already runs one step above the scene speed).
    void UpdateSpeed();
};

}  // namespace hayride
