#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {
void Scene::MarkBorn(Transform& root) {
    root.gameObject().born_ = true;
    for (Transform* child : root.children()) MarkBorn(*child);
}

Scene::Scene(std::string name, int buildIndex, std::string path, std::shared_ptr<ObjectTable> objects)
    : table_(objects ? std::move(objects) : std::make_shared<ObjectTable>()),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      path_(std::move(path)) {}

Scene::~Scene() {
    // A scene that ran in a world was unloaded by it; here only memory is released.
    live_ = false;
    objects_.clear();
}

GameObject& Scene::CreateObject(std::string_view name, Transform* parent, ObjectBirth birth,
                                std::unique_ptr<Transform> transform) {
    if (!transform) transform = std::make_unique<Transform>();
    // A plain Transform has no Start; a transform kind may (its callbacks are not told here).
    const Transform& made = *transform;
    transform->needsStart_ = typeid(made) != typeid(Transform);
    auto owned = std::make_unique<GameObject>(*this, name, std::move(transform));
    GameObject& go = *owned;
    objects_.push_back(std::move(owned));
    go.transform_->parent_ = parent;
    auto& siblings = parent ? parent->ownChildren() : roots_;
    go.transform_->siblingIndex_ = static_cast<int>(siblings.size());
    siblings.push_back(go.transform_);
    RegisterType(*go.transform_);
    go.transform_->Changed();
    if (birth == ObjectBirth::Now) {
        go.born_ = true;
        go.RefreshActivation();
    }
    return go;
}

void Scene::Spawn(GameObject& root) {
    root.transform().Changed();
    MarkBorn(root.transform());
    root.RefreshActivationTree();
}

void Scene::Register(Component& c) {
    if (c.callbacks_ & kUpdate) updaters_.push_back(&c);
    if (c.callbacks_ & kFixedUpdate) fixedUpdaters_.push_back(&c);
    if (c.callbacks_ & kLateUpdate) lateUpdaters_.push_back(&c);
    if (c.callbacks_ & kApplicationPause) pauseListeners_.push_back(&c);
    RegisterType(c);
}

void Scene::RegisterType(Component& c) {
    byType_[TypeListOf(c)].items.push_back(&c);
}

size_t Scene::TypeListOf(const Component& c) {
    // By the address of the type's info first: comparing type_index values compares names.
    const std::type_info& info = typeid(c);
    if (auto it = typeLists_.find(&info); it != typeLists_.end()) return it->second;
    const std::type_index type(info);
    size_t i = 0;
    while (i < byType_.size() && byType_[i].type != type) ++i;  // the same type seen through another info
    if (i == byType_.size()) byType_.push_back({type, &c.componentType(), {}, false});
    typeLists_.emplace(&info, i);
    return i;
}

bool Scene::HierarchyBefore(const Component& a, const Component& b) {
    const GameObject& ga = a.gameObject();
    const GameObject& gb = b.gameObject();
    if (&ga == &gb) {
        for (auto& c : ga.components_) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    // Depth of each, then both raised to the same depth: the first common parent decides by the sibling
    // indices of the two ancestors just below it.
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t->parent_; t = t->parent_) ++d;
        return d;
    };
    const Transform* ta = ga.transform_;
    const Transform* tb = gb.transform_;
    int da = depth(ta), db = depth(tb);
    for (; da > db; --da) ta = ta->parent_;
    for (; db > da; --db) tb = tb->parent_;
    if (ta == tb) return depth(ga.transform_) < depth(gb.transform_);  // an ancestor comes first
    while (ta->parent_ != tb->parent_) {
        ta = ta->parent_;
        tb = tb->parent_;
    }
    return ta->siblingIndex_ < tb->siblingIndex_;
}

void Scene::MarkTypeDirty(const Component& c) {
    const size_t list = TypeListOf(c);
    if (byType_[list].dirty) return;
    byType_[list].dirty = true;
    dirtyTypes_.push_back(list);
}

void Scene::AfterAwake(std::function<void()> f) {
    if (activating_)
        afterAwake_.push_back(std::move(f));
    else
        f();
}

void Scene::Activate() {
    live_ = true;
    activating_ = true;
    std::vector<Transform*> roots(roots_);
    for (Transform* root : roots) {
        MarkBorn(*root);
        root->gameObject().MarkActiveTree();
    }
    for (Transform* root : roots) {
        GameObject& go = root->gameObject();
        if (go.activeInHierarchy_)
            go.RunActivation();
        else
            go.RefreshActivation();
    }
    activating_ = false;
    // Starts run in the next frame's first step, so these come after every Awake and before any Start.
    auto queued = std::move(afterAwake_);
    afterAwake_.clear();
    for (auto& f : queued) f();
}

void Scene::TearDown(Component& c) {
    if (c.destroying_ || &c == c.gameObject_->transform_) return;
    World& w = *world_;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        w.Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
    w.StopRoutinesOf(c);
    c.destroying_ = true;
    MarkTypeDirty(c);
    // A reader knows a component only by the id it asked for.
    if (changes_.reader && c.hasId()) changes_.destroyed.push_back(c.id());
    if (c.awoken_) w.Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
    doomedComponents_.push_back(&c);
    needsCompaction_ = true;
}

void Scene::TearDown(GameObject& root) {
    if (root.destroying_) return;
    // OnDisable for the subtree (deactivation), then OnDestroy depth first.
    root.destroying_ = true;
    root.RefreshActivation();
    World& w = *world_;
    std::vector<GameObject*> subtree;
    size_t count = 0;
    auto counter = [&](GameObject&) { return ++count != 0; };
    Walk(&root.transform(), counter);
    subtree.reserve(count);  // a field's worth of objects, without a doubling copy
    auto collect = [&](GameObject& go) {
        subtree.push_back(&go);
        return true;
    };
    Walk(&root.transform(), collect);
    for (GameObject* go : subtree) {
        go->destroying_ = true;
        for (auto& c : go->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            MarkTypeDirty(*c);
            if (changes_.reader && c->hasId()) changes_.destroyed.push_back(c->id());
            if (c->awoken_) w.Invoke(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    root.transform_->detach();
    root.transform_->parent_ = nullptr;
    needsCompaction_ = true;
}

void Scene::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    auto doomed = [](Component* c) { return c->destroying_; };
    std::erase_if(updaters_, doomed);
    std::erase_if(fixedUpdaters_, doomed);
    std::erase_if(lateUpdaters_, doomed);
    std::erase_if(pauseListeners_, doomed);
    for (size_t list : dirtyTypes_) {
        std::erase_if(byType_[list].items, doomed);
        byType_[list].dirty = false;
    }
    dirtyTypes_.clear();
    for (Component* c : doomedComponents_) {
        if (c->gameObject_->destroying_) continue;  // freed with its object below
        auto& list = c->gameObject_->components_;
        std::erase_if(list, [&](auto& p) { return p.get() == c; });
    }
    doomedComponents_.clear();
    // The feed keeps no transform that is about to be freed (its components are in destroyed).
    std::erase_if(changes_.changed, [](Transform* t) { return t->gameObject().destroying_; });
    std::erase_if(objects_, [](auto& go) { return go->destroying_; });
}

void Scene::ClaimChanges(const void* reader) {
    for (Transform* t : changes_.changed) t->listed_ = false;
    changes_ = {reader, {}, {}};
}

void Scene::TakeChanges(std::vector<Transform*>& changed, std::vector<ObjectId>& destroyed) {
    changed.swap(changes_.changed);
    destroyed.swap(changes_.destroyed);
    changes_.changed.clear();
    changes_.destroyed.clear();
    for (Transform* t : changed) t->listed_ = false;
}

void Scene::Unload() {
    for (Transform* root : std::vector<Transform*>(roots_)) TearDown(root->gameObject());
    Compact();
    live_ = false;
}

}  // namespace engine
