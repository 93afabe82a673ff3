// Level progression in the preferences store, across the build's scenes and restarts.

#include <climits>

#include "engine/io/AppVersion.h"
#include "engine/io/Preferences.h"
#include "game/flow/LevelManager.h"
#include "game/saving/PlayerPrefsManager.h"
#include "game/saving/VersionManager.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;

namespace {}  // namespace

// Adds nothing to LevelFixture: the tests drive the level's managers through its helpers, then
// read the preferences store to see what was kept.
class ProgressionTest : public hayride::testing::LevelFixture {};

// The level number shown and the scene index part ways at the wrap: completing scene 5 as number 5
// leads to scene 1 as number 6.
TEST_F(ProgressionTest, SixCompletionsFromAFreshInstallCountUpAndWrap) {
    // Build: 0 loader, 1 to 5 levels; first level index 1.
    LoadLevel(1);
    EXPECT_EQ(Find<LevelManager>().GetCurrentLevelNumber(), 1);
    EXPECT_EQ(Find<LevelManager>().GetUncompletedLevelIndex(), 1) << "a fresh install resumes at 1";
    EXPECT_TRUE(Find<LevelManager>().IsCurrentLevelUncompleted());

    std::vector<int> labels, scenes;
    for (int i = 0; i < 6; ++i) {
        // Looked up anew on each pass, and again after Frame, because the load replaces the scene
        // the reference belongs to.
        auto& levels = Find<LevelManager>();
        labels.push_back(levels.GetCurrentLevelNumber());
        scenes.push_back(levels.scene().buildIndex());
        levels.SaveCompletedLevel();
        EXPECT_TRUE(levels.HasPlayedLevel());
        levels.LoadNextLevel();
        Frame();  // the load switches in at the end of the frame
        int resume = Find<LevelManager>().GetUncompletedLevelIndex();
        EXPECT_EQ(manager().GetActiveScene()->buildIndex(), resume) << "the next level is where play resumes";
        Restart();
        LoadLevel(resume);
    }
    // The loop pushed six labels; the seventh comes from scene 2, loaded after scene 1 was
    // completed for the second time.
    labels.push_back(Find<LevelManager>().GetCurrentLevelNumber());
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(scenes, (std::vector<int>{1, 2, 3, 4, 5, 1}))
        << "after the last scene play wraps to the first level";
    // The sixth completion was scene 1 again, so the index drops from 5 back to 1, while the mark
    // of level 5 stays.
    EXPECT_EQ(prefs().GetInt("last_completed_level_index"), 1);
    EXPECT_EQ(prefs().GetInt("completed_level_5"), 1);
}

TEST_F(ProgressionTest, NextLevelFromTheLastSceneWrapsToTheFirstLevel) {
    LoadLevel(5);
    // No completion is saved here, so the wrap follows from the loaded scene alone: after 5 comes
    // 1, not the loader at 0.
    Find<LevelManager>().LoadNextLevel();
    Frame();
    EXPECT_EQ(manager().GetActiveScene()->buildIndex(), 1);
    Find<LevelManager>().ReloadLevel();
    Frame();
    EXPECT_EQ(manager().GetActiveScene()->buildIndex(), 1);
    EXPECT_FALSE(prefs().HasKey("last_completed_level_index")) << "reloading changes no preference";
}

TEST_F(ProgressionTest, AStoredZeroCountsAsNotCompleted) {
    LoadLevel(1);
    auto& levels = Find<LevelManager>();
    EXPECT_FALSE(levels.HasPlayedLevel());
    prefs().SetInt("completed_level_1", 0);
    EXPECT_FALSE(levels.HasPlayedLevel());
    prefs().SetInt("completed_level_1", 1);
    EXPECT_TRUE(levels.HasPlayedLevel());
    levels.SetCurrentLevelAsUncompleted();
    // The key is kept with a 0 in it; had it been deleted, the default -1 would come back.
    EXPECT_EQ(prefs().GetInt("completed_level_1", -1), 0);
}

TEST_F(ProgressionTest, ProfileDefaultsAndScore) {
    LoadLevel(1);
    auto& profile = Find<PlayerPrefsManager>();
    EXPECT_EQ(profile.GetName(), "you");
    // With no rank stored, the argument is the answer.
    EXPECT_EQ(profile.GetRank(42), 42);
    EXPECT_EQ(profile.AddScore(5), 5);
    EXPECT_EQ(profile.AddScore(5), 10);
    EXPECT_EQ(prefs().GetInt("player_score"), 10);
    // The sum stops at the ends of the int range.
    const int cases[][3] = {
        {INT_MAX - 3, 5, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN + 3, -5, INT_MIN}};
    // INT_MAX - 3 plus 5 would pass the end by 2, so both the returned and the stored sum must
    // stay at INT_MAX.
    for (const auto& [stored, added, sum] : cases) {
        prefs().SetInt("player_score", stored);
        EXPECT_EQ(profile.AddScore(added), sum) << stored << " + " << added;
        EXPECT_EQ(prefs().GetInt("player_score"), sum);
    }
}

// Any difference in the text counts as newer, even a stored "1.3" against a running "1.2"; only
// equal texts do not.
TEST_F(ProgressionTest, VersionIsStoredOnStartAndComparedAsText) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {nullptr, "1.0", true}, {"1.2", "1.10", true}, {"1.2", "1.2", false}, {"1.3", "1.2", true}};
    for (const Case& c : cases) {
        prefs().DeleteAll();
        if (c.stored) prefs().SetString("current_version", c.stored);
        engine::SetAppVersionOverride(c.running);
        Restart();
        LoadLevel(1);
        // Asked before the frame: once Start has stored the running version, the comparison would
        // be with itself.
        auto& version = Find<VersionManager>();
        EXPECT_EQ(version.HasSavedVersion(), c.stored != nullptr);
        EXPECT_EQ(version.IsNewer(), c.newer) << (c.stored ? c.stored : "(none)") << " vs " << c.running;
        Frame();  // Start stores the running version
        EXPECT_EQ(prefs().GetString("current_version"), c.running);
    }
    // The override outlives a restart, so it is cleared for the tests that follow.
    engine::SetAppVersionOverride(std::nullopt);
}
