#pragma once
// Hands the joystick's direction to the vehicle every fixed step and every frame, and starts the level
// on the first touch of each scene load. The frame's touches are read before its fixed steps, and the
// controller comes before PlayerMovement on the vehicle (scene data), so its FixedUpdate runs first:
// a touch read in a frame steers that frame's steps.

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class FreeJoystick;
class PlayerMovement;

class PlayerController : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlayerController, engine::Component);
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    bool IsJoystickMoving() const;
    engine::Vector2 direction() const { return direction_; }

private:
    void ReadJoystick();

    engine::Handle<FreeJoystick> joystick_;
    PlayerMovement* movement_ = nullptr;
    engine::Vector2 direction_;
    engine::SubscriptionId startHook_ = 0;
};

}  // namespace hayride
