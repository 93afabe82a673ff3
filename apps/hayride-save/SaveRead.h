#pragma once
// Reads a save's bytes as the game does (engine/nrbf Read with the game's schema) and checks the shape
// of its root (savejson::CheckShape): the test every command of the tool puts a save to. An empty file
// is an empty save, as the game reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"

namespace hayride::saveread {

struct SaveRead {
    engine::nrbf::Value root;           // the root map, when problems is empty
    std::vector<std::string> problems;  // why the bytes are not a save of the game's shape
    bool ok() const { return problems.empty(); }
};

SaveRead ReadSave(const std::vector<std::uint8_t>& bytes);

}  // namespace hayride::saveread
