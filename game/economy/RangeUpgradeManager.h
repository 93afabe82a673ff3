#pragma once
// The harvester range track: level L shows the vehicle's harvester number L. Saves the level.

#include "game/economy/UpgradeTrack.h"

namespace hayride {

class HarvestersManager;

class RangeUpgradeManager : public UpgradeTrack {
public:
    engine::Handle<HarvestersManager> harvestersManager;  // found on wake

    // The level as a boxed int.
    engine::nrbf::Value CaptureState() override;
    // Takes a boxed int as the level and applies nothing; another record throws CorruptSave.
    void RestoreState(const engine::nrbf::Value& state) override;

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
