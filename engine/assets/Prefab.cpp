/*
 * Copies a template by building its objects, then applying their fields, and spawns the copy only
 * after both succeed.
 */
#include "engine/assets/Prefab.h"

#include <stdexcept>

#include "engine/assets/SceneBuilder.h"
#include "engine/scene/World.h"

namespace engine {

GameObject& Prefab::Build(Scene& scene, Transform* parent, ObjectBirth birth) const {
    // The template holds its scene data weakly; this lock keeps the data alive until the build
    // ends.
    auto data = data_.lock();
    if (!data) throw std::runtime_error("template '" + name_ + "' outlived its scene");
    SceneBuilder builder(*data, scene);
    IdScope local{{}, &data->sceneIds};
    GameObject* go = builder.BuildEntry(source_, parent, local, "", birth);
    builder.ApplyFields();
    if (!go || !builder.errors().empty()) {
        std::string message = "cannot build template '" + name_ + "'";
        for (auto& e : builder.errors()) message += "\n  " + e;
        // A half-built copy is destroyed before the throw, so none stays in the scene.
        if (go) scene.world().Destroy(*go);
        throw std::runtime_error(message);
    }
    return *go;
}

GameObject& Prefab::Instantiate(Scene& into, Transform* parent) const {
    // A parent's own scene overrides the one passed in.
    Scene& scene = parent ? parent->gameObject().scene() : into;
    GameObject& go = Build(scene, parent, ObjectBirth::Deferred);
    scene.Spawn(go);
    return go;
}

GameObject& Prefab::Instantiate(Scene& into, Transform* parent, Vector3 position, Quaternion rotation) const {
    Scene& scene = parent ? parent->gameObject().scene() : into;
    GameObject& go = Build(scene, parent, ObjectBirth::Deferred);
    // The pose is set before Spawn, so the copy wakes already in place.
    go.transform().setPosition(position);
    go.transform().setRotation(rotation);
    scene.Spawn(go);
    return go;
}

}  // namespace engine
