/*
 * Turns an object along the camera's sight line late in each frame, using the camera transform
 * found on wake; without one it does nothing.
 */
#include "game/ambient/LookAtCamera.h"

#include "engine/anim/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace hayride {

void LookAtCamera::Awake() {
    if (engine::Camera* camera = engine::Camera::main(world())) lookAtTarget_ = &camera->transform();
}

void LookAtCamera::LateUpdate() {
    engine::Transform* target = lookAtTarget_.get();
    if (!target) return;
    const engine::Vector3 sight = transform().position() - target->position();
    // An object exactly at the camera's position has no direction to look along, so it keeps its
    // last rotation.
    if (sight.sqrMagnitude() <= 0) return;
    transform().setRotation(engine::Quaternion::LookRotation(sight, engine::Vector3::up()));
}

}  // namespace hayride
