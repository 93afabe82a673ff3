#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/common/AssetRoot.h"
#include "apps/common/GameHost.h"
#include "apps/common/GameState.h"
#include "apps/common/ScriptPlayer.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/StandardSystems.h"

namespace {

using hayride::app::FindAssetRoot;
using hayride::app::GameHost;
using hayride::app::ScriptPlayer;

// A script that does not parse is recorded as a failure, and an empty one is returned so that the
// calling test can go on without reading an empty optional.
hayride::sim::TouchScript Script(const std::string& text) {
    std::string error;
    auto parsed = hayride::sim::TouchScript::Parse(text, error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(hayride::sim::TouchScript{});
}

class TempData {
public:
    TempData() {
        // mkdtemp replaces the six X's in the string itself, so it needs a writable buffer. If it
        // fails, path_ is empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "hayride-host-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempData() {
        // With an error code given, a failed removal is ignored instead of being thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

// Every pointer keeps its own last position, whatever its id, and positions are scaled.
TEST(ScriptPlayer, EachPointerLiftsWhereItLastWasAndDueCommandsOnly) {
    engine::World world{engine::StandardSystems()};
    ScriptPlayer player(
        Script("screen 540 1920\n0 down 10 20 0\n0 down 30 40 8\n0 move 50 60 8\n0 up 0\n0 up 8\n1 up 3\n"),
        1080, 1920);
    player.Apply(world);
    auto events = world.system<engine::EventSystem>().input().TakeAll();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3].phase, engine::PointerPhase::Up);
    EXPECT_EQ(events[3].pointerId, 0);
    EXPECT_FLOAT_EQ(events[3].position.x, 20);
    EXPECT_FLOAT_EQ(events[3].position.y, 20);
    EXPECT_EQ(events[4].pointerId, 8);
    EXPECT_FLOAT_EQ(events[4].position.x, 100);
    EXPECT_FLOAT_EQ(events[4].position.y, 60);
    EXPECT_FALSE(player.finished());  // the command at 1 s waits for its frame
}

// Positions are scaled from the script's screen (1080 x 1920 unless it names one) to the surface,
// and on a surface of the script's own size are the very floats written.
TEST(ScriptPlayer, ScalesFromTheScriptsScreenAndKeepsItsOwnSizeExact) {
    struct Case {
        const char* script;
        int width, height;
        float x, y;
        bool exact;  // the very float written, not merely close to it
    } cases[] = {
        {"0 down 186.222748 357.227722", 390, 844, 67.2471034f, 157.031353f, false},
        {"screen 390 844\n0 down 186.222748 357.227722", 390, 844, 186.222748f, 357.227722f, true},
        {"screen 390 844\n0 down 195 422", 1080, 1920, 540, 960, false},
        {"screen 1 3\n0 down 0.1 0.2", 1, 3, 0.1f, 0.2f, true},
    };
    for (const Case& c : cases) {
        engine::World world{engine::StandardSystems()};
        ScriptPlayer player(Script(c.script), c.width, c.height);
        player.Apply(world);
        auto events = world.system<engine::EventSystem>().input().TakeAll();
        ASSERT_EQ(events.size(), 1u) << c.script;
        const engine::Vector2 at = events[0].position;
        if (c.exact) {
            EXPECT_EQ(at.x, c.x) << c.script;
            EXPECT_EQ(at.y, c.y) << c.script;
        } else {
            EXPECT_FLOAT_EQ(at.x, c.x) << c.script;
            EXPECT_FLOAT_EQ(at.y, c.y) << c.script;
        }
    }
}

// The host plays a level from a script, reports its state, saves when hidden, and a second host on
// the same data folder starts where the first left off.
TEST(GameHost, DrivesALevelSavesWhenHiddenAndResumes) {
    TempData data;
    hayride::app::HostOptions options{FindAssetRoot().assets, data.path(), "1", "", {}, {}, {}, {}, {}};
    nlohmann::json left;
    {
        GameHost host;
        std::string error;
        ASSERT_EQ(host.Start(options, error), 0) << error;
        host.SetScript(ScriptPlayer(Script("0.1 down 540 500\n0.2 move 900 500\n")));
        for (int f = 0; f < 120; ++f) host.Frame(1.0f / 60);
        left = hayride::app::GameState(host.world());
        EXPECT_EQ(left["scene"], 1);
        EXPECT_EQ(left["running"], true);
        EXPECT_TRUE(left.contains("currency"));
        EXPECT_GT(left["joystick"][0].get<float>(), 0.5f);
        host.VisibilityChanged(false);
    }
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/save.sav"));
    GameHost again;
    std::string error;
    ASSERT_EQ(again.Start(options, error), 0) << error;
    again.Frame(1.0f / 60);
    nlohmann::json resumed = hayride::app::GameState(again.world());
    EXPECT_NEAR(resumed["vehicle"]["position"][0].get<float>(), left["vehicle"]["position"][0].get<float>(),
                0.2f);
    EXPECT_EQ(resumed["currency"], left["currency"]);
}

// The prepare hook (the renderer reading a scene at its load) hears the scene loaded already when it
// is set, and a level switched in at the end of a frame before that level's first frame runs.
TEST(GameHost, PreparesEachSceneBeforeItsFirstFrame) {
    TempData data;
    hayride::app::HostOptions options{FindAssetRoot().assets, data.path(), "1", "", {}, {}, {}, {}, {}};
    GameHost host;
    std::string error;
    ASSERT_EQ(host.Start(options, error), 0) << error;
    struct Call {
        int scene;
        uint64_t frame;
    };
    std::vector<Call> calls;
    host.SetPrepare([&](engine::World& w) {
        calls.push_back({w.activeScene()->buildIndex(), w.clock().frameCount});
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].scene, 1);
    host.Frame(1.0f / 60);
    EXPECT_EQ(calls.size(), 1u) << "a frame alone prepares nothing";
    host.world().system<engine::SceneManager>().LoadScene(2);
    host.Frame(1.0f / 60);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].scene, 2);
    EXPECT_EQ(calls[1].frame, host.world().clock().frameCount) << "within the frame that switched";
}

TEST(GameHost, ABadRequestIsStatusTwoWithAReason) {
    TempData data;
    struct Case {
        hayride::app::HostOptions options;
        const char* message;
    } cases[] = {
        {{FindAssetRoot().assets, data.path(), "99", "", {}, {}, {}, {}, {}}, "no scene '99' in the build"},
        {{FindAssetRoot().assets, data.path(), "nowhere", "", {}, {}, {}, {}, {}},
         "no scene 'nowhere' in the build"},
        {{data.path(), data.path(), "", "", {}, {}, {}, {}, {}}, "build.json"},
    };
    for (const Case& c : cases) {
        GameHost host;
        std::string error;
        EXPECT_EQ(host.Start(c.options, error), 2) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Two hosts on one data folder would race each other's writes: the second is refused while the first
// lives, and the folder is free again once it has gone.
TEST(GameHost, ASecondHostOnTheSameDataFolderIsRefused) {
    TempData data;
    const hayride::app::HostOptions options{FindAssetRoot().assets, data.path(), "1", "", {}, {}, {}, {}, {}};
    std::string error;
    {
        GameHost first;
        ASSERT_EQ(first.Start(options, error), 0) << error;
        GameHost second;
        EXPECT_EQ(second.Start(options, error), 2);
        EXPECT_EQ(error, "another hayride is using the data folder " + data.path());
    }
    GameHost again;
    EXPECT_EQ(again.Start(options, error), 0) << error;
}
