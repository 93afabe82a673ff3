// The systems of a world: all made when the world is built, so a callback inside a phase that uses a
// system for the first time cannot disturb the frame's walk over them; a missing one fails loudly.
// The render step knows whether its frame ends in a scene switch (the web build draws nothing then).

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RenderHook.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/world/StandardSystems.h"

using namespace engine;

namespace {

// Shrinks its object away on the first trigger contact, as a harvested crop does.
struct ShrinkOnEnter : Component {
    ENGINE_COMPONENT_TYPE(ShrinkOnEnter, Component);
    void OnTriggerEnter(Collider&) override { Tweens::Of(world()).Scale(transform(), 0.0f, 0.2f); }
};

// Moves its controller along +x every physics step.
struct Drive : Component {
    ENGINE_COMPONENT_TYPE(Drive, Component);
    void FixedUpdate() override { gameObject().GetComponent<CharacterController>()->Move({0.1f, 0, 0}); }
};

// Asks for a scene switch in the Update of the frames listed (counted from 1), with a factory that
// makes a scene or, where `empty`, nothing.
struct SwitchInUpdate : Component {
    std::vector<int> frames;
    bool empty = false;
    int frame = 0;
    void Update() override {
        ++frame;
        for (int f : frames)
            if (f == frame)
                world().LoadSceneAtEndOfFrame([this]() -> std::unique_ptr<Scene> {
                    return empty ? nullptr : std::make_unique<Scene>("next");
                });
    }
};

}  // namespace

TEST(WorldSystems, RenderStepSeesTheSwitchItsFrameEndsIn) {
    for (bool empty : {false, true}) {
        World world{StandardSystems()};
        Scene& scene = world.AddScene(std::make_unique<Scene>("first"));
        auto& asker = scene.CreateObject("asker").AddComponent<SwitchInUpdate>();
        asker.frames = {2};
        asker.empty = empty;
        std::vector<bool> pending;
        world.system<RenderHook>().draw = [&] { pending.push_back(world.sceneSwitchPending()); };
        for (int i = 0; i < 3; ++i) world.Tick(0.02f);
        EXPECT_EQ(pending, (std::vector<bool>{false, true, false}))
            << (empty ? "a factory of nothing" : "a scene");
        EXPECT_FALSE(world.sceneSwitchPending());
        EXPECT_EQ(world.activeScene()->name(), empty ? "first" : "next");
    }
}

TEST(WorldSystems, TriggerCallbackMakingTheFirstTweenDuringTheFixedStep) {
    // Before the systems were declared up front, the tween system was appended here, while the fixed
    // step walked the list: a use-after-free once the list had no spare capacity.
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("field"));
    GameObject& crop = scene.CreateObject("crop");
    crop.transform().setPosition({1, 1, 0});
    auto& box = crop.AddComponent<BoxCollider>();
    box.isTrigger = true;
    crop.AddComponent<ShrinkOnEnter>();
    GameObject& harvester = scene.CreateObject("harvester");
    harvester.AddComponent<CharacterController>().center = {0, 1, 0};
    harvester.AddComponent<Drive>();

    for (int i = 0; i < 30; ++i) world.Tick(world.clock().fixedDeltaTime);
    EXPECT_NEAR(crop.transform().localScale().x, 0.0f, 1e-4f);
}

TEST(WorldSystems, LookUpOnlyAndFailLoudlyWhenMissing) {
    World bare;
    EXPECT_EQ(bare.findSystem<Tweens>(), nullptr);
    try {
        bare.system<Tweens>();
        FAIL() << "a missing system was made on demand";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("engine::Tweens"), std::string::npos) << e.what();
    }
    EXPECT_EQ(bare.findSystem<Tweens>(), nullptr);

    World world{StandardSystems()};
    EXPECT_EQ(&world.system<Tweens>(), &Tweens::Of(world));
    EXPECT_THROW(World(SystemList{}.Add<Tweens>({}).Add<Tweens>({})), std::logic_error);
}
