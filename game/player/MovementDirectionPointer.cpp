/*
 * Two separate paths drive the arrow: Update sets its visibility from the joystick, while
 * UpdatePointer turns this object when PlayerMovement moves.
 */
#include "game/player/MovementDirectionPointer.h"

#include "engine/scene/World.h"
#include "game/player/FreeJoystick.h"

namespace hayride {

void MovementDirectionPointer::Awake() {
    joystick_ = world().FindObjectOfType<FreeJoystick>();
}

void MovementDirectionPointer::Update() {
    if (!isPointerUsed || !pointer || !joystick_) return;
    pointer->SetActive(joystick_->IsPressed());
}

void MovementDirectionPointer::UpdatePointer(engine::Vector3 movementDirection) {
    if (!isPointerUsed) return;
    engine::Vector3 p = transform().position();
    // Looking at a point at its own height keeps the arrow level.
    transform().LookAt({p.x + movementDirection.x, p.y, p.z + movementDirection.z}, engine::Vector3::up());
}

}  // namespace hayride
