#pragma once
// A pop-up panel that grows open and shrinks closed with a springy scale tween. It sits on the
// backdrop object, whose image catches taps only while the panel is open; a tap on the backdrop
// itself (not on the panel) closes it. Opening one panel closes every other one, so at most one
// stays open.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace hayride {

class ToggleableUI : public engine::Component, public engine::IPointerClickHandler {
public:
    ENGINE_COMPONENT_TYPE(ToggleableUI, engine::Component);
    static constexpr float toggleDuration = 0.5f;  // seconds of the opening and the closing tween
    static constexpr float closedScale = 0.1f;     // the uniform scale a closing panel shrinks to

    engine::Handle<engine::Transform> panel;            // the panel inside the backdrop
    engine::Handle<engine::Image> toggleRaycastTarget;  // the tap catcher; the own image when unset
    float fullScale = 1.0f;                             // the open panel's uniform scale

    engine::Event<> onClosed;  // the player closed the panel by tapping the backdrop

    // Takes the own image as tap catcher when none is set and disables it. A derived panel runs this
    // first.
    void Awake() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // True once an opening tween has completed, false again once a closing one has.
    bool IsOpen() const { return open_; }
    // Opens (closing every other panel) or closes the panel. Ends this panel's running tween first, so
    // the last call decides where the panel ends up.
    void Toggle(bool toggle);

private:
    void CloseOtherUIs();
    // The panel's scale tween toward scale; onDone runs when it completes.
    void TweenPanel(float scale, engine::Ease ease, void (ToggleableUI::*onDone)());
    void Opened() { open_ = true; }
    void Closed();

    engine::Tween panelTween_;
    bool open_ = false;
};

}  // namespace hayride
