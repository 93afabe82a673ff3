/*
 * Maps a bare file name to a path under a directory fixed at compile time, loads such a file as
 * raw bytes, and builds in memory the graph that one of them holds, so that decoded and expected
 * values can be compared.
 */
#pragma once
// The committed test files of tests/nrbf/data.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"

namespace nrbftest {

#ifndef NRBF_TEST_DATA_DIR
#error "NRBF_TEST_DATA_DIR must name tests/nrbf/data"
#endif

inline std::string TestFilePath(const std::string& name) {
    return std::string(NRBF_TEST_DATA_DIR) + "/" + name;
}

inline std::vector<std::uint8_t> ReadTestFile(const std::string& name) {
    // Binary mode and stream buffer iterators keep every byte, including whitespace and line ends.
    // A file that cannot be opened yields an empty vector, not an exception.
    std::ifstream in(TestFilePath(name), std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The graph of data/small-save.sav: {"e": {"TutorialManager": 3, "PlayerMovement": {...}}}.
inline engine::nrbf::Value SmallSave() {
    using namespace engine::nrbf;
    Map entity;
    Set(entity, "TutorialManager", 3);
    Set(entity, "PlayerMovement",
        Record{"PlayerMovement+MovementSaveData",
               {{"position",
                 Record{"Corvel.Utilities.SerializableVector3", {{"x", 1.0f}, {"y", 2.0f}, {"z", 3.0f}}}},
                {"rotation",
                 Record{"Corvel.Utilities.SerializableVector3", {{"x", 0.0f}, {"y", 90.0f}, {"z", 0.0f}}}}}});
    Set(entity, "FieldManager", IntList{4, 8, 15});
    Map root;
    Set(root, "e", std::move(entity));
    return root;
}

}  // namespace nrbftest
