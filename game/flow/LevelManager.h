#pragma once
// Level progression over the build's scenes, kept in the preferences store: completed levels, the
// last completed scene, the level number shown to the player, and the scene at which play resumes.
// Levels are the build indices from firstLevelSceneIndex to the last; after the last, play wraps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"
#include "game/field/LevelReplay.h"

namespace hayride {

class LevelManager : public engine::Component, public LevelReplay {
public:
    ENGINE_COMPONENT_TYPE(LevelManager, engine::Component);
    int firstLevelSceneIndex = 0;
    std::string completedIndexPrefix = "completed_level_";
    std::string lastCompletedIndexPlayerPref = "last_completed_level_index";
    std::string lastCompletedNumberPlayerPref = "last_completed_level_number";

    // Brings stored progress the build cannot hold (an index outside the build, a level number
    // below 1) to the nearest valid value, with a log line.
    void Awake() override;

    // The stored level number (1 before any completion).
    int GetCurrentLevelNumber() const;
    void ReloadLevel();
    void LoadNextLevel();
    // Reads and builds the next level ahead of LoadNextLevel (SceneManager::PrepareScene): nothing of
    // it wakes, and the save restore runs at the load, as it would without this.
    void PrepareNextLevel();
    void LoadUncompletedLevel();
    // Level number + 1, then the last completed index, then the completion key, in that order.
    void SaveCompletedLevel();
    void SetCurrentLevelAsUncompleted() override;
    bool IsCurrentLevelUncompleted() const;
    // The scene after the last completed one, wrapping to firstLevelSceneIndex after the last.
    int GetUncompletedLevelIndex() const;
    // Whether the current level's completion key holds exactly 1.
    bool HasPlayedLevel() const override;

    // The progress as the save file mirrors it, so that either file can rebuild the other: the last
    // completed index, the level number, then the completion mark (0 or 1) of every scene of the
    // build, in build order.
    std::vector<std::int32_t> MirroredProgress() const;
    // Takes a mirror that is ahead of the preferences (a higher level number: the preferences were
    // lost or damaged, or a kill came between the two files' writes), with one log line.
    void AdoptMirroredProgress(const std::vector<std::int32_t>& mirror);
    // Why a saved mirror cannot be progress (empty when it can).
    std::string MirrorMisfit(const engine::nrbf::Value& record) const;

private:
    int GetNextSceneIndex(int sceneIndex) const;
    bool IsLastLevel(int sceneIndex) const { return sceneIndex >= GetLastSceneIndex(); }
    int GetCurrentSceneIndex() const;
    int GetLastSceneIndex() const;
    int GetLastCompletedLevelIndex() const;
    std::string CompletedKey(int sceneIndex) const {
        return completedIndexPrefix + std::to_string(sceneIndex);
    }
};

}  // namespace hayride
