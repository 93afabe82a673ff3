#include "game/saving/SaveRecords.h"

#include <stdexcept>

#include "engine/assets/TypeRegistry.h"

namespace hayride {

namespace {

engine::nrbf::Schema RegisteredSchema() {
    engine::nrbf::Schema schema = engine::TypeRegistry::Global().SavedSchema(std::string(kSaveLibraryName));
    if (schema.types.empty())
        throw std::logic_error("the save schema was asked for before the component types were registered");
    return schema;
}

}  // namespace

const engine::nrbf::Schema& SaveSchema() {
    static const engine::nrbf::Schema schema = RegisteredSchema();
    return schema;
}

}  // namespace hayride
