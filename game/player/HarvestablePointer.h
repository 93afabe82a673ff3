#pragma once
// The arrow toward the field's last items: inert while more than remainingCountToEnable remain, then
// every frame it points (turning about the vertical only) at a standing item, keeping the same one
// while it stays standing, and hides when that item is within distanceThresholdToHarvestable or none
// is left.

#include "engine/scene/Component.h"

namespace hayride {

class FieldManager;
class Harvestable;

class HarvestablePointer : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(HarvestablePointer, engine::Component);
    engine::Handle<engine::GameObject> pointer;  // the visible arrow
    int remainingCountToEnable = 100;
    float distanceThresholdToHarvestable = 0.5f;  // world units

    void Awake() override;
    void Update() override;

    void PointTowardHarvestable(Harvestable& harvestable);
    // Straight-line distance to the pointed item; 0 without one.
    float GetDistanceToHarvestable() const;
    bool IsFarFromHarvestable() const { return GetDistanceToHarvestable() > distanceThresholdToHarvestable; }
    void Toggle(bool toggle);

    Harvestable* pointedHarvestable() const;

private:
    engine::Handle<FieldManager> fieldManager_;
    engine::Handle<Harvestable> pointedHarvestable_;
};

}  // namespace hayride
