#pragma once
// Reads a save's bytes as the game does (engine/nrbf Read with the game's schema) and checks the shape
// of its root (CheckShape): the test that the save tool's commands and the settings panel's restore
// put a save to. An empty file is an empty save, as the game reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Schema.h"
#include "engine/nrbf/Value.h"

namespace hayride::saveread {

struct SaveRead {
    engine::nrbf::Value root;           // the root map, when problems is empty
    std::vector<std::string> problems;  // why the bytes are not a save of the game's shape
    bool ok() const { return problems.empty(); }
};

// With the schema of the one registry (SaveSchema()), or the one given (a world's: SaveSchema(services)).
SaveRead ReadSave(const std::vector<std::uint8_t>& bytes);
SaveRead ReadSave(const std::vector<std::uint8_t>& bytes, const engine::nrbf::Schema& schema);

// The problems that make `root` something other than a save of the game's shape: a root map of
// entity maps whose values are records (not maps). Empty when the save is well formed.
std::vector<std::string> CheckShape(const engine::nrbf::Value& root);

}  // namespace hayride::saveread
