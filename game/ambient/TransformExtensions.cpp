/*
 * Resets a transform, clears or hides its direct children, and picks a child by how many children
 * it has. Grandchildren are counted but never returned.
 */
#include "game/ambient/TransformExtensions.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace hayride::TransformExtensions {

void ResetVectors(engine::Transform& transform) {
    // The position is set in world space but rotation and scale are local, so a parent's rotation
    // and scale still show.
    transform.setPosition(engine::Vector3::zero());
    transform.setLocalRotation(engine::Quaternion::identity());
    transform.setLocalScale(engine::Vector3::one());
}

void DestroyChildren(engine::Transform& transform) {
    // A snapshot: destruction is deferred, but the list is not ours to walk while it may change.
    std::vector<engine::Transform*> children = transform.children();
    for (engine::Transform* child : children) transform.world().Destroy(child->gameObject());
}

void DeactivateChildren(engine::Transform& transform) {
    // Copied so the loop does not depend on the list staying unchanged during deactivation.
    std::vector<engine::Transform*> children = transform.children();
    for (engine::Transform* child : children) child->gameObject().SetActive(false);
}

engine::Transform& GetLowestChild(engine::Transform& parent) {
    engine::Transform* lowest = nullptr;
    // The strict comparison keeps the earliest of equals: counts 2, 1, 1 pick the second child.
    for (engine::Transform* child : parent.children())
        if (!lowest || child->childCount() < lowest->childCount()) lowest = child;
    return lowest ? *lowest : parent;
}

bool TryGetEmptyChild(engine::Transform& parent, engine::Transform*& child) {
    // Cleared first so that no old pointer survives a false return.
    child = nullptr;
    for (engine::Transform* c : parent.children()) {
        if (c->childCount() == 0) {
            child = c;
            return true;
        }
    }
    return false;
}

}  // namespace hayride::TransformExtensions
