#pragma once
// Moves and turns the vehicle once per physics step from the latest joystick input, shows the
// movement effect while there is enough input, offers its speed to the speed upgrade, and saves the
// vehicle's position and rotation.

#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace engine {
class CharacterController;
class Camera;
class ParticleSystem;
}  // namespace engine

namespace hayride {

class MovementDirectionPointer;

// Saved record (declared in RegisterPlayerTypes): MovementSaveData {position, rotation}, each a
// SerializableVector3 (world position; Euler angles in degrees), or null while savePosition is false.
class PlayerMovement : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlayerMovement, engine::Component);
    // Joystick length above which the vehicle moves and turns.
    static constexpr float kEnoughInput = 0.1f;

    // Components
    engine::Handle<engine::ParticleSystem> movementEffect;  // optional
    // Settings
    float movementSpeed = 5;  // world units per second
    float rotationSpeed = 5;  // turning rate factor per second
    bool relativeToCamera = false;
    bool savePosition = true;

    void Awake() override;
    void FixedUpdate() override;

    void ApplyInput(engine::Vector2 newInput);
    float GetMovementSpeed() const { return movementSpeed; }
    // Sets the bonus over the base speed (not cumulative); turning keeps its proportion to speed.
    void AddSpeed(float speed);

    // The saved record's members.
    engine::Vector3 SavedPosition() const;
    engine::Vector3 SavedRotation() const;
    void RestorePosition(engine::Vector3 position);
    void RestoreRotation(engine::Vector3 euler);
    // A saved pose the vehicle cannot take: a position or angle that is not a finite number, or a
    // position outside the level (the bounds of the scene's other colliders, with a margin).
    std::string SavedMisfit(const engine::nrbf::Value& record) const;

    engine::Vector2 input() const { return input_; }

private:
    bool HasEnoughInput() const { return input_.magnitude() > kEnoughInput; }
    engine::Vector3 Move(engine::Vector3 inputVector);
    void Turn(engine::Vector3 motion);

    engine::CharacterController* characterController_ = nullptr;
    engine::Camera* mainCamera_ = nullptr;
    engine::Handle<MovementDirectionPointer> movementDirectionPointer_;
    engine::Vector2 input_;
    float baseMovementSpeed_ = 0;
    float movementRotationSpeedRatio_ = 1;
};

}  // namespace hayride
