#pragma once
// Groups the saveable components of one object under a stable identifier: its entry in the save file
// maps each component's full type name to that component's record.

#include <string>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace hayride {

class SaveableEntity : public engine::Component {
public:
    std::string uniqueIdentifier;  // the entity's key in the save file (scene data)

    const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }
    // A map of type name to record, one entry per saveable component of this object, in component
    // order (a later component of the same type replaces the earlier one's entry).
    engine::nrbf::Value CaptureState() const;
    // Hands each saveable component its entry; components without one keep their scene defaults.
    // Throws CorruptSave when state is not a map or a record has the wrong shape.
    void RestoreState(const engine::nrbf::Value& state) const;
};

}  // namespace hayride
