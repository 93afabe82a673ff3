#pragma once
// Switches a character between animated (animator and root collider on; limbs kinematic triggers
// that follow the animation) and ragdoll (animator and root collider off; limbs simulated solid
// bodies). Limb i is rigid body i with collider i under ragdollRoot.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace hayride {

class RagdollController : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(RagdollController, engine::Component);
    // Components
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Collider> rootCollider;
    engine::Handle<engine::GameObject> ragdollRoot;

    void Awake() override;
    // true: ragdoll, every limb given the velocity; false: back to animation.
    void ToggleRagdoll(bool state, engine::Vector3 velocity);
    // The animator's body: its object's world position (the hips of a shape character).
    engine::Vector3 GetBodyPosition() const;
    engine::Transform* GetRagdollRoot() const;
    bool IsRagdoll() const { return isRagdoll_; }
    const std::vector<engine::Rigidbody*>& limbRigidbodies() const { return limbRigidbodies_; }
    const std::vector<engine::Collider*>& limbColliders() const { return limbColliders_; }

private:
    void ToggleRootComponents(bool state);
    void ToggleRagdollComponents(bool state, engine::Vector3 velocity);

    std::vector<engine::Rigidbody*> limbRigidbodies_;
    std::vector<engine::Collider*> limbColliders_;
    bool isRagdoll_ = false;
};

}  // namespace hayride
