#pragma once
// An end-of-track step: the first collision activates it, throws its confetti and lets it ease up by
// raiseAmount; later collisions change nothing. Its label reads "x" and the multiplier.

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/WorldText.h"

namespace hayride {

class MultiplierPoint : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(MultiplierPoint, engine::Component);
    // Components
    engine::Handle<engine::WorldText> multiplierText;
    engine::Handle<engine::GameObject> confettiParent;  // activated on the first hit
    // Settings
    int multiplierValue = 1;
    float raiseAmount = 0.5f;  // world units
    float raiseSpeed = 1.0f;   // per second: the fraction factor of the smoothing step

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(engine::Collider& other) override;
    bool isActivated() const { return isActivated_; }
    engine::Vector3 raisedPosition() const { return raisedPosition_; }

private:
    void ShowValue();
    engine::Vector3 raisedPosition_;
    bool isActivated_ = false;
};

}  // namespace hayride
