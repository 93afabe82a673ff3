/*
 * Asks the level manager for the resume index, starts the load through sceneLoader and lets
 * ReportLoadProgress feed the bar each frame.
 */
#include "game/flow/LevelLoadingScreen.h"

#include "game/flow/LevelLoader.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneLoader.h"

namespace hayride {

void LevelLoadingScreen::Start() {
    if (loadOnStart) LoadLevel();
}

void LevelLoadingScreen::LoadLevel() {
    int index = levelManager->GetUncompletedLevelIndex();
    StartRoutine(ReportLoadProgress(sceneLoader->LoadSceneAsync(index), loadingBar));
}

}  // namespace hayride
