#pragma once
// A pressable control: invokes onClick when a press on it (or on a graphic below it) is released over it
// while it is interactable. Keeps its visual state (normal, pressed, disabled) and the tint of each as
// data; the renderer multiplies the target graphic's colour by tint().

#include <string>

#include "engine/assets/SceneEvent.h"
#include "engine/core/Color.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ButtonTransition { None, ColorTint, SpriteSwap };
enum class ButtonState { Normal, Pressed, Disabled };

// The tint per state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds the renderer takes to blend between tints
};

// The sprite names per state for SpriteSwap; empty keeps the graphic's own sprite.
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ENGINE_COMPONENT_TYPE(Button, Component);
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Handle<Graphic> targetGraphic;  // the graphic the transition acts on; the object's own if unset

    // Invoked on each click: the calls bound in scene data, then listeners added by code.
    SceneEvent onClick;
    // Raised on a click while the button itself is not interactable (interactable false, no canvas
    // group forbidding it): the control is there but refuses, which a caller may answer.
    Event<> onRefused;

    // interactable, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    ButtonState state() const;
    // The colour the transition asks for in the current state (white when transition is not ColorTint).
    Color tint() const;
    // Invokes onClick as a tap would, if active and interactable.
    void Press();

    // Takes the own graphic as target when unset; press state for the tint; click invokes onClick.
    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData* eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool pressed_ = false;
};

}  // namespace engine
