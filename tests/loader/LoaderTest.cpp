// The loader scene at start-up: the loading bar's timing and fill, and the level it lands in.

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/common/AssetRoot.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Image.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelLoadingScreen.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/SceneLoader.h"
#include "game/saving/SavingWrapper.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;
using nlohmann::json;

namespace {

// Parsed from disk on every call, so a test can edit its copy freely without changing what the
// next one starts from.
json LoaderData() {
    std::ifstream in(app::FindAssetRoot().assets + "/scenes/loader.json");
    return json::parse(in);
}

// The first component entry anywhere in the scene data that matches.
json* FindComponent(json& object, const std::function<bool(const json&)>& match) {
    // Depth first: an object's own components are tried before its children's. The contains checks
    // matter because operator[] on a mutable json would add the missing key as null and so change
    // the scene being searched.
    if (object.contains("components"))
        for (auto& c : object["components"])
            if (match(c)) return &c;
    if (object.contains("children"))
        for (auto& child : object["children"])
            if (json* found = FindComponent(child, match)) return found;
    return nullptr;
}
// The reference points into `scene` itself, so assigning through it edits the data that is loaded
// later. Throwing on no match stops a test whose edit would otherwise reach nothing.
json& Find(json& scene, const std::function<bool(const json&)>& match) {
    for (auto& o : scene["objects"])
        if (json* found = FindComponent(o, match)) return *found;
    throw std::runtime_error("no such component in the loader scene");
}
json& OfType(json& scene, const std::string& type) {
    return Find(scene, [&](const json& c) { return c.value("type", "") == type; });
}
json& WithId(json& scene, const std::string& id) {
    return Find(scene, [&](const json& c) { return c.value("id", "") == id; });
}
// Looks at the scene's top-level objects only; unlike Find it does not go down into children.
json& Managers(json& scene) {
    for (auto& o : scene["objects"])
        if (o["name"] == "Managers") return o;
    throw std::runtime_error("no Managers in the loader scene");
}

// The Managers' level manager and loader replaced by `loaders`; the profile, version and progress
// components stay.
void SwapLoaders(json& scene, json loaders) {
    json& components = Managers(scene)["components"];
    // The kept components are appended behind the new ones, so the replacements come first in the
    // array. `loaders` is taken by value, which lets a caller pass a constant table entry and use
    // it again.
    for (const json& component : components)
        if (component.value("id", "") != "levelManager" && component.value("id", "") != "levelLoader")
            loaders.push_back(component);
    components = std::move(loaders);
}

// Hands out an operation whose progress the test sets.
class ScriptedSceneLoader : public SceneLoader {
public:
    ENGINE_COMPONENT_TYPE(ScriptedSceneLoader, SceneLoader);
    // Shared with whoever asked for the load, so setting progress or isDone here is what the
    // requester sees in its next frame. Every request gets this same operation.
    std::shared_ptr<engine::AsyncOperation> operation = std::make_shared<engine::AsyncOperation>();
    std::vector<int> requested;
    // Nothing is really loaded: the index is only noted, and the active scene stays the loader for
    // as long as the test runs.
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(int sceneIndex) override {
        requested.push_back(sceneIndex);
        return operation;
    }
};

}  // namespace

// Opens the loader scene, then keeps handles to its bar and fill image and counts how often the
// bar reports being done. The count is not reset when a scene opens, so a test that opens several
// and checks the count sets it back to zero itself.
class LoaderTest : public hayride::testing::LevelFixture {
protected:
    // The sinks set by the tests capture a local vector by reference, and that vector is gone by
    // now. The sink has to be replaced before the base class tears down, which might still log.
    void TearDown() override {
        engine::Log::SetSink({});
        LevelFixture::TearDown();
    }

    // The loader scene of the build, as the app opens it.
    void OpenLoader() {
        LoadLevel(0);
        Watch();
    }
    // The loader scene with its data changed, standing in for build index 0.
    void OpenLoader(const std::function<void(json&)>& change) {
        json data = LoaderData();
        change(data);
        // The edited data goes through the real text loader under build index 0, so ActiveIndex()
        // and RunUntilLevel() take the variant for the loader scene.
        engine::SceneLoadResult r = engine::SceneLoader().LoadText(data.dump(), "loader-variant.json", 0);
        ASSERT_TRUE(r.ok()) << r.error().message;
        // The old scene is dropped only once the variant has loaded, and before it is added, so
        // that Watch() finds the variant's bar and no other.
        world().UnloadAll();
        world().AddScene(std::move(r).value());
        Watch();
    }
    // Has to run after the scene is in the world and before its first frame, or an early event
    // could be missed. The listener belongs to this scene's bar, so each opened scene needs its
    // own call.
    void Watch() {
        bar_ = &Find<LoadingBar>();
        fill_ = bar_->fillImage;
        bar_->onLoadingDone.AddListener([this] {
            ++doneCount_;
            doneAt_ = static_cast<float>(world().clock().time);
        });
    }

    int ActiveIndex() { return manager().GetActiveScene()->buildIndex(); }
    // Runs frames of dt until the active scene is no longer the loader (or the time runs out); returns
    // the game time of the frame that switched the level in.
    float RunUntilLevel(float seconds, float dt = kFrame) {
        // `seconds` is a reading of the world's clock, not a duration: called with 8 when the
        // clock stands at 7, it runs for at most one more second.
        while (world().clock().time < seconds) {
            world().Tick(dt);
            if (ActiveIndex() != 0) return static_cast<float>(world().clock().time);
        }
        // Negative means the loader never left, so callers check for above zero to expect a level
        // and below zero to expect none.
        return -1.0f;
    }

    engine::Handle<LoadingBar> bar_;
    engine::Handle<engine::Image> fill_;
    int doneCount_ = 0;
    float doneAt_ = -1.0f;
};

// Several seeds give several draws of the random wait. Each run checks the idle first second, the
// fill in every loading frame, and the moments of the event and of the landing.
TEST_F(LoaderTest, FreshInstallFillsTheBarOverItsRandomTimeThenLandsInLevelOne) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        // Seeded after the restart and before the scene opens, so the bar's draw comes from this
        // seed.
        world().random().InitState(seed);
        doneCount_ = 0;
        OpenLoader();
        EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.0f);

        float firstFill = -1.0f, landedAt = -1.0f, timeToFinish = 0.0f;
        bool wasLoading = false;
        // The longest run is 1 idle second plus a 10 second wait, so 12 seconds leaves room for
        // the frames in which the level is switched in.
        while (world().clock().time < 12.0) {
            Frame();
            if (ActiveIndex() != 0) {
                landedAt = static_cast<float>(world().clock().time);
                break;
            }
            float since = manager().timeSinceLevelLoad();
            // The small margin leaves out the frame that reaches one second, where rounding could
            // put the reading on either side.
            if (since < 1.0f - 1e-4f) {
                EXPECT_FALSE(bar_->isLoading()) << "idle during the first second, at " << since;
                EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.0f) << since;
            }
            // Filling begins in a frame's routines, after its update: the bar moves from the next frame.
            if (wasLoading && bar_->isLoading()) {
                if (firstFill < 0) firstFill = fill_->fillAmount();
                // Measured from the scene's load, not from the start of filling.
                EXPECT_FLOAT_EQ(fill_->fillAmount(), since / timeToFinish) << since;
            }
            // Recorded at the end of the frame, so the fill check above starts one frame after
            // loading is first seen and already has the finishing time it divides by.
            wasLoading = bar_->isLoading();
            if (wasLoading) timeToFinish = bar_->timeToFinish();
        }
        // timeToFinish counts from the scene's load and includes the idle second; taking that off
        // leaves the random part. A wait of 8 gives a finish at 9 and a first fill near 1/9, about
        // 0.11.
        float wait = timeToFinish - 1.0f;
        EXPECT_GE(wait, 6.0f - 0.02f);
        EXPECT_LE(wait, 10.0f + 0.02f);
        EXPECT_NEAR(firstFill, 1.0f / (1.0f + wait), 0.01f)
            << "the bar jumps to about a tenth when it begins";
        EXPECT_EQ(doneCount_, 1);
        // The event falls in the first frame at or past the finishing time, so it is less than one
        // frame late. This compares the world's clock with a time since the scene's load, which
        // works because the scene opens right after a restart.
        EXPECT_GE(doneAt_, timeToFinish - 1e-4f);
        EXPECT_LT(doneAt_, timeToFinish + kFrame);
        ASSERT_GT(landedAt, 0.0f) << "no level after 12 s";
        EXPECT_EQ(ActiveIndex(), 1);
        EXPECT_EQ(manager().GetActiveScene()->name(), "Level 1");
        EXPECT_GE(landedAt, 7.0f);
        EXPECT_LE(landedAt, 11.0f + 3 * kFrame) << "the level follows the full bar within a couple of frames";
        EXPECT_LE(landedAt - doneAt_, 2.5f * kFrame);
    }
}

// Preferences lost after a level (deleted, damaged, lost from the browser's storage): the save's
// mirror of the progress sends the player on from where they were, with what they had.
TEST_F(LoaderTest, LostPreferencesAreRebuiltFromTheSaveBeforeTheLevelIsPicked) {
    prefs().DeleteAll();
    LoadLevel(2);
    Find<CurrencyManager>().AddCurrency(5000);
    // Read back rather than assumed to be 5000, since the player may have held some currency
    // already.
    const int currency = Find<CurrencyManager>().GetCurrency();
    Find<LevelManager>().SaveCompletedLevel();
    // Saved after the level is marked completed, so the save carries that progress too; only then
    // are the preferences wiped, leaving the save as the one source to rebuild from.
    Find<SavingWrapper>().Save();
    prefs().DeleteAll();
    Restart();
    OpenLoader();
    EXPECT_GT(RunUntilLevel(12.0f), 0.0f);
    EXPECT_EQ(ActiveIndex(), 3);
    // The default of -1 would show a key that was not restored.
    EXPECT_EQ(prefs().GetInt("last_completed_level_number", -1), 2);
    EXPECT_EQ(prefs().GetInt("completed_level_2", -1), 1);
    // The level became active at the end of the last frame, so it gets one frame of its own before
    // its currency is read.
    Frame();
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), currency);
}

TEST_F(LoaderTest, LandsWhereThePlayerResumes) {
    struct Case {
        const char* name;
        int completedScene;  // the level completed before the restart, or -1
        int expected;
    };
    const std::vector<Case> cases{
        {"fresh install", -1, 1},
        {"level 1 completed", 1, 2},
        {"the last scene completed wraps to the first level", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped for each case, or the progress of the previous one would decide where this one
        // lands.
        prefs().DeleteAll();
        Restart();
        if (c.completedScene >= 0) {
            LoadLevel(c.completedScene);
            Find<LevelManager>().SaveCompletedLevel();
        }
        // Both stay at -1 on a fresh install, so the comparisons after the run also show that the
        // loader did not store a first value of its own.
        int number = prefs().GetInt("last_completed_level_number", -1);
        int last = prefs().GetInt("last_completed_level_index", -1);
        Restart();
        OpenLoader();
        EXPECT_GT(RunUntilLevel(12.0f), 0.0f);
        EXPECT_EQ(ActiveIndex(), c.expected);
        EXPECT_EQ(prefs().GetInt("last_completed_level_number", -1), number)
            << "the loader writes no progress";
        EXPECT_EQ(prefs().GetInt("last_completed_level_index", -1), last);
    }
}

// Equal bounds take the chance out of the wait: 1 idle second plus 6 makes 7.
TEST_F(LoaderTest, EqualBoundsOfSixSecondsRaiseTheEventAtSevenSeconds) {
    OpenLoader([](json& scene) {
        json& bar = OfType(scene, "Corvel.UI.LoadingBar");
        bar["minWaitingTime"] = 6;
        bar["maxWaitingTime"] = 6;
        WithId(scene, "loadingBarFill")["fillAmount"] = 0.3;
    });
    // Quarter-second frames keep the clock exact.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.3f) << "the scene data's fill shows during the first second";
        world().Tick(0.25f);
    }
    EXPECT_TRUE(bar_->isLoading());
    EXPECT_FLOAT_EQ(bar_->timeToFinish(), 7.0f);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.3f) << "filling begins after this frame's update";
    world().Tick(0.25f);
    // About 0.18, below the 0.3 from the scene data: the bar is set from the elapsed time and may
    // step back when filling starts.
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.25f / 7.0f);
    while (doneCount_ == 0 && world().clock().time < 8.0) world().Tick(0.25f);
    EXPECT_FLOAT_EQ(doneAt_, 7.0f);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.0f);
    EXPECT_FALSE(bar_->isLoading());

    // Without this rule a late progress report would pull the full bar back to a half and let it
    // finish, and raise its event, a second time.
    bar_->UpdateFill(0.5f);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.0f) << "a full bar ignores later progress";
    EXPECT_EQ(doneCount_, 1);
    EXPECT_GT(RunUntilLevel(8.0f, 0.25f), 0.0f);
    EXPECT_EQ(doneCount_, 1) << "raised once per filling";
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(LoaderTest, LoadProgressShowsWhileTheBarFillsAndFullLoadCompletesIt) {
    OpenLoader([](json& scene) {
        SwapLoaders(scene, json::array({{{"type", "Corvel.Managers.LevelManager"},
                                         {"id", "levelManager"},
                                         {"firstLevelSceneIndex", 1}},
                                        {{"type", "Corvel.SceneManagement.SceneLoader"},
                                         {"id", "sceneLoader"},
                                         {"mainMenu", "Loader"}},
                                        {{"type", "Corvel.SceneManagement.LevelLoadingScreen"},
                                         {"levelManager", "levelManager"},
                                         {"sceneLoader", "sceneLoader"},
                                         {"loadingBar", "loadingBar"},
                                         {"loadOnStart", true}}}));
        // Drops the listeners named in the scene data, so that filling the bar does not start a
        // load of its own; the one added by Watch() remains.
        OfType(scene, "Corvel.UI.LoadingBar")["onLoadingDone"] = json::array();
    });
    auto& screen = Find<LevelLoadingScreen>();
    auto& scripted = screen.gameObject().AddComponent<ScriptedSceneLoader>();
    // Swapped in before the first frame, because loadOnStart makes its request as soon as the
    // scene runs.
    screen.sceneLoader = &scripted;
    auto op = scripted.operation;

    // Long enough to pass the idle second, and well short of the earliest finish at 7 seconds.
    Run(1.5f);
    ASSERT_EQ(scripted.requested, std::vector<int>{1}) << "loads the resume level on start";
    ASSERT_TRUE(bar_->isLoading());
    // Time alone would show at least 1.5/11, about 0.14, by now; the operation's progress of 0
    // replaces it.
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.0f) << "the load's value is the one left on screen each frame";

    struct Step {
        float progress;
        float fill;
    };
    // The fill is the progress divided by 0.9: 0.45 gives 0.5, 0.18 gives 0.2 and 0.9 gives a full
    // bar. The second step is lower than the first, so the fill follows the load downwards as
    // well.
    for (Step s : {Step{0.45f, 0.5f}, Step{0.18f, 0.2f}, Step{0.9f, 1.0f}}) {
        op->progress = s.progress;
        Frame();
        EXPECT_NEAR(fill_->fillAmount(), s.fill, 1e-6f) << "progress " << s.progress;
    }
    EXPECT_EQ(doneCount_, 1) << "the loaded data completes the bar before its time";
    EXPECT_FALSE(bar_->isLoading());
    // 0.95/0.9 is above 1, yet the fill stays at 1 and the event is not raised again.
    op->progress = 0.95f;
    Run(0.5f);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.0f);
    EXPECT_EQ(doneCount_, 1);

    // A full bar does not end the routine; it keeps waiting until the operation reports that it is
    // done.
    EXPECT_GT(world().runningRoutineCount(), 0u);
    op->isDone = true;
    Frame();
    EXPECT_EQ(world().runningRoutineCount(), 0u) << "the routine ends once the level is active";
}

TEST_F(LoaderTest, LoadingOnStartSwitchesToTheResumeLevelAtOnce) {
    // The resume level is the one after the last completed, so index 1 leads to scene 2. The value
    // outlasts the Restart() in each case below.
    prefs().SetInt("last_completed_level_index", 1);
    struct Case {
        const char* name;
        json managers;
    };
    const json levelManager = {
        {"type", "Corvel.Managers.LevelManager"}, {"id", "levelManager"}, {"firstLevelSceneIndex", 1}};
    const std::vector<Case> cases{
        {"level loader", json::array({levelManager,
                                      {{"type", "Corvel.SceneManagement.LevelLoader"},
                                       {"levelManager", "levelManager"},
                                       {"loadingBar", "loadingBar"},
                                       {"loadOnStart", true}}})},
        {"level loading screen",
         json::array({levelManager,
                      {{"type", "Corvel.SceneManagement.SceneLoader"}, {"id", "sceneLoader"}},
                      {{"type", "Corvel.SceneManagement.LevelLoadingScreen"},
                       {"levelManager", "levelManager"},
                       {"sceneLoader", "sceneLoader"},
                       {"loadingBar", "loadingBar"},
                       {"loadOnStart", true}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        doneCount_ = 0;
        OpenLoader([&](json& scene) {
            SwapLoaders(scene, c.managers);
            OfType(scene, "Corvel.UI.LoadingBar")["onLoadingDone"] = json::array();
        });
        float landed = RunUntilLevel(1.0f);
        EXPECT_GT(landed, 0.0f);
        // Two frames are allowed, with half a frame on top for rounding.
        EXPECT_LE(landed, 2.5f * kFrame) << "read in the frame after the request, active at its end";
        EXPECT_EQ(ActiveIndex(), 2);
        EXPECT_EQ(doneCount_, 0) << "the bar was still idle";
    }
}

TEST_F(LoaderTest, SceneLoaderLoadsByNameAndTheMainMenu) {
    std::vector<std::string> errors;
    // Only errors are collected, so other log lines do not upset the counts below.
    engine::Log::SetSink([&](engine::Log::Level level, std::string_view line) {
        if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    // Loads are switched in at the end of a frame; the test stops before a level's first frame.
    OpenLoader();
    auto& loader = manager().GetActiveScene()->CreateObject("Scene Loader").AddComponent<SceneLoader>();
    loader.mainMenu = "Loader";
    loader.LoadScene("Level 9");
    Frame();
    ASSERT_EQ(errors.size(), 1u) << "an unknown name is an error";
    EXPECT_NE(errors[0].find("Level 9"), std::string::npos) << errors[0];
    EXPECT_EQ(ActiveIndex(), 0);

    // The index is 0 before and after the reload, so only the scene's address can tell the two
    // apart.
    engine::Scene* before = manager().GetActiveScene();
    loader.LoadMainMenu();
    Frame();
    EXPECT_NE(manager().GetActiveScene(), before) << "the main menu scene was loaded afresh";
    EXPECT_EQ(ActiveIndex(), 0);

    // The first loader went away with the scene it was created in, so the new scene needs another.
    auto& again = manager().GetActiveScene()->CreateObject("Scene Loader").AddComponent<SceneLoader>();
    again.LoadScene("Level 2");
    EXPECT_EQ(ActiveIndex(), 0) << "a load switches in at the end of the frame";
    Frame();
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LoaderTest, AResumeIndexOutsideTheBuildIsClampedAndTheLoaderLeaves) {
    // Set before the scene opens, since the resume level is worked out from it; -4 is brought up
    // to 1, the first level.
    prefs().SetInt("last_completed_level_index", -5);  // a damaged store: resume index -4
    OpenLoader();
    EXPECT_GT(RunUntilLevel(12.0f), 0.0f);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(LoaderTest, AFailedLoadEndsTheRoutineAndKeepsTheLoader) {
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::Log::Level level, std::string_view line) {
        if (level == engine::Log::Level::Error) errors.emplace_back(line);
    });
    engine::BuildList build = manager().buildList();  // the resume level's file has gone
    // Entry 1 is where a player without progress lands, so the load requested when the bar is full
    // fails to find its file.
    build.scenes[1].path = (std::filesystem::temp_directory_path() / "hayride-no-such-scene.json").string();
    manager().SetBuildList(build);
    OpenLoader();
    // By 12 seconds the bar has finished even with the longest wait, so the load was tried and the
    // loader still stayed.
    EXPECT_LT(RunUntilLevel(12.0f), 0.0f);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_EQ(doneCount_, 1);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(world().runningRoutineCount(), 0u) << "no routine spins on a load that can never finish";
}
