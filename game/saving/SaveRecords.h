#pragma once
// The save file's record types. Each saveable component declares its record in its type
// registration (engine/assets/SavedRecord.h); the schema is gathered from those declarations, with
// the library name under which our files record the game's types. The reader accepts these types
// from any library.

#include <string_view>

#include "engine/nrbf/Schema.h"

namespace engine {
class TypeRegistry;
struct WorldServices;
}  // namespace engine

namespace hayride {

// The BinaryLibrary name recorded for the game's types. The C# peer's assembly carries this name.
inline constexpr std::string_view kSaveLibraryName =
    "Hayride.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Full type names of the value records, as recorded in the file (a nested type is "Outer+Inner").
inline constexpr std::string_view kCapacitySaveDataType = "CapacityUpgradeManager+SaveData";
inline constexpr std::string_view kMovementSaveDataType = "PlayerMovement+MovementSaveData";
inline constexpr std::string_view kSerializableVector3Type = "Corvel.Utilities.SerializableVector3";

// Every record type that the components registered in `registry` declare, libraryName =
// kSaveLibraryName. The call must follow the registration of the types (RegisterAllTypes,
// game/GameTypes.h): before it the registry declares no record and the call throws std::logic_error.
engine::nrbf::Schema SaveSchema(const engine::TypeRegistry& registry);
// The schema of the registry a world's scenes are read and saved with (WorldServices::types; the one
// registry, engine::TypeRegistry::Global(), when the world names none). What the game reads and
// writes its save with.
engine::nrbf::Schema SaveSchema(const engine::WorldServices& services);
// The schema of the one registry, for the tools and tests that read saves without a world. Built on
// the first call (which throws like the others before the registration); the same object on every
// later call, for the whole program.
const engine::nrbf::Schema& SaveSchema();

}  // namespace hayride
