#pragma once
// Drives a character's animator from its movement: the `forward` float follows the speed (at most
// 1), damped over animationDamping seconds. Derived components set bools and fire triggers through
// SetBool and SetTrigger, which skip repeats.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace hayride {

class AnimationController : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(AnimationController, engine::Component);
    // Animator Parameters
    std::string forward = "forward";
    // Settings
    float animationDamping = 0.5f;  // seconds

    void Awake() override;
    void UpdateLocomotion(engine::Vector3 input);
    void OverrideController(const engine::AnimatorOverrideController& overrideController);

    engine::Animator* animator() const { return animator_; }

protected:
    // Sets the bool only when it changes, remembering its hash.
    void SetBool(int boolHash, bool toggle);
    // Fires the trigger unless it was the last one fired; with reset, resets and fires it again.
    void SetTrigger(int triggerHash, bool reset);

    engine::Animator* animator_ = nullptr;
    int lastBool = -1;
    int lastTrigger = -1;
    int forwardHash = 0;
};

}  // namespace hayride
