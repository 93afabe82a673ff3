#pragma once
// Registers the settings components (switches, pop-up panels, the settings panel and its Progress
// row, sound and vibration) with their scene-data fields and event methods, and adds the game's
// sounds to the global clip library, which scene data names them from.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterSettingsTypes(engine::TypeRegistry& r);

}  // namespace hayride
