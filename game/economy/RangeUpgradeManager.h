#pragma once
// The harvester range track: level L shows the vehicle's harvester number L. Saved record: the
// level as a boxed int.

#include "game/economy/UpgradeTrack.h"

namespace hayride {

class HarvestersManager;

class RangeUpgradeManager : public UpgradeTrack {
public:
    ENGINE_COMPONENT_TYPE(RangeUpgradeManager, UpgradeTrack);
    engine::Handle<HarvestersManager> harvestersManager;  // found on wake

protected:
    void FindUpgraded() override;
    // One level per harvester.
    int ComputeMaxLevels() override;
    void ApplyStep() override { UpdateHarvester(); }
    void RebuildEffect() override { UpdateHarvester(); }

private:
    void UpdateHarvester();
};

}  // namespace hayride
