#pragma once
// The level's running state and its two events. The level starts on the first joystick touch (through
// ActionToStart) and ends through CompleteGame or FailGame.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/economy/LevelEnd.h"

namespace hayride {

class FreeJoystick;
class LevelManager;
class SavingWrapper;
class UIManager;

class GameplayManager : public engine::Component, public LevelEnd {
public:
    ENGINE_COMPONENT_TYPE(GameplayManager, engine::Component);
    // Components (scene data)
    engine::Handle<UIManager> uiManager;  // the scene's single UIManager when left unset
    engine::Handle<LevelManager> levelManager;

    engine::Event<> onGameStarted;    // raised after isGameRunning became true
    engine::Event<> onGameEnded;      // raised after isGameRunning became false, before the end sequence
    engine::Event<> onGameCompleted;  // raised at the end of the completion sequence, screen shown

    // Finds the joystick and the save front (and the UIManager when the scene data names none).
    void Awake() override;

    bool IsGameRunning() const { return isGameRunning_; }
    // Sets the running flag, then raises onGameStarted; no guard against a second call.
    void StartGame();
    // The completion sequence, only while running: clears the flag, raises onGameEnded, records the
    // level in the preferences, writes the save file, releases the joystick, shows the completion
    // screen.
    void CompleteGame() override;
    // The fail sequence, only while running: clears the flag, raises onGameEnded, releases the
    // joystick, shows the fail screen. Records nothing.
    void FailGame();

private:
    engine::Handle<FreeJoystick> joystick_;        // the scene's single joystick, found on wake
    engine::Handle<SavingWrapper> savingWrapper_;  // the scene's single save front, found on wake
    bool isGameRunning_ = false;
};

}  // namespace hayride
