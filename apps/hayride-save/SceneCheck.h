#pragma once
// Checks a save's records against the build's levels, by the game's own restore: each level is
// loaded headless as the game loads it, over a temporary copy of the file, and played for one frame
// (restore, then every Start). What the game reports while doing so ("save: entity …, component
// …: reason", records of the wrong shape, indices outside the field, levels outside their tracks)
// is each a misfit; so is an entity that no checked level holds. Nothing outside the temporary
// folder is touched: the preferences are an in-memory store naming the running app version.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"

namespace hayride::savecheck {

struct SceneCheckResult {
    // One line each, "scene 1: entity 'x', component 'y': reason" ("scenes 1, 2: …" for the same
    // finding in several levels; no scene for an entity that no level holds).
    std::vector<std::string> misfits;
    std::string checked;  // what the records were checked against: "scene 1", "every level (5 scenes)"
    std::string error;    // set when the check could not run (unknown scene, a scene that does not load)
};

// saveBytes: the file as read (empty for an empty file); root: its root map, of the game's shape.
// scene: a build index, or nullopt for every level of the build. assetsFolder holds build.json.
SceneCheckResult CheckAgainstScenes(const std::vector<std::uint8_t>& saveBytes, const engine::nrbf::Map& root,
                                    const std::string& assetsFolder, std::optional<int> scene);

}  // namespace hayride::savecheck
