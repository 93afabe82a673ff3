#pragma once
// The level loader that goes through a SceneLoader: loads the level at which the player resumes in
// the background and shows the load's progress on the loading bar until the level is active.

#include "engine/scene/Component.h"

namespace hayride {

class LevelManager;
class LoadingBar;
class SceneLoader;

class LevelLoadingScreen : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LevelLoadingScreen, engine::Component);
    // Components (scene data, required)
    engine::Handle<LevelManager> levelManager;
    engine::Handle<SceneLoader> sceneLoader;
    engine::Handle<LoadingBar> loadingBar;
    bool loadOnStart = false;

    void Start() override;
    // Starts the background load of the resume level through sceneLoader.
    void LoadLevel();
};

}  // namespace hayride
