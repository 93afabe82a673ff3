#pragma once
// Throws a rigid body along a swipe that starts on the object's collider: x and y follow the swipe's
// length on screen in pixels, z is stronger the quicker the swipe. A press and release within one
// frame count as one frame's time, so the forward force stays finite.

#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class SwipeThrower : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SwipeThrower, engine::Component);
    engine::Handle<engine::Rigidbody> rigidBody;
    float throwForceXY = 1.0f;  // per screen pixel of swipe
    float throwForceZ = 50.0f;  // divided by the swipe's seconds

    void Awake() override;
    void OnDestroy() override;

    // A press on the object's collider at a screen point (pixels), at the game clock's time.
    void Press(engine::Vector3 screenPosition, double time);
    // Its release: applies the throw (a release without a press does nothing).
    void Release(engine::Vector3 screenPosition, double time);

    // The last throw, for observers: the swipe and the force applied.
    engine::Vector3 direction() const { return direction_; }
    float timeInterval() const { return timeInterval_; }
    engine::Vector3 lastForce() const { return lastForce_; }
    int throws() const { return throws_; }

private:
    bool HitsOwnCollider(engine::Vector3 screenPosition) const;

    engine::Vector3 startPos_, endPos_, direction_, lastForce_;
    double touchTimeStart_ = 0.0, touchTimeFinish_ = 0.0;
    float timeInterval_ = 0.0f;
    bool pressed_ = false;
    int pointer_ = -1;
    int throws_ = 0;
    engine::SubscriptionId pointerSub_ = 0;
};

}  // namespace hayride
