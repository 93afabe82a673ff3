/*
 * Keeps progression in preference entries and turns them into scene indices to load. Awake repairs
 * out-of-range values, SaveCompletedLevel advances them, and the resume index is derived from the
 * last completed one. The level number keeps counting while scene indices wrap, so the two drift
 * apart once the last level has been passed.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <climits>

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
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
    // Counts from the scene being played, not from stored progress as LoadUncompletedLevel does.
    world().system<engine::SceneManager>().LoadScene(GetNextSceneIndex(GetCurrentSceneIndex()));
}

void LevelManager::LoadUncompletedLevel() {
    world().system<engine::SceneManager>().LoadScene(GetUncompletedLevelIndex());
}

void LevelManager::SaveCompletedLevel() {
    // Saturates: a stored INT_MAX stays there rather than wrapping to a negative level number.
    const int number = GetCurrentLevelNumber();
    Prefs().SetInt(lastCompletedNumberPlayerPref, number == INT_MAX ? INT_MAX : number + 1);
    Prefs().SetInt(lastCompletedIndexPlayerPref, GetCurrentSceneIndex());
    Prefs().SetInt(CompletedKey(GetCurrentSceneIndex()), 1);
}

// Resets only the completion key; the level number and the last completed index stay, so the
// resume level does not change.
void LevelManager::SetCurrentLevelAsUncompleted() {
    Prefs().SetInt(CompletedKey(GetCurrentSceneIndex()), 0);
}

bool LevelManager::IsCurrentLevelUncompleted() const {
    return GetCurrentSceneIndex() == GetUncompletedLevelIndex();
}

int LevelManager::GetUncompletedLevelIndex() const {
    int last = GetLastCompletedLevelIndex();
    // With 5 scenes the last index is 4: a last completed 2 resumes at 3, and 4 wraps to
    // firstLevelSceneIndex. With nothing stored, last is 0 and play resumes at scene 1.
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

// The inner max keeps the upper bound from falling below 0: a scene count of 0 gives a last index
// of -1, and std::clamp is undefined when its bounds are reversed.
int LevelManager::GetLastCompletedLevelIndex() const {
    // A stored index outside the build would send the loader to a scene that does not exist.
    return std::clamp(Prefs().GetInt(lastCompletedIndexPlayerPref, 0), 0, std::max(0, GetLastSceneIndex()));
}

void LevelManager::Awake() {
    // Read raw, because GetLastCompletedLevelIndex already clamps: with 5 scenes a stored 9
    // differs from the clamped 4, which is then written back.
    const int index = Prefs().GetInt(lastCompletedIndexPlayerPref, 0);
    if (Prefs().HasKey(lastCompletedIndexPlayerPref) && index != GetLastCompletedLevelIndex()) {
        engine::Log::Warning("preferences: " + lastCompletedIndexPlayerPref + " " + std::to_string(index) +
                             " is not a scene of the build; clamped to " +
                             std::to_string(GetLastCompletedLevelIndex()));
        Prefs().SetInt(lastCompletedIndexPlayerPref, GetLastCompletedLevelIndex());
    }
    const int number = Prefs().GetInt(lastCompletedNumberPlayerPref, 1);
    if (Prefs().HasKey(lastCompletedNumberPlayerPref) && number < 1) {
        engine::Log::Warning("preferences: " + lastCompletedNumberPlayerPref + " " + std::to_string(number) +
                             " is below 1; clamped to 1");
        Prefs().SetInt(lastCompletedNumberPlayerPref, 1);
    }
}

}  // namespace hayride
