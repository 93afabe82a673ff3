#include "game/flow/GameplayManager.h"

#include "engine/scene/World.h"
#include "game/player/FreeJoystick.h"

namespace hayride {

void GameplayManager::Awake() { joystick_ = world().FindObjectOfType<FreeJoystick>(); }

void GameplayManager::StartGame() {
    isGameRunning_ = true;
    onGameStarted.Raise();
}

}  // namespace hayride
