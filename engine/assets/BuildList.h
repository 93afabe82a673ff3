#pragma once
// The ordered list of the build's scenes (assets/build.json): the loader first, then the levels.
//   { "scenes": [ { "name": "Loader", "path": "scenes/loader.json" }, ... ] }
// Paths are relative to the assets folder.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct BuildEntry {
    std::string name;
    std::string path;  // absolute, resolved against the assets folder
};

struct BuildList {
    std::vector<BuildEntry> scenes;

    // Reads assets/build.json from the assets folder; on failure returns nullopt and sets error.
    static std::optional<BuildList> Load(const std::string& assetsFolder, std::string& error);
    // Build index of the named scene, or -1.
    int IndexOf(const std::string& name) const;
};

}  // namespace engine
