#include "game/tutorial/DragHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FreeJoystick.h"
#include "game/settings/PlayerPrefsBool.h"

namespace hayride {

bool DragHint::Done() const {
    return PlayerPrefsBool::GetBool(world().services().prefs(), pref_key, false);
}

void DragHint::Awake() {
    joystick_ = world().FindObjectOfType<FreeJoystick>(true);
    if (hand) rest_ = hand->anchoredPosition();
    trailAlpha_.clear();
    for (const auto& dot : trail) trailAlpha_.push_back(dot ? dot->color.a : 0.0f);
}

void DragHint::Start() {
    if (Done()) {
        gameObject().SetActive(false);
        return;
    }
    Place();
}

void DragHint::Update() {
    if (joystick_ && joystick_->IsMoving()) {
        PlayerPrefsBool::SetBool(world().services().prefs(), pref_key, true);
        gameObject().SetActive(false);
        return;
    }
    time_ += world().clock().delta();
    Place();
}

engine::Vector2 DragHint::SweepAt(float t) const {
    const float phase = 2.0f * std::numbers::pi_v<float> * t / std::max(period, 0.1f);
    const float across = std::sin(phase);
    // A shallow smile: the fingertip dips toward the ends of the sweep, as a thumb swings.
    return {sweep.x * across, -sweep.y * across * across};
}

void DragHint::Place() {
    if (hand) hand->setAnchoredPosition(rest_ + SweepAt(time_));
    // Each dot sits where the fingertip was a little earlier (the sweep repeats, so also before the
    // first frame), fainter the further back. The dots share the hand's parent.
    for (size_t i = 0; i < trail.size(); ++i) {
        engine::Image* dot = trail[i].get();
        if (!dot || !dot->rectTransform()) continue;
        const float back = static_cast<float>(i + 1) * trailSpacing;
        dot->rectTransform()->setAnchoredPosition(rest_ + SweepAt(time_ - back));
        const float fade = 1.0f - static_cast<float>(i + 1) / static_cast<float>(trail.size() + 1);
        dot->color.a = trailAlpha_[i] * fade;
    }
}

}  // namespace hayride
