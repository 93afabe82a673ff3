/*
 * Stores the state, switches the looks, then raises onToggle, in that order, so listeners calling
 * IsOn read the new state.
 */
#include "game/settings/Toggle.h"

namespace hayride {

void Toggle::SetState(bool state) {
    isOn = state;
    ToggleParents(state);
    onToggle.Raise(state);
}

void Toggle::ToggleState() {
    isOn = !isOn;
    ToggleParents(isOn);
    onToggle.Raise(isOn);
}

void Toggle::ToggleParents(bool toggle) {
    if (onParent) onParent->SetActive(toggle);
    if (offParent) offParent->SetActive(!toggle);
}

}  // namespace hayride
