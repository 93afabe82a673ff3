/*
 * Input and motion run on different clocks: ApplyInput stores the latest joystick vector, and
 * FixedUpdate uses whatever is stored at each physics step. Move turns that vector into a world
 * displacement, which then also sets the heading in Turn and the direction arrow. Awake must run
 * before AddSpeed, which works from the base values recorded there.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include "engine/anim/Camera.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/player/MovementDirectionPointer.h"

namespace hayride {

using engine::Vector2;
using engine::Vector3;

void PlayerMovement::Awake() {
    characterController_ = gameObject().GetComponent<engine::CharacterController>();
    mainCamera_ = engine::Camera::main();
    baseMovementSpeed_ = movementSpeed;
    // Speed 5 with rotation 10 gives a ratio of 2, so AddSpeed(2) later sets 7 and 14.
    movementRotationSpeedRatio_ = rotationSpeed / movementSpeed;
    movementDirectionPointer_ = world().FindObjectOfType<MovementDirectionPointer>();
}

void PlayerMovement::ApplyInput(Vector2 newInput) {
    input_ = newInput;
    if (movementEffect) movementEffect->gameObject().SetActive(HasEnoughInput());
}

void PlayerMovement::FixedUpdate() {
    // Idle input would also give a zero motion, from which Turn could not derive a heading.
    if (!HasEnoughInput()) return;
    Vector3 motion = Move({input_.x, 0, input_.y});
    Turn(motion);
}

Vector3 PlayerMovement::Move(Vector3 inputVector) {
    Vector3 direction;
    if (relativeToCamera && mainCamera_) {
        direction = mainCamera_->transform().TransformDirection(inputVector);
        // A tilted camera gives the direction a vertical part, which is dropped to keep the drive
        // level.
        direction.y = 0;
    } else {
        // Joystick up drives along world +X, joystick right along world -Z.
        direction = {inputVector.z, 0, -inputVector.x};
    }
    // The input's length scales the step: at speed 5 and 0.02 s, a length of 1 moves 0.1 units and
    // 0.5 moves 0.05.
    Vector3 motion = direction * movementSpeed * engine::Time::deltaTime();
    motion.y = 0;
    characterController_->Move(motion);
    if (movementDirectionPointer_) movementDirectionPointer_->UpdatePointer(motion);
    return motion;
}

void PlayerMovement::Turn(Vector3 motion) {
    engine::Quaternion target = engine::Quaternion::LookRotation(motion, Vector3::up());
    // Share of the remaining turn made in this step: 5 * 0.02 = 0.1. The clamp stops a long step
    // from turning past the target.
    float t = engine::Mathf::Clamp01(rotationSpeed * engine::Time::deltaTime());
    transform().setRotation(engine::Quaternion::Lerp(transform().rotation(), target, t));
}

void PlayerMovement::AddSpeed(float speed) {
    movementSpeed = baseMovementSpeed_ + speed;
    rotationSpeed = (baseMovementSpeed_ + speed) * movementRotationSpeedRatio_;
}

Vector3 PlayerMovement::SavedPosition() const {
    return transform().position();
}
Vector3 PlayerMovement::SavedRotation() const {
    return transform().eulerAngles();
}
void PlayerMovement::RestorePosition(Vector3 position) {
    transform().setPosition(position);
}
void PlayerMovement::RestoreRotation(Vector3 euler) {
    transform().setEulerAngles(euler);
}

std::string PlayerMovement::SavedMisfit(const engine::nrbf::Value& record) const {
    for (const char* member : {"position", "rotation"}) {
        // Dereferenced without checks, so the record must already have its declared shape: not
        // null, both vectors present, three floats in each.
        const engine::nrbf::Record& v = **record.AsRecord()->FindRecord(member);
        for (const char* axis : {"x", "y", "z"})
            if (!std::isfinite(*v.FindSingle(axis)))
                return std::string(member) + "." + axis + " is not a finite number";
    }
    return {};
}

}  // namespace hayride
