/*
 * Polls a particle system from a routine started at each enabling, then hides or destroys the
 * object.
 */
#include "game/ambient/EffectAutoDestruct.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

void EffectAutoDestruct::Awake() {
    particle_ = gameObject().GetComponent<engine::ParticleSystem>();
}

void EffectAutoDestruct::OnEnable() {
    // Starting here rather than in Awake lets an object hidden by onlyHide be watched again when
    // it is re-enabled.
    StartRoutine(CheckIfAlive());
}

engine::Routine EffectAutoDestruct::CheckIfAlive() {
    while (particle_.get()) {
        co_await engine::WaitForSeconds{checkRate};
        engine::ParticleSystem* particle = particle_.get();
        // The particle system may have gone during the wait.
        if (!particle) co_return;
        if (!particle->IsAlive(true)) {
            Destruct();
            co_return;
        }
    }
}

void EffectAutoDestruct::Destruct() {
    if (onlyHide)
        gameObject().SetActive(false);
    else
        world().Destroy(gameObject());
}

}  // namespace hayride
