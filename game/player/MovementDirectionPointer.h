#pragma once
// The arrow that shows, while a finger is on the joystick, the direction in which the vehicle moves.
// This component's object turns; `pointer` holds the visible arrow.

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace hayride {

class FreeJoystick;

class MovementDirectionPointer : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(MovementDirectionPointer, engine::Component);
    engine::Handle<engine::GameObject> pointer;  // shown while the joystick is pressed
    bool isPointerUsed = false;                  // when false the arrow is never shown or turned

    void Awake() override;
    void Update() override;
    // Turns level toward a horizontal direction; its length and vertical part do not matter.
    void UpdatePointer(engine::Vector3 movementDirection);

private:
    engine::Handle<FreeJoystick> joystick_;
};

}  // namespace hayride
