/*
 * Moves and hides the ring around the base joystick's touch handling, which still does the rest; a
 * touch that HeldByAnother rejects changes nothing.
 */
#include "engine/ui/DynamicJoystick.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void DynamicJoystick::Start() {
    moveThreshold = std::fabs(moveThreshold);
    Joystick::Start();
    if (background) background->gameObject().SetActive(false);
}

void DynamicJoystick::OnPointerDown(PointerEventData& eventData) {
    if (HeldByAnother(&eventData)) return;
    // Must precede the base call, which then handles the touch with the ring already in place.
    if (background) background->setAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(PointerEventData* eventData) {
    if (HeldByAnother(eventData)) return;
    if (background) background->gameObject().SetActive(false);
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius) {
    if (magnitude > moveThreshold && background) {
        // Only the part beyond the threshold moves the ring: magnitude 1.5 with threshold 1 shifts
        // it half a radius along the drag.
        Vector2 excess = Vector2::Scale(normalised * (magnitude - moveThreshold), radius);
        background->setAnchoredPosition(background->anchoredPosition() + excess);
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}

}  // namespace engine
