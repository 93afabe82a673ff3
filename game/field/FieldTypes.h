#pragma once
// Scene-data registration of the field and harvester components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterFieldTypes(engine::TypeRegistry& registry);

}  // namespace hayride
