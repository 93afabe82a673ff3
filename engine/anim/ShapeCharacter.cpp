/*
 * Swings a figure's limbs in a walk cycle whose strength comes from an animator parameter and
 * whose style comes from its clip. Waking finds the parts by name and records their rest pose;
 * each update advances a phase and poses from that rest, so errors don't build up. Parts that
 * weren't found are skipped.
 */
#include "engine/anim/ShapeCharacter.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Depth-first search that leaves out t itself: a child's whole subtree is searched before its next
// sibling, and the first match wins.
Transform* FindBelow(Transform& t, const std::string& name) {
    for (Transform* child : t.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void ShapeCharacter::Awake() {
    animator_ = gameObject().GetComponent<Animator>();
    if (!animator_) animator_ = gameObject().GetComponentInChildren<Animator>();
    auto limb = [&](const char* name) {
        Limb l;
        l.transform = FindBelow(transform(), name);
        if (l.transform) l.rest = l.transform->localRotation();
        return l;
    };
    legL_ = limb("LegL");
    legR_ = limb("LegR");
    armL_ = limb("ArmL");
    armR_ = limb("ArmR");
    body_ = limb("Body");
    if (body_.transform) bodyRestY_ = body_.transform->localPosition().y;
}

void ShapeCharacter::Update() {
    // The animator drives the pose: while it is off (a ragdoll) the limbs are left alone.
    if (animator_ && !animator_->enabled()) return;
    float amount = animator_ ? Mathf::Clamp01(animator_->GetFloat(parameter)) : 0.0f;
    std::string clip = animator_ ? animator_->Clip("Locomotion") : "Walk";
    float reach = clip == "Run" ? 50.0f : clip == "Sneak" ? 18.0f : 32.0f;
    float pace = clip == "Run" ? 1.6f : clip == "Sneak" ? 0.6f : 1.0f;
    // The phase runs on even at amount 0, at 0.4 of the full rate, but the swing is scaled by
    // amount, so the figure stands still.
    phase_ += world().clock().delta() * stepsPerSecond * pace * (0.4f + 0.6f * amount) * 2.0f * Mathf::PI;
    // Wrapping keeps the phase small, so float precision doesn't fade over a long run.
    phase_ = std::fmod(phase_, 2.0f * Mathf::PI);
    swing_ = reach * amount * std::sin(phase_);
    auto pose = [](Limb& l, float degrees) {
        if (l.transform) l.transform->setLocalRotation(l.rest * Quaternion::Euler(degrees, 0, 0));
    };
    // Each arm swings with the opposite leg: a full "Run" peaks at 50 degrees for legs and 40 for
    // arms.
    pose(legL_, swing_);
    pose(legR_, -swing_);
    pose(armL_, -swing_ * 0.8f);
    pose(armR_, swing_ * 0.8f);
    if (body_.transform) {
        Vector3 p = body_.transform->localPosition();
        // The absolute sine lifts the body twice per cycle, once for each leg's swing.
        p.y = bodyRestY_ + 0.05f * amount * std::fabs(std::sin(phase_));
        body_.transform->setLocalPosition(p);
    }
}

}  // namespace engine
