/*
 * Starts the level through the manager found on wake, then hides the overlay and the listed
 * objects, skipping empty handles.
 */
#include "game/flow/ActionToStart.h"

#include "engine/scene/World.h"
#include "game/flow/GameplayManager.h"

namespace hayride {

void ActionToStart::Awake() {
    gameplayManager_ = world().FindObjectOfType<GameplayManager>();
}

void ActionToStart::StartGame() {
    gameplayManager_->StartGame();
    gameObject().SetActive(false);
    for (auto& object : hideOnStart)
        if (object) object->SetActive(false);
}

}  // namespace hayride
