/*
 * Turns a swipe that begins on this object into one push on a rigid body. Awake subscribes to
 * pointer events; a press that hits the object's own collider stores its place and time, and the
 * matching release works out the swipe and applies the force. Between the two, pressed_ and
 * pointer_ tie the swipe to one pointer.
 */
#include "game/kits/SwipeThrower.h"

#include <algorithm>

#include "engine/anim/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace hayride {

void SwipeThrower::Awake() {
    engine::EventSystem* events = world().findSystem<engine::EventSystem>();
    if (!events) return;
    // The callback keeps a handle instead of this and looks it up on each event, so it can stop
    // when the component is gone.
    engine::Handle<SwipeThrower> self(this);
    pointerSub_ = events->onPointer.Subscribe([self](const engine::PointerEvent& e) {
        SwipeThrower* s = self.get();
        if (!s || !s->isActiveAndEnabled()) return;
        engine::Vector3 at{e.position.x, e.position.y, 0};
        double now = s->world().clock().time;
        // While pressed_ is set, a second finger cannot restart the swipe, and only the stored
        // pointer's release ends it.
        if (e.phase == engine::PointerPhase::Down && !s->pressed_ && s->HitsOwnCollider(at)) {
            s->pointer_ = e.pointerId;
            s->Press(at, now);
        } else if ((e.phase == engine::PointerPhase::Up || e.phase == engine::PointerPhase::Cancel) &&
                   s->pressed_ && e.pointerId == s->pointer_) {
            s->Release(at, now);
        }
    });
}

void SwipeThrower::OnDestroy() {
    if (engine::EventSystem* events = world().findSystem<engine::EventSystem>())
        events->onPointer.Unsubscribe(pointerSub_);
}

bool SwipeThrower::HitsOwnCollider(engine::Vector3 screenPosition) const {
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return false;
    engine::Vector3 origin, dir;
    camera->ScreenPointToRay({screenPosition.x, screenPosition.y}, world().screen().size(), origin, dir);
    engine::RaycastHit hit;
    if (!world().system<engine::PhysicsWorld>().Raycast(origin, dir, camera->farClipPlane, hit,
                                                        engine::QueryTriggers::Collide))
        return false;
    // Another object reported as the ray's hit blocks the press.
    return &hit.collider->gameObject() == &gameObject();
}

void SwipeThrower::Press(engine::Vector3 screenPosition, double time) {
    pressed_ = true;
    touchTimeStart_ = time;
    startPos_ = screenPosition;
}

void SwipeThrower::Release(engine::Vector3 screenPosition, double time) {
    if (!pressed_) return;
    pressed_ = false;
    touchTimeFinish_ = time;
    timeInterval_ = static_cast<float>(touchTimeFinish_ - touchTimeStart_);
    // A release in the press's own frame has taken no time on the clock: count one frame.
    if (timeInterval_ <= 0.0f) timeInterval_ = std::max(world().clock().deltaTime, 1.0f / 60.0f);
    endPos_ = screenPosition;
    // Start minus end, so the force below negates it: a swipe from (100, 100) to (160, 300) gives
    // (-60, -200) and, with throwForceXY 1, a force of x 60, y 200.
    direction_ = startPos_ - endPos_;
    engine::Rigidbody* body = rigidBody.get();
    if (!body) return;
    // Must come before AddForce, since a kinematic body does not respond to forces.
    body->isKinematic = false;
    lastForce_ = {-throwForceXY * direction_.x, -throwForceXY * direction_.y, throwForceZ / timeInterval_};
    body->AddForce(lastForce_);
    ++throws_;
}

}  // namespace hayride
