#pragma once
// Sits on the main camera and puts it where the live virtual camera is, blending over blendTime
// (smoothstep) whenever the live virtual camera changes. Without a live virtual camera the camera
// keeps its own pose.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    ENGINE_COMPONENT_TYPE(CameraBrain, Component);
    float blendTime = 0.6f;  // seconds

    // Whether a blend between two shots is under way.
    bool isBlending() const { return blending_; }

    void LateUpdate() override;

private:
    VirtualCamera* liveCamera_ = nullptr;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
};

}  // namespace engine
