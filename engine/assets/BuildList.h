#pragma once
// The ordered list of the build's scenes (assets/build.json): the loader first, then the levels; and
// the sandboxes, scenes that can be opened by name or index but that the level cycle never reaches.
//   { "scenes": [ { "name": "Loader", "path": "scenes/loader.json" }, ... ],
//     "sandboxes": [ { "name": "kit-dialogue", "path": "scenes/kits/dialogue.json" }, ... ] }
// Paths are relative to the assets folder and stay inside it (no "..", no symbolic link out). The list
// is read like a scene file, bounded by kMaxSceneBytes. Sandbox build indices follow the scenes' (the
// first sandbox's index is the scene count).

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

struct BuildEntry {
    std::string name;
    std::string path;  // absolute, resolved against the assets folder
};

struct BuildList {
    std::vector<BuildEntry> scenes;
    std::vector<BuildEntry> sandboxes;

    // Scenes and sandboxes together.
    int loadableCount() const { return static_cast<int>(scenes.size() + sandboxes.size()); }
    // The entry of a build index (scene or sandbox); nullptr when out of range.
    const BuildEntry* Entry(int buildIndex) const;

    // Reads assets/build.json from the assets folder; the error names build.json (and the entry at
    // fault).
    static Result<BuildList> Load(const std::string& assetsFolder);
    // Build index of the named scene or sandbox, or -1.
    int IndexOf(const std::string& name) const;
};

}  // namespace engine
