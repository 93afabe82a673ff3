#include "game/flow/LevelManager.h"

#include "engine/assets/SceneManager.h"
#include "engine/io/Preferences.h"

namespace hayride {
namespace {
engine::Preferences& Prefs() {
    return engine::Preferences::Current();
}
}  // namespace

int LevelManager::GetCurrentLevelNumber() const {
    return Prefs().GetInt(lastCompletedNumberPlayerPref, 1);
}

void LevelManager::ReloadLevel() {
    world().system<engine::SceneManager>().LoadScene(GetCurrentSceneIndex());
}

void LevelManager::LoadNextLevel() {
    world().system<engine::SceneManager>().LoadScene(GetNextSceneIndex(GetCurrentSceneIndex()));
}

void LevelManager::LoadUncompletedLevel() {
    world().system<engine::SceneManager>().LoadScene(GetUncompletedLevelIndex());
}

void LevelManager::SaveCompletedLevel() {
    Prefs().SetInt(lastCompletedNumberPlayerPref, GetCurrentLevelNumber() + 1);
    Prefs().SetInt(lastCompletedIndexPlayerPref, GetCurrentSceneIndex());
    Prefs().SetInt(CompletedKey(GetCurrentSceneIndex()), 1);
}

void LevelManager::SetCurrentLevelAsUncompleted() {
    Prefs().SetInt(CompletedKey(GetCurrentSceneIndex()), 0);
}

bool LevelManager::IsCurrentLevelUncompleted() const {
    return GetCurrentSceneIndex() == GetUncompletedLevelIndex();
}

int LevelManager::GetUncompletedLevelIndex() const {
    int last = GetLastCompletedLevelIndex();
    return last < GetLastSceneIndex() ? last + 1 : firstLevelSceneIndex;
}

bool LevelManager::HasPlayedLevel() const {
    std::string key = CompletedKey(GetCurrentSceneIndex());
    return Prefs().HasKey(key) && Prefs().GetInt(key, 0) == 1;
}

int LevelManager::GetNextSceneIndex(int sceneIndex) const {
    return IsLastLevel(sceneIndex) ? firstLevelSceneIndex : sceneIndex + 1;
}

int LevelManager::GetCurrentSceneIndex() const {
    return scene().buildIndex();
}

int LevelManager::GetLastSceneIndex() const {
    return world().system<engine::SceneManager>().sceneCountInBuildSettings() - 1;
}

int LevelManager::GetLastCompletedLevelIndex() const {
    return Prefs().GetInt(lastCompletedIndexPlayerPref, 0);
}

}  // namespace hayride
