#pragma once
// Groups the saveable components of one object under a stable identifier: its entry in the save file
// maps each component's full type name to that component's record. A component is saveable when its
// registration declares a saved record (engine/assets/SavedRecord.h).

#include <string>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace engine {
struct SavedRecord;
}

namespace hayride {

class SaveableEntity : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SaveableEntity, engine::Component);
    std::string uniqueIdentifier;  // the entity's key in the save file (scene data)

    const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }
    // A map of type name to record, one entry per saveable component of this object, in component
    // order (a later component of the same type replaces the earlier one's entry).
    engine::nrbf::Value CaptureState() const;
    // Sets this object's records into an entity state read from the file, keeping the entries of
    // components this object does not carry.
    void CaptureInto(engine::nrbf::Map& state) const;
    // Hands each saveable component its entry, one by one; components without one keep their scene
    // defaults. A state that is not a map, or a record that does not fit its component, is logged
    // (one line naming entity, component and reason) and that component keeps its scene state.
    // Returns how many records did not fit.
    int RestoreState(const engine::nrbf::Value& state) const;

    // The saved record a component's registration declares, or nullptr when it is not saveable.
    static const engine::SavedRecord* SavedRecordOf(const engine::Component& component);
};

}  // namespace hayride
