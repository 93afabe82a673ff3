/*
 * Moves the level between running and ended. Awake finds the collaborators, StartGame sets the
 * flag, and CompleteGame or FailGame clears it and runs its end sequence, so only the first of the
 * two takes effect per start.
 */
#include "game/flow/GameplayManager.h"

#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "game/player/FreeJoystick.h"
#include "game/saving/SavingWrapper.h"

namespace hayride {

void GameplayManager::Awake() {
    joystick_ = world().FindObjectOfType<FreeJoystick>();
    savingWrapper_ = world().FindObjectOfType<SavingWrapper>();
    // The screens are a scene part of their own; the level's managers object does not name them.
    if (!uiManager) uiManager = world().FindObjectOfType<UIManager>();
}

void GameplayManager::StartGame() {
    isGameRunning_ = true;
    onGameStarted.Raise();
}

void GameplayManager::CompleteGame() {
    if (!isGameRunning_) return;
    // Cleared before the event is raised, so a listener that calls CompleteGame or FailGame
    // returns at the guard.
    isGameRunning_ = false;
    onGameEnded.Raise();
    levelManager->SaveCompletedLevel();
    savingWrapper_->Save();
    joystick_->Deactivate();
    uiManager->ShowCompleteUI();
    onGameCompleted.Raise();
}

void GameplayManager::FailGame() {
    if (!isGameRunning_) return;
    isGameRunning_ = false;
    onGameEnded.Raise();
    joystick_->Deactivate();
    uiManager->ShowFailUI();
}

}  // namespace hayride
