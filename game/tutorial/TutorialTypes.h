#pragma once
// Scene-data registration of the tutorial components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterTutorialTypes(engine::TypeRegistry& registry);

}  // namespace hayride
