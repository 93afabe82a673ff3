/*
 * Decides when the joystick's ring is visible and leaves the steering itself to DynamicJoystick. A
 * touch-down shows or hides the ring by isJoystickOn, and Update shows it later if needed.
 */
#include "game/player/FreeJoystick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hayride {

void FreeJoystick::Start() {
    background->setAnchorMin(centerAnchor);
    background->setAnchorMax(centerAnchor);
    DynamicJoystick::Start();
}

void FreeJoystick::Update() {
    // Covers a setting switched on during a touch: the ring was hidden at touch-down and appears
    // once there is a direction.
    if (!isJoystickOn || !background) return;
    engine::GameObject& ring = background->gameObject();
    if (ring.activeSelf()) return;
    if (!(Direction().magnitude() > 0)) return;
    ring.SetActive(true);
}

void FreeJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (HeldByAnother(&eventData)) return;  // a second finger is not a joystick touch
    background->gameObject().SetActive(isJoystickOn);
    onJoystick.Raise();
    DynamicJoystick::OnPointerDown(eventData);
}

bool FreeJoystick::IsPressed() const {
    return background && background->gameObject().activeSelf();
}

void FreeJoystick::Activate() {
    gameObject().SetActive(true);
}

void FreeJoystick::Deactivate() {
    gameObject().SetActive(false);
    OnPointerUp(nullptr);
}

}  // namespace hayride
