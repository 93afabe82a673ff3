#pragma once
// Scene-data registration of the store: its assets (catalogue and items) and components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterStoreTypes(engine::TypeRegistry& registry);

}  // namespace hayride
