#pragma once
// The tap-to-start overlay (its own object): starting the level hides it and the objects listed in
// hideOnStart.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/player/LevelStart.h"

namespace hayride {

class GameplayManager;

class ActionToStart : public engine::Component, public LevelStart {
public:
    ENGINE_COMPONENT_TYPE(ActionToStart, engine::Component);
    std::vector<engine::Handle<engine::GameObject>> hideOnStart;  // hidden in order when the level starts

    void Awake() override;
    // Starts the level, then deactivates this overlay and every object of hideOnStart.
    void StartGame() override;

private:
    engine::Handle<GameplayManager> gameplayManager_;
};

}  // namespace hayride
