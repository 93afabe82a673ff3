#pragma once
// The upgrades station: a trigger volume on the level. While the vehicle stands in it the upgrades
// panel slides into view; when the vehicle drives out the panel slides away and is hidden.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace hayride {

class UpgradesStation : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(UpgradesStation, engine::Component);
    // Components
    engine::Handle<engine::RectTransform> upgradesPanel;  // its anchored y slides
    // Settings
    float panelOpenY = 0;        // anchored y when shown
    float panelCloseY = 0;       // anchored y when hidden
    float panelDuration = 0.5f;  // seconds per slide

    // Hides the panel and parks it at panelCloseY.
    void Awake() override;
    // The vehicle (a collider whose object carries the PlayerController) entering shows the panel
    // and slides it in; leaving slides it out and then hides it. Other colliders are ignored.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool IsVehicle(const engine::Collider& other);
    // Ends the running slide (its completion with it) and slides the panel to y.
    engine::Tween SlidePanel(float y);

    engine::Tween slide_;
};

}  // namespace hayride
