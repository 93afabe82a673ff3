#pragma once
// A named node of a scene: always has a Transform (its first component), owns its other components,
// and carries its own active flag. It is active in the hierarchy when it and all its ancestors are.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/NameTable.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Created by Scene::CreateObject; owned by its scene.
    GameObject(Scene& scene, std::string_view name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    const std::string& name() const { return *name_; }
    void setName(std::string_view name) { name_ = &InternName(name); }
    // The names from the scene's root down to this object, joined by '/', for messages.
    std::string path() const;
    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }
    ObjectTable& objectTable() const override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets this object's own flag; components below it wake, enable or disable as the hierarchy's
    // activity changes. Deactivation ends the routines of the components that become inactive.
    void SetActive(bool active);

    // Adds a component of type T (constructed with args); it wakes at once if the object is active in
    // a running scene.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), ComponentCallbacks<T>());
        return ref;
    }
    // Adds an already constructed component; callbacks is ComponentCallbacks<T>() of its type.
    Component& AttachComponent(std::unique_ptr<Component> component, uint32_t callbacks,
                               const std::string* typeName = nullptr);

    // The first component that is a T (see IsA), in order.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // An object's components, in pooled storage (a few each: no allocator header per object).
    using ComponentList =
        std::vector<std::unique_ptr<Component>, object_pool::Allocator<std::unique_ptr<Component>>>;
    // All components in order, the Transform first.
    const ComponentList& components() const { return components_; }

    bool isDestroying() const { return destroying_; }

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    // Recomputes activeInHierarchy from the parent and runs the lifecycle for the change.
    void RefreshActivation();
    // Activates a whole subtree as one step: every object that becomes active is marked active in the
    // hierarchy before any Awake runs, so that an Awake finds the objects loaded after its own.
    void RefreshActivationTree();
    bool ShouldBeActive() const;
    void MarkActiveTree();
    void Activate();
    void RunActivation();
    void Deactivate();

    Scene* scene_;
    const std::string* name_;  // kept in the name table (see NameTable.h)
    Transform* transform_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool born_ = false;  // takes part in the lifecycle (see ObjectBirth)
};

}  // namespace engine
