#pragma once
// Hands the joystick's direction to the vehicle every frame and starts the level on the first touch
// of each scene load.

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
    void Update() override;
    void OnDestroy() override;

    bool IsJoystickMoving() const;
    engine::Vector2 direction() const { return direction_; }

private:
    engine::Handle<FreeJoystick> joystick_;
    PlayerMovement* movement_ = nullptr;
    engine::Vector2 direction_;
    engine::SubscriptionId startHook_ = 0;
};

}  // namespace hayride
