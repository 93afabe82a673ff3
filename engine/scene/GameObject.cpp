/*
 * Keeps an object's activeInHierarchy_ in step with its own flag, its parent and its scene, and
 * runs Awake, OnEnable and OnDisable as that changes. A change runs through this object's
 * components in order, then goes down to the children, which read their parent's flag and so must
 * come after it. Callbacks can change the very object being processed, so awoken_ and
 * enabledCalled_ are set before the call they guard, and the active flag is tested again
 * afterwards.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

ObjectTable& GameObject::objectTable() const {
    return scene_->objects();
}

GameObject::GameObject(Scene& scene, std::string_view name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(&InternName(name)), transform_(transform.get()) {
    transform->gameObject_ = this;
    components_.reserve(4);  // room for a few components without regrowing
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Must happen here, while the slot is still held: the base destructor that runs next releases
    // it.
    RecordName(*name_);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, uint32_t callbacks,
                                       const std::string* typeName) {
    Component& c = *component;
    c.gameObject_ = this;
    c.callbacks_ = static_cast<uint8_t>(callbacks);
    // A component with an Update but no Start still counts, so it is queued through QueueStart as
    // well.
    c.needsStart_ = (callbacks & (kStart | kUpdate | kFixedUpdate | kLateUpdate)) != 0;
    c.typeName_ = typeName;
    components_.push_back(std::move(component));
    scene_->Register(c);
    transform_->Changed();
    if (activeInHierarchy_) {
        World& w = scene_->world();
        c.awoken_ = true;
        w.Invoke(c, "Awake", [&] { c.Awake(); });
        // Awake may have switched the object off, or off and on again; in the second case
        // RunActivation has already called OnEnable, and enabledCalled_ prevents a repeat.
        if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            w.Invoke(c, "OnEnable", [&] { c.OnEnable(); });
            if (c.needsStart_) w.QueueStart(c);
        }
    }
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_->Changed();
    RefreshActivation();
}

// Looks one level up only, so the parent's activeInHierarchy_ has to be current before a child is
// asked.
bool GameObject::ShouldBeActive() const {
    Transform* parent = transform_->parent();
    return born_ && scene_->live_ && activeSelf_ && !destroying_ &&
           (parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActivationTree() {
    if (activeInHierarchy_ || !ShouldBeActive()) {
        RefreshActivation();
        return;
    }
    MarkActiveTree();
    RunActivation();
}

void GameObject::MarkActiveTree() {
    if (activeInHierarchy_ || !ShouldBeActive()) return;
    activeInHierarchy_ = true;
    // The parent is marked first because the child's ShouldBeActive reads that mark; an object
    // switched off itself ends the descent.
    for (Transform* child : transform_->children()) child->gameObject().MarkActiveTree();
}

void GameObject::RefreshActivation() {
    bool should = ShouldBeActive();
    if (should == activeInHierarchy_) return;
    if (should)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    activeInHierarchy_ = true;
    RunActivation();
}

// Runs Awake/OnEnable for an object already marked active, then activates its children (running
// those marked with it, refreshing the others).
void GameObject::RunActivation() {
    World& w = scene_->world();
    // Index loop: Awake may add components to this object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            w.Invoke(c, "Awake", [&] { c.Awake(); });
        }
        if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            w.Invoke(c, "OnEnable", [&] { c.OnEnable(); });
            // A component that has already started is enabled again without being queued a second
            // time.
            if (!c.started_ && c.needsStart_) w.QueueStart(c);
        }
    }
    if (!activeInHierarchy_) return;
    // Iterates over a copy, since callbacks may add or move children.
    for (Transform* child : std::vector<Transform*>(transform_->children())) {
        GameObject& go = child->gameObject();
        // RefreshActivation would see no change on a marked child and return, leaving its Awake
        // calls undone.
        if (go.activeInHierarchy_)
            go.RunActivation();
        else
            go.RefreshActivation();
    }
}

void GameObject::Deactivate() {
    // Cleared before the callbacks and the children's refresh, which finds them inactive through
    // this flag.
    activeInHierarchy_ = false;
    World& w = scene_->world();
    w.StopRoutinesOf(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            w.Invoke(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (Transform* child : std::vector<Transform*>(transform_->children()))
        child->gameObject().RefreshActivation();
}

std::string GameObject::path() const {
    std::string out = name();
    for (const Transform* t = transform().parent(); t; t = t->parent())
        out = t->gameObject().name() + "/" + out;
    return out;
}

}  // namespace engine
