#include "game/economy/UpgradesStation.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerController.h"

namespace hayride {

void UpgradesStation::Awake() {
    upgradesPanel->gameObject().SetActive(false);
    upgradesPanel->setAnchoredPosition({upgradesPanel->anchoredPosition().x, panelCloseY});
}

bool UpgradesStation::IsVehicle(const engine::Collider& other) {
    return other.gameObject().GetComponent<PlayerController>() != nullptr;
}

void UpgradesStation::OnTriggerEnter(engine::Collider& other) {
    if (!IsVehicle(other)) return;
    upgradesPanel->gameObject().SetActive(true);
    SlidePanel(panelOpenY);
}

void UpgradesStation::OnTriggerExit(engine::Collider& other) {
    if (!IsVehicle(other)) return;
    SlidePanel(panelCloseY).OnComplete([this] { upgradesPanel->gameObject().SetActive(false); });
}

engine::Tween UpgradesStation::SlidePanel(float y) {
    // A slide still running would otherwise finish after this one: an exit's end would hide the
    // panel while the vehicle stands in the station again.
    slide_.Kill();
    slide_ = engine::Tweens::Of(world()).AnchorY(*upgradesPanel, y, panelDuration);
    slide_.SetLink(*this);
    return slide_;
}

}  // namespace hayride
