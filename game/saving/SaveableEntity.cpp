/*
 * Moves the state of one object's components into and out of its entry in the save, keyed by type
 * name. SavedRecordOf decides from the registry which components take part, and capture and
 * restore both go by it. Restoring handles each component on its own, logs each misfit and returns
 * their number.
 */
#include "game/saving/SaveableEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/saving/SaveFinding.h"

namespace hayride {

const engine::SavedRecord* SaveableEntity::SavedRecordOf(const engine::Component& component) {
    if (component.typeName().empty()) return nullptr;
    const engine::TypeRegistry* types = component.world().services().types;
    const engine::TypeInfo* info =
        (types ? *types : engine::TypeRegistry::Global()).Find(component.typeName());
    return info && info->saved ? &*info->saved : nullptr;
}

engine::nrbf::Value SaveableEntity::CaptureState() const {
    engine::nrbf::Map state;
    CaptureInto(state);
    return state;
}

void SaveableEntity::CaptureInto(engine::nrbf::Map& state) const {
    for (auto& component : gameObject().components())
        if (const engine::SavedRecord* saved = SavedRecordOf(*component))
            engine::nrbf::Set(state, component->typeName(), saved->Capture(*component));
}

int SaveableEntity::RestoreState(const engine::nrbf::Value& state) const {
    const engine::nrbf::Map* map = state.AsMap();
    if (!map) {
        LogSaveFinding(uniqueIdentifier, {},
                       std::string(state.kind() == engine::nrbf::Kind::Int32 ? "an " : "a ") +
                           KindName(state.kind()) +
                           " where a map of records is expected; every component keeps its scene state");
        // Counts as one misfit however many components the object has.
        return 1;
    }
    int misfits = 0;
    for (auto& component : gameObject().components()) {
        const engine::SavedRecord* saved = SavedRecordOf(*component);
        if (!saved) continue;
        // Two components of one type share the key, so both get the same record: the one captured
        // last.
        const engine::nrbf::Value* record = engine::nrbf::Find(*map, component->typeName());
        if (!record) continue;
        std::string why;
        // An empty text means the record was taken. An exception is turned into the same kind of
        // text, so one component's failure does not keep the rest from their records.
        try {
            why = saved->Restore(*component, *record);
        } catch (const std::exception& e) {
            why = std::string("restoring it failed (") + e.what() + ")";
        }
        if (!why.empty()) {
            LogSaveFinding(uniqueIdentifier, component->typeName(), why + "; it keeps its scene state");
            ++misfits;
        }
    }
    // Entries without a matching component are logged but not added to misfits, since CaptureInto
    // leaves them in the map it is given.
    for (const engine::nrbf::MapEntry& entry : *map) {
        bool carried = false;
        for (auto& component : gameObject().components())
            carried = carried || (component->typeName() == entry.key && SavedRecordOf(*component));
        if (!carried)
            LogSaveFinding(uniqueIdentifier, entry.key,
                           "no such saveable component on this object; its record is kept in the file");
    }
    return misfits;
}

}  // namespace hayride
