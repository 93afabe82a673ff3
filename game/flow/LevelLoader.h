#pragma once
// Loads the level at which the player resumes (LevelManager::GetUncompletedLevelIndex) in the
// background and shows the load's progress on the loading bar until the level is active. Loading
// begins on start when loadOnStart is set, or when LoadLevel is called (bound to the bar's
// onLoadingDone in the loader scene).

#include <memory>

#include "engine/assets/SceneManager.h"
#include "engine/scene/Component.h"

namespace hayride {

class LevelManager;
class LoadingBar;

class LevelLoader : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LevelLoader, engine::Component);
    // Components (scene data, required)
    engine::Handle<LevelManager> levelManager;
    engine::Handle<LoadingBar> loadingBar;
    bool loadOnStart = false;

    void Start() override;
    // Starts the background load of the resume level.
    void LoadLevel();
};

// Every frame until the operation's scene is active, starting now: hands the bar the load's progress
// scaled so that the bar is full once the data is read (progress 0.9). Ends early if the load failed.
engine::Routine ReportLoadProgress(std::shared_ptr<engine::AsyncOperation> operation,
                                   engine::Handle<LoadingBar> bar);

}  // namespace hayride
