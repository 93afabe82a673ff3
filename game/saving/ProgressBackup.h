#pragma once
// A backup of the player's progress: one JSON document holding the save and the preferences, written
// and read by the settings panel's Progress row and by `hayride-save export` and `import`
// (docs/save-tool.md, "Backing up a data folder"):
//
//   {"format": "hayride-backup", "version": 1, "appVersion": "0.1.0",
//    "files": {"save.sav": {"size": 1234, "crc32": "89abcdef", "base64": "..."},
//              "prefs.json": {"size": 310, "crc32": "01234567", "base64": "..."}}}
//
// A file the folder did not hold is null. Decoding checks the container alone: its marker and version,
// no key twice, each part's canonical base64, its size and its CRC-32 (lowercase hex). What the parts
// hold is for their own readers to check.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace hayride::backup {

inline constexpr std::string_view kFormat = "hayride-backup";
inline constexpr int kVersion = 1;
// The parts' names, which are also their file names in the data folder.
inline constexpr std::string_view kSaveName = "save.sav";
inline constexpr std::string_view kPreferencesName = "prefs.json";

struct Contents {
    std::optional<std::vector<std::uint8_t>> save;   // the bytes of save.sav; nullopt: none
    std::optional<std::vector<std::uint8_t>> prefs;  // the bytes of prefs.json; nullopt: none
    std::string appVersion;                          // the version of the program that wrote it
};

// The largest backup read: both parts at their files' largest, in base64, and room for the rest.
std::size_t MaxBackupBytes();

// The document's text (one line and a newline).
std::string Encode(const Contents& contents);
// The parts of a document's text; the error (a phrase, no file name: "not a hayride backup (...)",
// "damaged: ...", "a backup of version 2, newer ...") when it is not a backup of this format.
engine::Result<Contents> Decode(std::string_view text);

}  // namespace hayride::backup
