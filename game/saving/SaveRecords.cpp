/*
 * Derives the save schema from the type registrations, using a temporary registry of its own
 * rather than TypeRegistry::Global, on first use.
 */
#include "game/saving/SaveRecords.h"

#include "engine/assets/TypeRegistry.h"
#include "game/GameTypes.h"

namespace hayride {

const engine::nrbf::Schema& SaveSchema() {
    static const engine::nrbf::Schema schema = [] {
        engine::TypeRegistry registry;
        RegisterGameTypes(registry);
        return registry.SavedSchema(std::string(kSaveLibraryName));
    }();
    return schema;
}

}  // namespace hayride
