#pragma once
// Builds objects from scene data in two passes: create every object and component (so ids exist),
// then read every field. Errors are collected, each naming file, object path and field.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneData.h"

namespace engine {

class SceneBuilder {
public:
    // objectsBuilt counts the objects made against kMaxSceneObjects; builders of one load share it.
    SceneBuilder(SceneData& data, Scene& scene, std::size_t* objectsBuilt = nullptr)
        : data_(data), scene_(scene), objectsBuilt_(objectsBuilt ? objectsBuilt : &ownCount_) {}

    // Builds one object description (object, template instance or grid) under parent. Returns the
    // object made (the first of a grid), or nullptr after an error.
    GameObject* BuildEntry(const nlohmann::json& j, Transform* parent, IdScope& scope,
                           const std::string& parentPath, ObjectBirth birth);
    // Second pass: reads every field collected so far.
    void ApplyFields();

    const std::vector<std::string>& errors() const { return errors_; }
    void AddError(const std::string& objectPath, const std::string& message);

private:
    struct PendingComponent {
        Handle<Component> component;
        const TypeInfo* type;
        const nlohmann::json* source;
        std::string objectPath;
        const IdScope* scope;
    };

    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, IdScope& scope,
                            const std::string& path, ObjectBirth birth);
    GameObject* BuildInstance(const nlohmann::json& j, Transform* parent, IdScope& scope,
                              const std::string& path, ObjectBirth birth);
    GameObject* BuildGrid(const nlohmann::json& j, Transform* parent, IdScope& scope, const std::string& path,
                          ObjectBirth birth);
    void ApplyLocalPose(const nlohmann::json& j, Transform& t, const std::string& path);
    // A grid's template is built once and copied into each item when it holds no ids, no UI
    // transforms, no nested instances and only copyable component types.
    bool CanCopy(const nlohmann::json& object) const;
    void FillGrids();
    void RegisterId(IdScope& scope, const nlohmann::json& j, Object& object, const std::string& path);
    bool WithinBounds(const std::string& path);

    SceneData& data_;
    Scene& scene_;
    std::vector<PendingComponent> pending_;
    // Grid items made as bare objects (name, pose, active flag), filled from one built copy of their
    // template once every id of the scene is known.
    struct GridFill {
        const nlohmann::json* source;
        IdScope* scope;
        std::string path;
        ObjectBirth birth;
        // Nothing runs between making the items and filling them (they wake only once filled), so
        // plain pointers hold; a handle would give each item an id slot it may never need.
        std::vector<GameObject*> items;
    };
    std::vector<GridFill> grids_;
    std::vector<std::string> errors_;
    std::vector<std::unique_ptr<IdScope>> localScopes_;  // ids of template instances, until fields are read
    int templateDepth_ = 0;
    int objectDepth_ = 0;  // objects being built inside one another
    std::size_t ownCount_ = 0;
    std::size_t* objectsBuilt_;
};

}  // namespace engine
