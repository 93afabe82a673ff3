#include "game/flow/LevelManager.h"

#include <algorithm>
#include <climits>

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"

namespace hayride {
namespace {
engine::Preferences& Prefs(const engine::Component& c) {
    return c.world().services().prefs();
}
}  // namespace

int LevelManager::GetCurrentLevelNumber() const {
    return Prefs(*this).GetInt(lastCompletedNumberPlayerPref, 1);
}

void LevelManager::ReloadLevel() {
    world().system<engine::SceneManager>().LoadScene(GetCurrentSceneIndex());
}

void LevelManager::LoadNextLevel() {
    // Counts from the scene being played, not from stored progress as LoadUncompletedLevel does.
    world().system<engine::SceneManager>().LoadScene(GetNextSceneIndex(GetCurrentSceneIndex()));
}

void LevelManager::PrepareNextLevel() {
    world().system<engine::SceneManager>().PrepareScene(GetNextSceneIndex(GetCurrentSceneIndex()));
}

void LevelManager::LoadUncompletedLevel() {
    world().system<engine::SceneManager>().LoadScene(GetUncompletedLevelIndex());
}

void LevelManager::SaveCompletedLevel() {
    // Saturates: a stored INT_MAX stays there rather than wrapping to a negative level number.
    const int number = GetCurrentLevelNumber();
    const engine::Preferences::Batch together(Prefs(*this));  // one write: a kill leaves all three or none
    Prefs(*this).SetInt(lastCompletedNumberPlayerPref, number == INT_MAX ? INT_MAX : number + 1);
    Prefs(*this).SetInt(lastCompletedIndexPlayerPref, GetCurrentSceneIndex());
    Prefs(*this).SetInt(CompletedKey(GetCurrentSceneIndex()), 1);
}

void LevelManager::SetCurrentLevelAsUncompleted() {
    Prefs(*this).SetInt(CompletedKey(GetCurrentSceneIndex()), 0);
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
    return Prefs(*this).HasKey(key) && Prefs(*this).GetInt(key, 0) == 1;
}

std::vector<std::int32_t> LevelManager::MirroredProgress() const {
    std::vector<std::int32_t> mirror{GetLastCompletedLevelIndex(), GetCurrentLevelNumber()};
    for (int index = 0; index <= GetLastSceneIndex(); ++index)
        mirror.push_back(Prefs(*this).GetInt(CompletedKey(index), 0) == 1 ? 1 : 0);
    return mirror;
}

void LevelManager::AdoptMirroredProgress(const std::vector<std::int32_t>& mirror) {
    const int number = mirror[1];
    if (number <= GetCurrentLevelNumber()) return;
    engine::Log::Warning("preferences: the level progress is behind the save's (level " +
                         std::to_string(GetCurrentLevelNumber()) + " against " + std::to_string(number) +
                         "); taken from the save");
    const engine::Preferences::Batch together(Prefs(*this));
    Prefs(*this).SetInt(lastCompletedNumberPlayerPref, number);
    Prefs(*this).SetInt(lastCompletedIndexPlayerPref, mirror[0]);
    for (int index = 0; index + 2 < static_cast<int>(mirror.size()) && index <= GetLastSceneIndex();
         ++index) {
        const std::string key = CompletedKey(index);
        if (mirror[static_cast<size_t>(index) + 2] == 1 || Prefs(*this).HasKey(key))
            Prefs(*this).SetInt(key, mirror[static_cast<size_t>(index) + 2]);
    }
}

std::string LevelManager::MirrorMisfit(const engine::nrbf::Value& record) const {
    const std::vector<std::int32_t>& mirror = *record.AsIntList();
    if (mirror.size() < 2)
        return "a level progress of " + std::to_string(mirror.size()) + " numbers (2 or more)";
    if (mirror[0] < 0 || mirror[0] > GetLastSceneIndex())
        return "last completed index " + std::to_string(mirror[0]) + " is not a scene of the build";
    if (mirror[1] < 1) return "level number " + std::to_string(mirror[1]) + " is below 1";
    for (size_t i = 2; i < mirror.size(); ++i)
        if (mirror[i] != 0 && mirror[i] != 1)
            return "completion mark " + std::to_string(mirror[i]) + " is neither 0 nor 1";
    return {};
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
    // A stored index outside the build would send the loader to a scene that does not exist.
    return std::clamp(Prefs(*this).GetInt(lastCompletedIndexPlayerPref, 0), 0,
                      std::max(0, GetLastSceneIndex()));
}

void LevelManager::Awake() {
    const int index = Prefs(*this).GetInt(lastCompletedIndexPlayerPref, 0);
    if (Prefs(*this).HasKey(lastCompletedIndexPlayerPref) && index != GetLastCompletedLevelIndex()) {
        engine::Log::Warning("preferences: " + lastCompletedIndexPlayerPref + " " + std::to_string(index) +
                             " is not a scene of the build; clamped to " +
                             std::to_string(GetLastCompletedLevelIndex()));
        Prefs(*this).SetInt(lastCompletedIndexPlayerPref, GetLastCompletedLevelIndex());
    }
    const int number = Prefs(*this).GetInt(lastCompletedNumberPlayerPref, 1);
    if (Prefs(*this).HasKey(lastCompletedNumberPlayerPref) && number < 1) {
        engine::Log::Warning("preferences: " + lastCompletedNumberPlayerPref + " " + std::to_string(number) +
                             " is below 1; clamped to 1");
        Prefs(*this).SetInt(lastCompletedNumberPlayerPref, 1);
    }
}

}  // namespace hayride
