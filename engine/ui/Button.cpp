/*
 * Turns pointer events into clicks and a visual state. A press sets pressed_, a release or
 * disabling clears it, and state() and tint() are worked out from that flag and the current
 * interactability on each call.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

ButtonState Button::state() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    return pressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

Color Button::tint() const {
    if (transition != ButtonTransition::ColorTint) return Color::white();
    Color c = colors.normalColor;
    switch (state()) {
        case ButtonState::Normal:
            break;
        case ButtonState::Pressed:
            c = colors.pressedColor;
            break;
        case ButtonState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Button::OnDisable() {
    // The EventSystem sends no OnPointerUp to a disabled component, so a press held now would
    // otherwise still show after re-enabling.
    pressed_ = false;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(PointerEventData*) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // When a canvas group forbids interaction, the click falls through to Press(), which drops it
    // without raising onRefused.
    if (isActiveAndEnabled() && !interactable && CanvasGroup::AllowsInteraction(gameObject())) {
        onRefused.Raise();
        return;
    }
    Press();
}

}  // namespace engine
