#include "game/player/PlayerMovement.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/anim/Camera.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Bounds.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/player/MovementDirectionPointer.h"

namespace hayride {

using engine::Vector2;
using engine::Vector3;

namespace {

// Slack around the level's extent: a vehicle pressed against an outer wall, or standing past an edge
// that no collider marks, still fits.
constexpr float kLevelMargin = 5.0f;

// Where a vehicle can be in its scene: the bounds of every collider there but its own (walls, crops,
// stations), widened by the margin. False when the scene has no other collider to tell.
bool LevelExtent(const engine::Component& vehicle, engine::Bounds& extent) {
    bool found = false;
    std::vector<engine::Collider*> colliders;
    for (engine::Transform* root : vehicle.scene().roots()) {
        colliders.clear();
        root->gameObject().GetComponentsInChildren(colliders, true);
        for (engine::Collider* c : colliders) {
            if (c->transform().IsChildOf(vehicle.transform())) continue;
            if (found)
                extent.Encapsulate(c->bounds());
            else
                extent = c->bounds();
            found = true;
        }
    }
    if (found) extent.Expand(2 * kLevelMargin);
    return found;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

void PlayerMovement::Awake() {
    characterController_ = gameObject().GetComponent<engine::CharacterController>();
    mainCamera_ = engine::Camera::main(world());
    baseMovementSpeed_ = movementSpeed;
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
        direction.y = 0;
    } else {
        // Joystick up drives along world +X, joystick right along world -Z.
        direction = {inputVector.z, 0, -inputVector.x};
    }
    Vector3 motion = direction * movementSpeed * world().clock().delta();
    motion.y = 0;
    characterController_->Move(motion);
    if (movementDirectionPointer_) movementDirectionPointer_->UpdatePointer(motion);
    return motion;
}

void PlayerMovement::Turn(Vector3 motion) {
    engine::Quaternion target = engine::Quaternion::LookRotation(motion, Vector3::up());
    float t = engine::Mathf::Clamp01(rotationSpeed * world().clock().delta());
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
        const engine::nrbf::Record& v = **record.AsRecord()->FindRecord(member);
        for (const char* axis : {"x", "y", "z"})
            if (!std::isfinite(*v.FindSingle(axis)))
                return std::string(member) + "." + axis + " is not a finite number";
    }
    // A place off the level (one flipped bit of a coordinate) leaves the vehicle where it can reach
    // nothing, and the level could not be finished.
    const engine::nrbf::Record& p = **record.AsRecord()->FindRecord("position");
    const Vector3 position{*p.FindSingle("x"), *p.FindSingle("y"), *p.FindSingle("z")};
    engine::Bounds level;
    if (!LevelExtent(*this, level) || level.Contains(position)) return {};
    const Vector3 lo = level.min(), hi = level.max();
    return "position (" + Number(position.x) + ", " + Number(position.y) + ", " + Number(position.z) +
           ") is outside the level (x " + Number(lo.x) + ".." + Number(hi.x) + ", y " + Number(lo.y) + ".." +
           Number(hi.y) + ", z " + Number(lo.z) + ".." + Number(hi.z) + ")";
}

}  // namespace hayride
