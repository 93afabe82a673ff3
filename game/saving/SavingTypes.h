#pragma once
// Registers the saving components with their scene-data fields and event methods.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterSavingTypes(engine::TypeRegistry& r);

}  // namespace hayride
