// SceneManager::timeSinceLevelLoad counts game time from the frame in which the last scene became active.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/SceneManager.h"
#include "engine/world/StandardSystems.h"

using namespace engine;

TEST(LevelLoadTimeTest, RestartsWhenEachSceneBecomesActive) {
    World world{StandardSystems()};
    auto& manager = world.system<SceneManager>();
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.25f) << "before any scene: since the manager was made";

    // Adding a scene directly makes it active at once, so the clock is back at 0 without a tick.
    world.AddScene(std::make_unique<Scene>("first"));
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.0f);
    world.Tick(0.25f);
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.5f);

    // The frame that makes the switch still belongs to the old scene, so its 0.25 s is not counted
    // for the new one.
    world.LoadSceneAtEndOfFrame([] { return std::make_unique<Scene>("second"); });
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.0f) << "switched in at the end of that frame";
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.25f);

    // The 0.25 s from before and the 0.25 s of this frame add up to 0.5, which a restarted clock
    // could not show.
    world.LoadSceneAtEndOfFrame([]() -> std::unique_ptr<Scene> { return nullptr; });
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(manager.timeSinceLevelLoad(), 0.5f)
        << "a load that produced nothing keeps the scene and its clock";
}
