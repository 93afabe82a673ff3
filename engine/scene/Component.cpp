/*
 * Reaches a component's scene, world, id table and routines through its owning object, and turns
 * the enabled switch into OnEnable and OnDisable calls. Most methods here need an attached
 * component; setEnabled also works on a loose one, where it only stores the flag. Callbacks go
 * through World::Invoke, with enabledCalled_ keeping them paired.
 */
#include "engine/scene/Component.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() {
    // The object outlives its components (they are its last members to go), so its name is still there.
    if (gameObject_) RecordName(gameObject_->name(), &typeName());
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
World& Component::world() const {
    return gameObject_->scene().world();
}
ObjectTable& Component::objectTable() const {
    if (!gameObject_) throw std::logic_error("a component that belongs to no object has no id");
    return gameObject_->scene().objects();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->transform().Changed();
    // Testing awoken_ first keeps a loose, never woken component from dereferencing its null
    // gameObject_.
    if (!awoken_ || !gameObject_->activeInHierarchy()) return;
    World& w = world();
    if (enabled && !enabledCalled_) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enabledCalled_ = true;
        w.Invoke(*this, "OnEnable", [&] { OnEnable(); });
        if (!started_ && needsStart_) w.QueueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        w.Invoke(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    world().StopRoutinesOf(*this);
}

const std::string& Component::typeName() const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    return typeName_ ? *typeName_ : empty;
}

}  // namespace engine
