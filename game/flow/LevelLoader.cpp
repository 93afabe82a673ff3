#include "game/flow/LevelLoader.h"

#include <algorithm>

#include "game/flow/LevelManager.h"
#include "game/flow/LoadingBar.h"

namespace hayride {

void LevelLoader::Start() {
    if (loadOnStart) LoadLevel();
}

void LevelLoader::LoadLevel() {
    int index = levelManager->GetUncompletedLevelIndex();
    StartRoutine(
        ReportLoadProgress(world().system<engine::SceneManager>().LoadSceneAsync(index), loadingBar));
}

engine::Routine ReportLoadProgress(std::shared_ptr<engine::AsyncOperation> operation,
                                   engine::Handle<LoadingBar> bar) {
    // A failed load is never done; the engine has logged why, and the loader scene stays.
    while (!operation->isDone && !operation->failed) {
        bar->UpdateFill(std::clamp(operation->progress / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

}  // namespace hayride
