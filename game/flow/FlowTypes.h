#pragma once
// Registers the flow components with their scene-data fields and event methods.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterFlowTypes(engine::TypeRegistry& r);

}  // namespace hayride
