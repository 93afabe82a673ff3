#pragma once
// Registers every game component type under its canonical name (the save file's keys) with its
// scene-data fields and the methods scene events may call.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace hayride
