/*
 * Adds speed times the frame's delta to the position while the GameplayManager found on wake
 * reports a running game; at speed 5, a 0.02 s frame moves it 0.1 units.
 */
#include "game/kits/PlatformMover.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/GameplayManager.h"

namespace hayride {

void PlatformMover::Awake() {
    gameplayManager_ = world().FindObjectOfType<GameplayManager>(true);
}

void PlatformMover::Update() {
    GameplayManager* gm = gameplayManager_.get();
    if (!gm || !gm->IsGameRunning()) return;
    engine::Transform& t = transform();
    t.setPosition(t.position() + engine::Vector3::forward() * (speed * world().clock().delta()));
}

}  // namespace hayride
