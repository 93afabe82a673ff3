#pragma once
// Builds scenes from JSON scene data through the type registry. Everything is checked: an unknown
// component type, an unknown field, a value of the wrong type or a dangling reference is an error
// naming the file, the object path and the field. A scene with errors is discarded whole.
//
// Scene file:
//   { "name": "Level 1",
//     "templates": { "<name>": <object>, ... },
//     "objects": [ <object>, ... ],
//     "include": [ "parts/field.json", ... ] }   (parts: templates and objects spliced in, in order,
//                                                after the file's own objects; paths relative to it)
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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;     // null when there were errors
    std::vector<std::string> errors;  // "file: object/path: Type.field: message"
    bool ok() const { return scene != nullptr; }
};

class SceneLoader {
public:
    explicit SceneLoader(const TypeRegistry& registry = TypeRegistry::Global()) : registry_(registry) {}

    SceneLoadResult LoadFile(const std::string& path, int buildIndex = -1) const;
    // fileLabel names the source in error messages.
    SceneLoadResult LoadText(std::string_view json, const std::string& fileLabel, int buildIndex = -1) const;

private:
    const TypeRegistry& registry_;
};

}  // namespace engine
