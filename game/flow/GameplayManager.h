#pragma once
// The level's running state and its two events. The level starts on the first joystick touch (through
// ActionToStart) and ends through CompleteGame or FailGame.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class FreeJoystick;
class LevelManager;

class GameplayManager : public engine::Component {
public:
    // Components (scene data)
    engine::Handle<LevelManager> levelManager;

    engine::Event<> onGameStarted;  // raised after isGameRunning became true
    engine::Event<> onGameEnded;    // raised after isGameRunning became false, before the end sequence

    void Awake() override;

    bool IsGameRunning() const { return isGameRunning_; }
    // Sets the running flag, then raises onGameStarted; no guard against a second call.
    void StartGame();


private:
    engine::Handle<FreeJoystick> joystick_;  // the scene's single joystick, found on wake
    bool isGameRunning_ = false;
};

}  // namespace hayride
