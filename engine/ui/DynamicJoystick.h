#pragma once
// The re-centring joystick: the ring is hidden at start, jumps under the finger at each touch-down,
// follows the finger when it is dragged farther than moveThreshold ring radii from the centre, and is
// hidden again at release. Whether the ring is shown at touch-down is left to derived controls.

#include "engine/ui/Joystick.h"

namespace engine {

class DynamicJoystick : public Joystick {
public:
    ENGINE_COMPONENT_TYPE(DynamicJoystick, Joystick);
    float moveThreshold = 1.0f;  // ring radii the finger may go before the ring follows; made >= 0 at start

    // Makes the threshold non-negative, sets up the base control, hides the ring's object.
    void Start() override;
    // Moves the ring under the finger, then processes the touch as the first drag.
    void OnPointerDown(PointerEventData& eventData) override;
    // Hides the ring's object, zeroes the direction and recentres the knob; accepts null.
    void OnPointerUp(PointerEventData* eventData) override;

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius) override;
};

}  // namespace engine
