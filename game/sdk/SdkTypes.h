#pragma once
// Registers the publisher SDK hooks with their event methods.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterSdkTypes(engine::TypeRegistry& r);

}  // namespace hayride
