#pragma once
// A character built from shapes whose locomotion is visible: it swings its limbs (the child objects
// named "LegL", "LegR", "ArmL", "ArmR" anywhere below it) about their local x axis with the
// animator's `parameter` float (0 stands, 1 walks at full stride) and bobs its "Body" child. The
// stride comes from the clip the "Locomotion" motion plays: "Walk" (the default), "Run" or "Sneak".

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;
class Transform;

class ShapeCharacter : public Component {
public:
    ENGINE_COMPONENT_TYPE(ShapeCharacter, Component);
    std::string parameter = "forward";
    float stepsPerSecond = 2.0f;  // full strides per second at parameter 1

    void Awake() override;
    void Update() override;

    // The swing of the left leg in degrees (forward positive), for tests.
    float legSwing() const { return swing_; }

private:
    struct Limb {
        Transform* transform = nullptr;
        Quaternion rest;
    };
    Animator* animator_ = nullptr;
    Limb legL_, legR_, armL_, armR_, body_;
    float bodyRestY_ = 0.0f;
    float phase_ = 0.0f;
    float swing_ = 0.0f;
};

}  // namespace engine
