#pragma once
// A beam from the object along its forward axis to the first collider it hits, or defaultLaserLength
// long when nothing is in range. Casts its own ray every frame only while active and self-updating.

#include "engine/anim/LineRenderer.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace hayride {

class Laser : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Laser, engine::Component);
    // Components
    engine::Handle<engine::LineRenderer> lineRenderer;
    // Settings
    bool isSelfUpdating = false;
    bool isActive = true;
    float defaultLaserLength = 25.0f;  // world units

    void Update() override;
    void SetLength(float length) { defaultLaserLength = length; }
    void ToggleLaser(bool toggle);
    // Casts the ray once and ends the beam where it stops (what Update does while self-updating).
    void Cast();

private:
    void SetPoint(engine::Vector3 point);
};

}  // namespace hayride
