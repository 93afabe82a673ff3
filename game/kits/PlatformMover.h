#pragma once
// Moves its object along world +z at `speed` while the level runs. PlatformManager is an empty
// marker of the runner track.

#include "engine/scene/Component.h"

namespace hayride {

class GameplayManager;

class PlatformMover : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlatformMover, engine::Component);
    float speed = 0.0f;  // world units per second

    void Awake() override;
    void Update() override;

private:
    engine::Handle<GameplayManager> gameplayManager_;
};

class PlatformManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlatformManager, engine::Component);
};

}  // namespace hayride
