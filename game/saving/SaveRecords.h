#pragma once
// The save file's record types. Each saveable component declares its record in its type
// registration (engine/assets/SavedRecord.h); the schema is gathered from those declarations, with
// the library name under which our files record the game's types. The reader accepts these types
// from any library.

#include <string_view>

#include "engine/nrbf/Schema.h"

namespace hayride {

// The BinaryLibrary name recorded for the game's types. The C# peer's assembly carries this name.
inline constexpr std::string_view kSaveLibraryName =
    "Hayride.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Full type names of the value records, as recorded in the file (a nested type is "Outer+Inner").
inline constexpr std::string_view kCapacitySaveDataType = "CapacityUpgradeManager+SaveData";
inline constexpr std::string_view kMovementSaveDataType = "PlayerMovement+MovementSaveData";
inline constexpr std::string_view kSerializableVector3Type = "Corvel.Utilities.SerializableVector3";

// Every record type that the registered components declare, libraryName = kSaveLibraryName: the
// schema of the one type registry the scenes load with (engine::TypeRegistry::Global()). Built on the
// first call, which must follow the registration of the types (RegisterAllTypes, game/GameTypes.h):
// before it the registry declares no record and the call throws std::logic_error. The same object on
// every later call, for the whole program.
const engine::nrbf::Schema& SaveSchema();

}  // namespace hayride
