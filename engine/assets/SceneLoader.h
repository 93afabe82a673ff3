#pragma once
// Builds scenes from JSON scene data through the type registry. Everything is checked: an unknown
// component type, an unknown field, a value of the wrong type or a dangling reference is an error
// naming the file, the object path and the field. A scene with errors is discarded whole.
//
// A scene load, in order: the data is read and every object and component is built with its fields
// set (nothing runs yet); the scene is added to the world, which runs every Awake and OnEnable in
// hierarchy order, depth first; then the restore point (Scene::AfterAwake), where the save front
// restores every saveable component from the save file, so that a restored value is in place
// before anything derives state from it; then, from the next frame's first step, every Start.
// Restore therefore never depends on where the saving objects sit in the hierarchy.
//
// Scene file:
//   { "name": "Level 1",
//     "templates": { "<name>": <object>, ... },
//     "assets": { "<name>": { "type": "<registered asset type>", <fields> }, ... },   (DataAsset.h)
//     "objects": [ <object>, ... ],
//     "include": [ "parts/field.json", ... ] }   (parts: templates, assets and objects spliced in, in order,
//                                                after the file's own objects; paths relative to it;
//                                                each part at most once per scene, no cycles)
// Object:
//   { "name": "...", "id": "...", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],   (local)
//     "rect": { <RectTransform fields> },           (UI objects)
//     "components": [ { "type": "<registered name>", "id": "...", "enabled": true, <fields> } ],
//     "children": [ <object> | <instance> | <grid> ] }
// Instance of a template: { "template": "<name>", "name"?, "active"?, "position"?, "rotation"?, "scale"? }
// Grid of template instances, laid out in the parent's space:
//   { "grid": { "template": "<name>", "origin": [x, y, z], "spacing": [dx, dz], "columns": n, "rows": m,
//               "mask": ["#.#", ...] (optional; '#' places an item, rows top to bottom),
//               "jitter": d (optional; random offset up to d, from a fixed sequence) } }

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/io/AtomicFile.h"
#include "engine/scene/Scene.h"

namespace engine {

// Bounds of one scene load, so that a hostile or broken scene fails with an error naming the file
// and the limit instead of exhausting the stack, memory or time. Each is far above the game's scenes.
// Bytes of a scene file and all its parts together (the game's levels: under 100 KB).
inline constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;
// JSON nesting within one file (the game's files: 15 levels); keeps every walk of a value shallow.
inline constexpr int kMaxSceneJsonDepth = 128;
// Objects inside objects, across template instances (the game's: under 10); the builder recurses.
inline constexpr int kMaxSceneObjectDepth = 64;
// Parts included by one scene, directly or through other parts (the game's levels: 6).
inline constexpr std::size_t kMaxSceneParts = 64;
// Objects built by one load after includes, templates and grids, the templates' checks included (a
// level: a few thousand; a quarter million already takes hundreds of MB).
inline constexpr std::size_t kMaxSceneObjects = 250000;

// Reads a scene file or part of at most maxBytes (engine::ReadFile, or an in-memory file set).
using SceneFileReader =
    std::function<Result<std::vector<std::uint8_t>>(const std::string& path, std::size_t maxBytes)>;

// The scene, or every error of the load, one line each ("file: object/path: Type.field: message";
// Error::Lines lists them).
using SceneLoadResult = Result<std::unique_ptr<Scene>>;

class SceneLoader {
public:
    explicit SceneLoader(const TypeRegistry& registry = TypeRegistry::Global(),
                         SceneFileReader reader = ReadFile)
        : registry_(registry), reader_(std::move(reader)) {}

    // The id table the scenes read from now on are made with (a world's); unset: each its own.
    void SetObjectTable(std::shared_ptr<ObjectTable> objects) { objects_ = std::move(objects); }

    SceneLoadResult LoadFile(const std::string& path, int buildIndex = -1) const;
    // fileLabel names the source in error messages.
    SceneLoadResult LoadText(std::string_view json, const std::string& fileLabel, int buildIndex = -1) const;

private:
    const TypeRegistry& registry_;
    SceneFileReader reader_;
    std::shared_ptr<ObjectTable> objects_;
};

}  // namespace engine
