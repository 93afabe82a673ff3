#pragma once
// A template of the scene data: a subtree of objects the game copies at run time (rows of a list,
// floating texts, crops). Ids inside a template refer to its own objects first, then to the scene's.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneBuilder;
struct SceneData;

class Prefab {
public:
    Prefab(std::string name, nlohmann::json source, std::shared_ptr<SceneData> data)
        : name_(std::move(name)), source_(std::move(source)), data_(std::move(data)) {}

    const std::string& name() const { return name_; }
    const nlohmann::json& source() const { return source_; }

    // Builds a copy as the last child of parent (or a root of scene, without one) and wakes it.
    // Throws std::runtime_error when the template cannot be built.
    GameObject& Instantiate(Scene& scene, Transform* parent) const;
    GameObject& Instantiate(Scene& scene, Transform* parent, Vector3 position, Quaternion rotation) const;
    // Builds a copy in the given scene without spawning it (the loader's use).
    GameObject& Build(Scene& scene, Transform* parent, ObjectBirth birth) const;

private:
    std::string name_;
    nlohmann::json source_;
    std::weak_ptr<SceneData> data_;
};

}  // namespace engine
