#include "game/kits/MultiplierPoint.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace hayride {

void MultiplierPoint::Awake() {
    raisedPosition_ = transform().position() + engine::Vector3{0, raiseAmount, 0};
    ShowValue();
}

// Scene data has no editor to refresh the label when a field changes: it is set from the value on load.
void MultiplierPoint::ShowValue() {
    if (!multiplierText.get()) multiplierText = gameObject().GetComponentInChildren<engine::WorldText>(true);
    if (engine::WorldText* label = multiplierText.get()) label->text = "x" + std::to_string(multiplierValue);
}

void MultiplierPoint::OnCollisionEnter(engine::Collider& /*other*/) {
    if (isActivated_) return;
    isActivated_ = true;
    if (engine::GameObject* confetti = confettiParent.get()) confetti->SetActive(true);
}

void MultiplierPoint::Update() {
    if (!isActivated_) return;
    engine::Transform& t = transform();
    float k = std::clamp(raiseSpeed * world().clock().delta(), 0.0f, 1.0f);
    t.setPosition(t.position() + (raisedPosition_ - t.position()) * k);
}

}  // namespace hayride
