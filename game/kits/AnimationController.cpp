/*
 * Awake() caches the animator, looking on the object itself before its children, and hashes the
 * forward name once, so a later change to that string has no effect until Awake() runs again.
 * Without an animator the calls here do nothing.
 */
#include "game/kits/AnimationController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

void AnimationController::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    if (!animator_) animator_ = gameObject().GetComponentInChildren<engine::Animator>(true);
    forwardHash = engine::Animator::StringToHash(forward);
}

void AnimationController::UpdateLocomotion(engine::Vector3 input) {
    if (!animator_) return;
    animator_->SetFloat(forwardHash, std::min(input.magnitude(), 1.0f), animationDamping,
                        world().clock().delta());
}

void AnimationController::OverrideController(const engine::AnimatorOverrideController& overrideController) {
    if (animator_) animator_->OverrideController(overrideController);
}

void AnimationController::SetBool(int boolHash, bool toggle) {
    if (!animator_ || animator_->GetBool(boolHash) == toggle) return;
    animator_->SetBool(boolHash, toggle);
    lastBool = boolHash;
}

void AnimationController::SetTrigger(int triggerHash, bool reset) {
    if (!animator_) return;
    if (triggerHash == lastTrigger) {
        // lastTrigger stays set after firing, so a second request for the same trigger is dropped
        // here unless reset is true or another trigger was fired in between.
        if (!reset) return;
        animator_->ResetTrigger(triggerHash);
    }
    lastTrigger = triggerHash;
    animator_->SetTrigger(triggerHash);
}

}  // namespace hayride
