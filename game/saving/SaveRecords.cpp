/*
 * Gathers the save file's schema from a type registry and refuses an empty one, so a call made
 * before registration stops with an exception.
 */
#include "game/saving/SaveRecords.h"

#include <stdexcept>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/WorldServices.h"

namespace hayride {

engine::nrbf::Schema SaveSchema(const engine::TypeRegistry& registry) {
    engine::nrbf::Schema schema = registry.SavedSchema(std::string(kSaveLibraryName));
    if (schema.types.empty())
        throw std::logic_error("the save schema was asked for before the component types were registered");
    return schema;
}

engine::nrbf::Schema SaveSchema(const engine::WorldServices& services) {
    return SaveSchema(services.types ? *services.types : engine::TypeRegistry::Global());
}

const engine::nrbf::Schema& SaveSchema() {
    // If building throws, the next call tries again; once built, types registered later are not
    // added.
    static const engine::nrbf::Schema schema = SaveSchema(engine::TypeRegistry::Global());
    return schema;
}

}  // namespace hayride
