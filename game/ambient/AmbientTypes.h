#pragma once
// Scene-data registration of the ambient behaviours.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterAmbientTypes(engine::TypeRegistry& registry);

}  // namespace hayride
