#pragma once
// The save file's record types: the class types that the game's saveable
// components write, with their members in declared (and serialised) order, and the library name
// under which our files record them. The reader accepts these types from any library.

#include <string_view>

#include "engine/nrbf/Schema.h"

namespace hayride {

// The BinaryLibrary name recorded for the game's types. The C# peer's assembly carries this name.
inline constexpr std::string_view kSaveLibraryName =
    "Hayride.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Full type names, as recorded in the file (a nested type is "Outer+Inner").
inline constexpr std::string_view kCapacitySaveDataType = "CapacityUpgradeManager+SaveData";
inline constexpr std::string_view kMovementSaveDataType = "PlayerMovement+MovementSaveData";
inline constexpr std::string_view kSerializableVector3Type = "Corvel.Utilities.SerializableVector3";

// CapacityUpgradeManager+SaveData {currentLevel, unlockedCarts, currentCartHayCount: int32},
// PlayerMovement+MovementSaveData {position, rotation: SerializableVector3},
// Corvel.Utilities.SerializableVector3 {x, y, z: single}; libraryName = kSaveLibraryName.
// The same object on every call; it lives for the whole program.
const engine::nrbf::Schema& SaveSchema();

}  // namespace hayride
