/*
 * Trigger events count the vehicle's colliders, and the count picks the opacity that each update
 * steps towards. The result scales the alphas recorded on wake.
 */
#include "game/ambient/RoofFade.h"

#include <algorithm>

#include "engine/anim/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/player/PlayerController.h"

namespace hayride {

void RoofFade::Awake() {
    authoredAlpha_.clear();
    // An empty slot still gets an entry, because Apply pairs the two lists by index.
    for (const auto& part : roof) authoredAlpha_.push_back(part ? part->material().color.a : 1.0f);
}

void RoofFade::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().GetComponent<PlayerController>()) ++inside_;
}

void RoofFade::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponent<PlayerController>()) inside_ = std::max(0, inside_ - 1);
}

void RoofFade::Update() {
    const float faded = std::clamp(fadedOpacity, 0.0f, 1.0f);
    const float target = inside_ > 0 ? faded : 1.0f;
    if (opacity_ == target) return;
    // With fadedOpacity 0.25, fadeSeconds 0.3 and a 0.1 s frame the step is 0.25, so the fade
    // takes three frames. A fadeSeconds of 0 or less jumps there in one.
    const float step = fadeSeconds > 0 ? (1.0f - faded) * world().clock().delta() / fadeSeconds : 1.0f;
    opacity_ = opacity_ < target ? std::min(target, opacity_ + step) : std::max(target, opacity_ - step);
    Apply();
}

void RoofFade::Apply() {
    // Only on a change: writing a material tells the renderer to rewrite the part's instance.
    for (size_t i = 0; i < roof.size(); ++i)
        if (engine::MeshRenderer* part = roof[i].get())
            part->material().color.a = authoredAlpha_[i] * opacity_;
}

}  // namespace hayride
