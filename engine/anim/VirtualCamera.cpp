/*
 * Enabled cameras register in one shared list, from which live() picks by priority and then by the
 * latest enabling. UpdatePose moves the camera before turning it, so the look direction starts
 * from the new position.
 */
#include "engine/anim/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

std::vector<VirtualCamera*>& EnabledVirtualCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

uint64_t nextEnabledOrder = 1;

}  // namespace

VirtualCamera* VirtualCamera::live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : EnabledVirtualCameras())
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledOrder_ > best->enabledOrder_))
            best = c;
    return best;
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
    if (follow) {
        Vector3 target = follow->position() + followOffset;
        // Exponential approach, independent of the frame rate: after damping seconds 1 - exp(-3),
        // about 95%, of the gap to a still target is closed.
        float t = snap || damping <= 0 ? 1.0f : 1.0f - std::exp(-dt * 3.0f / damping);
        transform().setPosition(Vector3::Lerp(transform().position(), target, t));
    }
    if (lookAt) {
        Vector3 direction = lookAt->position() - transform().position();
        // A target at the camera's own position gives no direction, so the rotation is kept.
        if (direction.sqrMagnitude() > 1e-8f) transform().setRotation(Quaternion::LookRotation(direction));
    }
}

void VirtualCamera::OnEnable() {
    enabledOrder_ = nextEnabledOrder++;
    EnabledVirtualCameras().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(EnabledVirtualCameras(), this);
}

}  // namespace engine
