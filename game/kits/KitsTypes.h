#pragma once
// Registers the kits' components (dialogue, patrol AI, runner, gameplay) and their sandbox pieces.

namespace engine {
class TypeRegistry;
}

namespace hayride {

void RegisterKitsTypes(engine::TypeRegistry& registry);

}  // namespace hayride
