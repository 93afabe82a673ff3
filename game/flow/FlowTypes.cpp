#include "game/flow/FlowTypes.h"

#include "game/flow/ActionToStart.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelLoadingScreen.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/UIManager.h"

namespace hayride {

void RegisterFlowTypes(engine::TypeRegistry& r) {
    r.Register<GameplayManager>("Corvel.Managers.GameplayManager")
        .Field("uiManager", &GameplayManager::uiManager)
        .Field("levelManager", &GameplayManager::levelManager)
        .Method("StartGame", &GameplayManager::StartGame)
        .Method("CompleteGame", &GameplayManager::CompleteGame)
        .Method("FailGame", &GameplayManager::FailGame);
    r.Register<UIManager>("Corvel.Managers.UIManager")
        .Field("eventSystem", &UIManager::eventSystem)
        .Field("completeUI", &UIManager::completeUI)
        .Field("failUI", &UIManager::failUI)
        .Field("levelText", &UIManager::levelText)
        .Field("objectsToHideOnEnd", &UIManager::objectsToHideOnEnd)
        .Method("ShowCompleteUI", &UIManager::ShowCompleteUI)
        .Method("ShowFailUI", &UIManager::ShowFailUI);
    r.Register<ActionToStart>("Corvel.Gameplay.ActionToStart")
        .Field("hideOnStart", &ActionToStart::hideOnStart)
        .Method("StartGame", &ActionToStart::StartGame);
    r.Register<LevelManager>("Corvel.Managers.LevelManager")
        .Field("firstLevelSceneIndex", &LevelManager::firstLevelSceneIndex)
        .Field("completedIndexPrefix", &LevelManager::completedIndexPrefix)
        .Field("lastCompletedIndexPlayerPref", &LevelManager::lastCompletedIndexPlayerPref)
        .Field("lastCompletedNumberPlayerPref", &LevelManager::lastCompletedNumberPlayerPref)
        .Saved(&LevelManager::MirroredProgress, &LevelManager::AdoptMirroredProgress)
        .CheckSaved(&LevelManager::MirrorMisfit)
        .Method("ReloadLevel", &LevelManager::ReloadLevel)
        .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Method("LoadUncompletedLevel", &LevelManager::LoadUncompletedLevel);
    r.Register<LoadingBar>("Corvel.UI.LoadingBar")
        .Field("fillImage", &LoadingBar::fillImage)
        .Field("minWaitingTime", &LoadingBar::minWaitingTime)
        .Field("maxWaitingTime", &LoadingBar::maxWaitingTime)
        .Field("onLoadingDone", &LoadingBar::onLoadingDone);
    r.Register<LevelLoader>("Corvel.SceneManagement.LevelLoader")
        .Field("levelManager", &LevelLoader::levelManager)
        .Field("loadingBar", &LevelLoader::loadingBar)
        .Field("loadOnStart", &LevelLoader::loadOnStart)
        .Method("LoadLevel", &LevelLoader::LoadLevel);
    r.Register<LevelLoadingScreen>("Corvel.SceneManagement.LevelLoadingScreen")
        .Field("levelManager", &LevelLoadingScreen::levelManager)
        .Field("sceneLoader", &LevelLoadingScreen::sceneLoader)
        .Field("loadingBar", &LevelLoadingScreen::loadingBar)
        .Field("loadOnStart", &LevelLoadingScreen::loadOnStart)
        .Method("LoadLevel", &LevelLoadingScreen::LoadLevel);
    r.Register<SceneLoader>("Corvel.SceneManagement.SceneLoader")
        .Field("mainMenu", &SceneLoader::mainMenu)
        .Method("LoadMainMenu", &SceneLoader::LoadMainMenu)
        .Method("LoadScene", &SceneLoader::LoadScene);
}

}  // namespace hayride
