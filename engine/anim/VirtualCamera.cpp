/*
 * Picks the live camera from the world's registry and moves a camera's transform toward its
 * targets. Enabling adds a camera to that registry and disabling removes it, so the search sees
 * only enabled ones.
 */
#include "engine/anim/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
VirtualCamera* VirtualCamera::live(const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : world.cameras().virtualCameras)
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledOrder_ > best->enabledOrder_))
            best = c;
    return best;
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
    if (follow) {
        Vector3 target = follow->position() + followOffset;
        // Exponential smoothing, independent of how time is split into frames: with damping 0.25,
        // a dt of 0.25 closes 1 - e^-3, about 95% of the gap.
        float t = snap || damping <= 0 ? 1.0f : 1.0f - std::exp(-dt * 3.0f / damping);
        transform().setPosition(Vector3::Lerp(transform().position(), target, t));
    }
    if (lookAt) {
        Vector3 direction = lookAt->position() - transform().position();
        if (direction.sqrMagnitude() > 1e-8f) transform().setRotation(Quaternion::LookRotation(direction));
    }
}

void VirtualCamera::OnEnable() {
    CameraRegistry& registry = world().cameras();
    enabledOrder_ = registry.nextVirtualCameraOrder++;
    registry.virtualCameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(world().cameras().virtualCameras, this);
}

}  // namespace engine
