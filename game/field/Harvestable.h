#pragma once
// One crop item of the field. Its identity is its sibling index under the field's parent; items are
// only deactivated, never destroyed or re-ordered, so the index holds across save and load.

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace hayride {

class Harvestable : public engine::Component {
    bool isCut_ = false;  // first, so it fills the end of the component's own fields (a crop is small)

public:
    ENGINE_COMPONENT_TYPE(Harvestable, engine::Component);
    float minRotationMultiplier = 55;  // degrees; lower bound of the cut tilt
    float maxRotationMultiplier = 90;  // degrees; upper bound of the cut tilt

    // The sibling index of the item's object.
    int GetIndex() const;
    // Tilts the item toward the harvester over 0.5 s; then, with hide, deactivates it (cut), or
    // without, turns it back upright over 0.5 s (only bent, still in the field).
    void Harvest(engine::Transform& harvesterTransform, bool hide);
    // Harvest was called with hide: the item is cut and on its way out of the field.
    bool IsCut() const { return isCut_; }

    // Stops the item's own tweens without completing them.
    void OnDestroy() override;
};

}  // namespace hayride
