#pragma once
// A burst of paper confetti: flat flakes in bright colours that shoot up out of the object, then
// tumble and flutter down slowly under air drag until their lifetime ends. Bursts when it is enabled
// (so activating a hidden confetti object throws it) and on Burst(). The renderer draws each flake as
// a small lit card.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ConfettiRandom.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

struct ConfettiFlake {
    Vector3 position;  // world space
    Vector3 velocity;
    Vector3 spinAxis;
    float angle = 0;    // degrees about spinAxis
    float spin = 0;     // degrees per second
    float age = 0;      // seconds
    float flutter = 0;  // phase of the sideways sway
    Color color = Color::white();
    Quaternion rotation() const { return Quaternion::AngleAxis(angle, spinAxis); }
};

class Confetti : public Component {
public:
    ENGINE_COMPONENT_TYPE(Confetti, Component);
    int count = 60;           // flakes per burst
    float speed = 6.0f;       // launch speed, world units per second
    float spread = 35.0f;     // degrees of the launch cone around the object's up axis
    float lifetime = 3.0f;    // seconds
    float flakeSize = 0.18f;  // world units across
    bool burstOnEnable = true;

    void Burst();
    const std::vector<ConfettiFlake>& flakes() const { return flakes_; }
    int bursts() const { return bursts_; }

    void OnEnable() override;
    void OnDisable() override { flakes_.clear(); }
    void Update() override;

private:
    std::vector<ConfettiFlake> flakes_;
    int bursts_ = 0;
    ConfettiRandom random_{0x2545f491u};
};

}  // namespace engine
