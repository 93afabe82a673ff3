#pragma once
// Registers the player components with their scene-data fields and event methods.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterPlayerTypes(engine::TypeRegistry& r);

}  // namespace hayride
