#pragma once
// A camera shot that the main camera's CameraBrain can take over: a pose that follows a target at an
// offset (smoothed) and looks at another. Among the active virtual cameras the one with the highest
// priority is live; on equal priority the one enabled last.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class VirtualCamera : public Component {
public:
    ENGINE_COMPONENT_TYPE(VirtualCamera, Component);
    int priority = 10;
    Handle<Transform> follow;  // optional: keep followOffset from this target
    Handle<Transform> lookAt;  // optional: turn toward this target
    Vector3 followOffset{0, 10, -10};
    float damping = 0.25f;  // seconds to close most of the gap to the follow target; 0 snaps

    // The world's live virtual camera, or nullptr when none is active.
    static VirtualCamera* live(const World& world);

    // Moves this camera's own transform toward its targets over dt; snap jumps there.
    void UpdatePose(float dt, bool snap);

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enabledOrder_ = 0;
};

}  // namespace engine
