#pragma once
// A loaded scene: owns its GameObjects, keeps the ordered roots, and lists the components that take
// per-frame callbacks. Objects are destroyed only at the end of a frame (World::FlushDestroyed).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/ChangeFeed.h"
#include "engine/scene/GameObject.h"

namespace engine {

class World;

// Whether a new object takes part in the lifecycle at once (runtime creation) or only when its root
// is spawned (scene and template building, so fields are set before anything wakes).
enum class ObjectBirth { Now, Deferred };

class Scene {
public:
    // objects is the id table of the world the scene is made for; without one the scene starts a table
    // of its own, which the world it is added to adopts (see World::AddScene).
    explicit Scene(std::string name, int buildIndex = -1, std::string path = {},
                   std::shared_ptr<ObjectTable> objects = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    // The world running this scene; only valid once it is added to one.
    World& world() const { return *world_; }
    // The id table of this scene's objects.
    ObjectTable& objects() const { return *table_; }
    const std::shared_ptr<ObjectTable>& sharedObjects() const { return table_; }
    bool isLoaded() const { return live_; }

    // Creates an object as the last child of parent (or the last root). rectTransform gives it a
    // RectTransform-style transform created by makeTransform (the UI supplies one).
    GameObject& CreateObject(std::string_view name, Transform* parent = nullptr,
                             ObjectBirth birth = ObjectBirth::Now,
                             std::unique_ptr<Transform> transform = nullptr);
    // Brings a deferred object and its subtree into the lifecycle (wakes it if active).
    void Spawn(GameObject& root);

    // The restore point of a scene load: runs f once every Awake of the loading scene has run and
    // before any Start, whatever the caller's place in the hierarchy (the save front restores here).
    // Called from outside a load (an object woken later), f runs at once.
    void AfterAwake(std::function<void()> f);

    // Keeps a resource (scene data, templates) alive as long as the scene.
    template <class T>
    void KeepAlive(std::shared_ptr<T> resource) {
        resources_.push_back({std::move(resource), typeid(T)});
    }
    // The first kept resource of type T, or nullptr.
    template <class T>
    const T* Kept() const {
        for (const Resource& r : resources_)
            if (r.type == typeid(T)) return static_cast<const T*>(r.pointer.get());
        return nullptr;
    }

    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Walks every object depth first in hierarchy order; stop by returning false.
    template <class F>
    bool ForEachObject(F&& f) const {
        for (Transform* root : std::vector<Transform*>(roots_))
            if (!Walk(root, f)) return false;
        return true;
    }

    // Calls f(T&, Component&) for every component of this scene that is a T and not being destroyed,
    // whatever its activity; the order is not the hierarchy's (see HierarchyBefore). Costs the
    // number of component types plus the matches, not the scene.
    template <class T, class F>
    void ForEachComponentOfType(F&& f) const {
        for (const TypeList& list : byType_) {
            if constexpr (std::is_base_of_v<Component, T>) {
                static_assert(kNamesComponentType<T>,
                              "the class searched for names no type: ENGINE_COMPONENT_TYPE");
                if (!engine::IsA(*list.node, kComponentType<T>)) continue;
            } else if (list.items.empty() || !dynamic_cast<T*>(list.items.front())) {
                continue;
            }
            for (Component* c : list.items) {
                if (c->destroying_) continue;
                if constexpr (std::is_base_of_v<Component, T>)
                    f(*static_cast<T*>(c), *c);
                else
                    f(*dynamic_cast<T*>(c), *c);
            }
        }
    }
    // Change tracking for one reader (the renderer): Claim starts the feed afresh for reader, which then
    // reads the whole scene once; Take hands over what changed since and starts a new list. The
    // reader is whoever claimed last.
    void ClaimChanges(const void* reader);
    const void* changesReader() const { return changes_.reader; }
    void TakeChanges(std::vector<Transform*>& changed, std::vector<ObjectId>& destroyed);

    // Whether a comes before b in hierarchy order (depth first, then component order on one object).
    // Both belong to this scene.
    static bool HierarchyBefore(const Component& a, const Component& b);

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class Component;

    template <class F>
    static bool Walk(Transform* t, F& f) {
        if (!f(t->gameObject())) return false;
        for (Transform* child : t->children())
            if (!Walk(child, f)) return false;
        return true;
    }
    static void MarkBorn(Transform& root);
    void Register(Component& component);
    void RegisterType(Component& component);
    size_t TypeListOf(const Component& component);  // index into byType_, the list made if new
    void MarkTypeDirty(const Component& component);
    void Activate();
    // Destruction in two phases: TearDown runs OnDisable/OnDestroy and detaches; Compact frees.
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void Compact();
    void Unload();

    std::shared_ptr<ObjectTable> table_;  // first: it outlives every object of the scene
    std::string name_;
    int buildIndex_;
    std::string path_;
    World* world_ = nullptr;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    // Components with per-frame callbacks, in creation order; compacted after destruction.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pauseListeners_;
    std::vector<Component*> doomedComponents_;
    // Every component (transforms too) by its exact type, in creation order.
    struct TypeList {
        std::type_index type;
        const ComponentType* node;  // the type's (its class's or its nearest named ancestor's)
        std::vector<Component*> items;
        bool dirty = false;  // holds components torn down since Compact
    };
    std::vector<TypeList> byType_;
    std::unordered_map<const std::type_info*, size_t> typeLists_;  // index into byType_ by type info
    std::vector<size_t> dirtyTypes_;                               // the dirty lists' indices
    struct Resource {
        std::shared_ptr<const void> pointer;
        std::type_index type;
    };
    std::vector<Resource> resources_;
    ChangeFeed changes_;
    bool needsCompaction_ = false;
    bool activating_ = false;                        // Activate is running its Awake calls
    std::vector<std::function<void()>> afterAwake_;  // queued by AfterAwake during Activate
};

}  // namespace engine
