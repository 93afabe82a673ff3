#pragma once
// Keeps its object turned along the main camera's line of sight (forward pointing away from the
// camera), after every per-frame update: a billboard for signs.

#include "engine/scene/Component.h"

namespace hayride {

class LookAtCamera : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LookAtCamera, engine::Component);
    // Takes the main camera's transform (once; a camera switched in later is not followed).
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::Transform> lookAtTarget_;
};

}  // namespace hayride
