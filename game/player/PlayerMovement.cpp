#include "game/player/PlayerMovement.h"

#include "engine/anim/Camera.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/player/MovementDirectionPointer.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SerializableVector3.h"

namespace hayride {

using engine::Vector2;
using engine::Vector3;

void PlayerMovement::Awake() {
    characterController_ = gameObject().GetComponent<engine::CharacterController>();
    mainCamera_ = engine::Camera::main();
    baseMovementSpeed_ = movementSpeed;
    movementRotationSpeedRatio_ = rotationSpeed / movementSpeed;
    movementDirectionPointer_ = world().FindObjectOfType<MovementDirectionPointer>();
}

void PlayerMovement::ApplyInput(Vector2 newInput) {
    input_ = newInput;
    if (movementEffect) movementEffect->gameObject().SetActive(HasEnoughInput());
}

void PlayerMovement::FixedUpdate() {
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
    Vector3 motion = direction * movementSpeed * engine::Time::deltaTime();
    motion.y = 0;
    characterController_->Move(motion);
    if (movementDirectionPointer_) movementDirectionPointer_->UpdatePointer(motion);
    return motion;
}

void PlayerMovement::Turn(Vector3 motion) {
    engine::Quaternion target = engine::Quaternion::LookRotation(motion, Vector3::up());
    float t = engine::Mathf::Clamp01(rotationSpeed * engine::Time::deltaTime());
    transform().setRotation(engine::Quaternion::Lerp(transform().rotation(), target, t));
}

void PlayerMovement::AddSpeed(float speed) {
    movementSpeed = baseMovementSpeed_ + speed;
    rotationSpeed = (baseMovementSpeed_ + speed) * movementRotationSpeedRatio_;
}

engine::nrbf::Value PlayerMovement::CaptureState() {
    if (!savePosition) return engine::nrbf::Null{};
    return engine::nrbf::Record{std::string(kMovementSaveDataType),
                                {{"position", SerializableVector3(transform().position()).ToRecord()},
                                 {"rotation", SerializableVector3(transform().eulerAngles()).ToRecord()}}};
}

void PlayerMovement::RestoreState(const engine::nrbf::Value& state) {
    if (!savePosition) return;
    const engine::nrbf::Record* record = state.AsRecord();
    if (!record || record->type != kMovementSaveDataType)
        throw CorruptSave("PlayerMovement expects a MovementSaveData record");
    const engine::nrbf::RecordRef* position = record->FindRecord("position");
    const engine::nrbf::RecordRef* rotation = record->FindRecord("rotation");
    if (!position || !*position || !rotation || !*rotation)
        throw CorruptSave("MovementSaveData needs a position and a rotation");
    transform().setPosition(SerializableVector3::FromRecord(**position).ToVector());
    transform().setEulerAngles(SerializableVector3::FromRecord(**rotation).ToVector());
}

}  // namespace hayride
