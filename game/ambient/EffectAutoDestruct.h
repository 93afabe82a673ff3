#pragma once
// Removes a particle effect once it has finished (no live particles, nothing more to emit), checked
// every checkRate seconds while enabled; with onlyHide it deactivates the object instead, so that a
// pooled effect can be enabled again.

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace hayride {

class EffectAutoDestruct : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(EffectAutoDestruct, engine::Component);
    float checkRate = 0.5f;  // seconds between checks
    bool onlyHide = false;   // deactivate instead of destroy

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CheckIfAlive();
    void Destruct();

    engine::Handle<engine::ParticleSystem> particle_;
};

}  // namespace hayride
