#pragma once
// The game's joystick: the re-centring control whose ring is centred on the area at start and hidden
// until touched, which the joystick setting can make invisible while steering keeps working, and
// which raises onJoystick on every touch-down before the touch is processed.

#include "engine/core/Vector2.h"
#include "engine/scene/Event.h"
#include "engine/ui/DynamicJoystick.h"
#include "game/settings/JoystickSetting.h"

namespace hayride {

class FreeJoystick : public engine::DynamicJoystick, public JoystickSetting {
public:
    ENGINE_COMPONENT_TYPE(FreeJoystick, engine::DynamicJoystick);
    static constexpr engine::Vector2 centerAnchor{0.5f, 0.5f};

    engine::Event<> onJoystick;  // every touch-down, before the touch gives a direction
    bool isJoystickOn = true;    // whether the ring shows while touching

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    bool IsMoving() const { return Direction().magnitude() > 0; }
    // The ring's own active flag (not its effective visibility).
    bool IsPressed() const;
    // Sets the setting; the ring is not shown or hidden at once.
    void ToggleJoystick(bool toggle) override { isJoystickOn = toggle; }
    void Activate();
    // Deactivates the joystick's object and releases the control: direction zero, ring hidden.
    void Deactivate();
};

}  // namespace hayride
