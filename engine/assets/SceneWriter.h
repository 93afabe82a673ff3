#pragma once
// Writes a scene as it stands now in the scene file format, so that its state can be read after a
// run (hayride-sim --dump-scene) and loaded back: every object with its name, active flag and local
// transform (a UI object's rect through its registered fields), every registered component with its
// enabled flag and the current value of each of its fields, the scene data's templates and assets.
// Ids: an object or component keeps the id the scene data gave it; one that a field refers to and
// that had none (a row made at run time) gets "#N" (N counts objects in hierarchy order; a
// component is "#N.K", K its place on the object). Components made by code and not registered are
// left out, as are fields without a writer.

#include <nlohmann/json.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

nlohmann::json WriteScene(const Scene& scene, const TypeRegistry& registry = TypeRegistry::Global());

}  // namespace engine
