#pragma once
// Scene-data registration of the selling station and the sell effects.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterSellingTypes(engine::TypeRegistry& registry);

}  // namespace hayride
