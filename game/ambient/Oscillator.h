#pragma once
// Moves its object back and forth along movementVector on a sine of the global game clock, and/or
// spins it about its local axes. All oscillators of one period move in step.

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace hayride {

class Oscillator : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Oscillator, engine::Component);
    // Position Settings
    bool enableTranslation = true;
    engine::Vector3 movementVector{0, 0, 0};  // world units: the far end, relative to the start
    float positionPeriod = 3;                 // seconds of one full back-and-forth cycle
    bool moveOnce = false;                    // disable this component once the far end is reached
    // Rotation Settings
    bool enableRotation = false;
    engine::Vector3 rotationVector{0, 0, 0};  // Euler degrees per second, before rotaionSpeed
    float rotaionSpeed = 3;

    void Start() override;
    void Update() override;

    float movementFactor() const { return movementFactor_; }

private:
    void Translate();
    void Rotate();

    float movementFactor_ = 0;
    engine::Vector3 startingPos_;
};

}  // namespace hayride
