#include "game/saving/SaveableEntity.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/saving/ISaveable.h"

namespace hayride {

engine::nrbf::Value SaveableEntity::CaptureState() const {
    engine::nrbf::Map state;
    for (auto& component : gameObject().components()) {
        auto* saveable = dynamic_cast<ISaveable*>(component.get());
        if (!saveable) continue;
        if (component->typeName().empty()) {
            engine::Log::Error("saveable component on '" + gameObject().name() +
                               "' has no registered type name");
            continue;
        }
        engine::nrbf::Set(state, component->typeName(), saveable->CaptureState());
    }
    return state;
}

void SaveableEntity::RestoreState(const engine::nrbf::Value& state) const {
    const engine::nrbf::Map* map = state.AsMap();
    if (!map)
        throw CorruptSave("entity '" + uniqueIdentifier + "' holds a " + KindName(state.kind()) +
                          ", not a map");
    for (auto& component : gameObject().components()) {
        auto* saveable = dynamic_cast<ISaveable*>(component.get());
        if (!saveable) continue;
        if (const engine::nrbf::Value* record = engine::nrbf::Find(*map, component->typeName()))
            saveable->RestoreState(*record);
    }
}

}  // namespace hayride
