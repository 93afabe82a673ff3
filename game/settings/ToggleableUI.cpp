/*
 * Opens and closes a panel by tweening its scale. Toggle switches the tap catcher at once, while
 * open_ changes when the tween completes, so the two differ during the animation.
 */
#include "game/settings/ToggleableUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace hayride {

void ToggleableUI::Awake() {
    if (!toggleRaycastTarget) toggleRaycastTarget = gameObject().GetComponent<engine::Image>();
    if (toggleRaycastTarget) toggleRaycastTarget->setEnabled(false);
}

void ToggleableUI::OnPointerClick(engine::PointerEventData& eventData) {
    if (!open_) return;                                           // still opening
    if (eventData.currentRaycast.get() != &gameObject()) return;  // a tap on the panel's own content
    Toggle(false);
    onClosed.Raise();
}

void ToggleableUI::Toggle(bool toggle) {
    if (toggleRaycastTarget) toggleRaycastTarget->setEnabled(toggle);
    // A tween still running from an earlier call would otherwise finish after this one and undo it.
    panelTween_.Kill();
    if (toggle) {
        CloseOtherUIs();
        // Activated before the tween starts, since Closed leaves the panel inactive and the growth
        // would not be seen.
        panel->gameObject().SetActive(true);
        TweenPanel(fullScale, engine::Ease::OutBack, &ToggleableUI::Opened);
    } else {
        TweenPanel(closedScale, engine::Ease::InBack, &ToggleableUI::Closed);
    }
}

void ToggleableUI::CloseOtherUIs() {
    // Passing false keeps this from recursing, as the closing branch doesn't call CloseOtherUIs.
    for (ToggleableUI* other : world().FindObjectsOfType<ToggleableUI>())
        if (other != this) other->Toggle(false);
}

void ToggleableUI::TweenPanel(float scale, engine::Ease ease, void (ToggleableUI::*onDone)()) {
    panelTween_ = engine::Tweens::Of(world())
                      .Scale(*panel, scale, toggleDuration)
                      .SetEase(ease)
                      .SetLink(gameObject())
                      .OnComplete([this, onDone] { (this->*onDone)(); });
}

void ToggleableUI::Closed() {
    // Deactivation waits for the tween's end so the shrinking stays visible. Reopening earlier
    // kills that tween, so this doesn't hide the reopened panel.
    panel->gameObject().SetActive(false);
    open_ = false;
}

}  // namespace hayride
