#pragma once
// Scene-data registration of the cart components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterCartsTypes(engine::TypeRegistry& registry);

}  // namespace hayride
