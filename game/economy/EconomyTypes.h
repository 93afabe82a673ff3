#pragma once
// Scene-data registration of the currency and upgrade components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterEconomyTypes(engine::TypeRegistry& registry);

}  // namespace hayride
