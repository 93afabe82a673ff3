#pragma once
// A two-state switch: shows its "on" look or its "off" look (two child objects) and reports every
// change through onToggle. The state is not saved; its user stores and restores it.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace hayride {

class Toggle : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Toggle, engine::Component);
    engine::Handle<engine::GameObject> onParent;   // shown while on
    engine::Handle<engine::GameObject> offParent;  // shown while off
    bool isOn = false;

    engine::Event<bool> onToggle;  // the new state, after the looks changed; raised even without a change

    bool IsOn() const { return isOn; }
    // Sets the state from code, shows its look and raises onToggle.
    void SetState(bool state);
    // Flips the state (the switch's button), shows its look and raises onToggle.
    void ToggleState();

private:
    void ToggleParents(bool toggle);
};

}  // namespace hayride
