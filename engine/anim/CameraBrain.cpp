/*
 * Refreshes the live virtual camera's pose, then copies it to this object, easing over when the
 * live one changes. A blend keeps a fixed start pose but follows the shot's current pose, so a
 * moving target is still met at the end.
 */
#include "engine/anim/CameraBrain.h"

#include "engine/anim/VirtualCamera.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

void CameraBrain::LateUpdate() {
    float dt = world().clock().delta();
    VirtualCamera* shot = VirtualCamera::live(world());
    // Losing the shot also lands here and ends a blend; the next shot then counts as a first one
    // and cuts.
    if (shot != liveCamera_) {
        // The first shot is taken at once; later changes blend from where the camera is now.
        blending_ = liveCamera_ != nullptr && shot != nullptr && blendTime > 0;
        blendElapsed_ = 0;
        fromPosition_ = transform().position();
        fromRotation_ = transform().rotation();
        liveCamera_ = shot;
        if (shot) shot->UpdatePose(dt, true);
    } else if (shot) {
        shot->UpdatePose(dt, false);
    }
    if (!shot) return;

    Vector3 position = shot->transform().position();
    Quaternion rotation = shot->transform().rotation();
    if (blending_) {
        blendElapsed_ += dt;
        float t = Mathf::Clamp01(blendElapsed_ / blendTime);
        // Smoothstep: a quarter of the way in time, t = 0.25, gives 0.15625.
        t = t * t * (3 - 2 * t);
        position = Vector3::Lerp(fromPosition_, position, t);
        rotation = Quaternion::Slerp(fromRotation_, rotation, t);
        if (blendElapsed_ >= blendTime) blending_ = false;
    }
    transform().setPosition(position);
    transform().setRotation(rotation);
}

}  // namespace engine
