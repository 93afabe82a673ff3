// The systems of a world: a callback inside one phase that reaches a system for the first time
// must not disturb the walk over the systems.

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {

// Shrinks its object away on the first trigger contact, as a harvested crop does.
struct ShrinkOnEnter : Component {
    void OnTriggerEnter(Collider&) override { Tweens::Of(world()).Scale(transform(), 0.0f, 0.2f); }
};

// Moves its controller along +x every physics step.
struct Drive : Component {
    void FixedUpdate() override {
        gameObject().GetComponent<CharacterController>()->Move({0.1f, 0, 0});
    }
};

}  // namespace

TEST(WorldSystems, TriggerCallbackMakingTheFirstTweenDuringTheFixedStep) {
    World world;
    world.system<PhysicsWorld>();
    world.system<EventSystem>();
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
