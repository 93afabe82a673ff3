/*
 * Swaps a character between animation and physics by switching two groups in opposite directions:
 * the animator with the root collider, and the limbs below ragdollRoot. Awake gathers the limbs
 * and starts in the animated state; ToggleRagdoll flips both groups together.
 */
#include "game/kits/RagdollController.h"

#include "engine/scene/GameObject.h"

namespace hayride {

void RagdollController::Awake() {
    limbRigidbodies_.clear();
    limbColliders_.clear();
    if (engine::GameObject* root = ragdollRoot.get()) {
        root->GetComponentsInChildren<engine::Rigidbody>(limbRigidbodies_, true);
        root->GetComponentsInChildren<engine::Collider>(limbColliders_, true);
    }
    // The helpers take the ragdoll state, so false here turns the animator and root collider on.
    ToggleRootComponents(false);
    ToggleRagdollComponents(false, engine::Vector3::zero());
    isRagdoll_ = false;
}

void RagdollController::ToggleRagdoll(bool state, engine::Vector3 velocity) {
    ToggleRootComponents(state);
    ToggleRagdollComponents(state, velocity);
    isRagdoll_ = state;
}

engine::Vector3 RagdollController::GetBodyPosition() const {
    engine::Animator* a = animator.get();
    return a ? a->transform().position() : transform().position();
}

engine::Transform* RagdollController::GetRagdollRoot() const {
    engine::GameObject* root = ragdollRoot.get();
    return root ? &root->transform() : nullptr;
}

void RagdollController::ToggleRootComponents(bool state) {
    if (engine::Animator* a = animator.get()) a->setEnabled(!state);
    if (engine::Collider* c = rootCollider.get()) c->setEnabled(!state);
}

void RagdollController::ToggleRagdollComponents(bool state, engine::Vector3 velocity) {
    for (size_t i = 0; i < limbRigidbodies_.size(); ++i) {
        engine::Rigidbody& body = *limbRigidbodies_[i];
        body.velocity = velocity;
        body.isKinematic = !state;
        // Bodies and colliders are paired by index, so a body beyond the end of the collider list
        // has none to switch. A collider on this very object is no limb and keeps its trigger
        // setting.
        if (i < limbColliders_.size() && &limbColliders_[i]->gameObject() != &gameObject())
            limbColliders_[i]->isTrigger = !state;
    }
}

}  // namespace hayride
