// The ambient behaviours in a small scene: the sea's scroll (still at speed 0, offsets wrapped),
// the oscillator's range and moveOnce, and a finished effect removing itself.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/MeshRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"
#include "game/ambient/EffectAutoDestruct.h"
#include "game/ambient/Oscillator.h"
#include "game/ambient/SeaAnimation.h"

namespace hayride {
namespace {

// Runs the behaviours in a scene of their own, with time moved on only by explicit ticks, so each
// check happens at a known moment.
class AmbientTest : public ::testing::Test {
protected:
    engine::GameObject& Make(const char* name) { return scene_.CreateObject(name); }
    void Run(float seconds, float step = 1.0f / 60.0f) {
        // Adding 0.5 rounds to the nearest tick count; plain truncation could lose a frame when
        // the division lands just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) world_.Tick(step);
    }

    engine::World world_{engine::StandardSystems()};
    engine::Scene& scene_ = world_.AddScene(std::make_unique<engine::Scene>("Ambient"));
};

TEST_F(AmbientTest, TheSeaStaysStillAtSpeedZeroAndItsOffsetsStayInTheUnitSquare) {
    engine::GameObject& still = Make("Still");
    auto& stillRenderer = still.AddComponent<engine::MeshRenderer>();
    // Speed divides the elapsed time (see 3600 / 7 below), so zero is a case of its own and must
    // leave the offset untouched.
    still.AddComponent<SeaAnimation>().speed = 0;
    engine::GameObject& sea = Make("Sea");
    auto& renderer = sea.AddComponent<engine::MeshRenderer>();
    auto& anim = sea.AddComponent<SeaAnimation>();
    anim.speed = 7;
    Run(3600, 0.25f);  // an hour of play
    EXPECT_EQ(stillRenderer.material().textureOffset, engine::Vector2(0, 0));
    const engine::Vector2 offset = renderer.material().textureOffset;
    EXPECT_GE(offset.x, 0.0f);
    EXPECT_LT(offset.x, 1.0f);
    EXPECT_GE(offset.y, 0.0f);
    EXPECT_LT(offset.y, 1.0f);
    // An hour is 514.28... widths: the fraction survives, mirrored on y.
    EXPECT_NEAR(offset.x, std::fmod(3600.0f / 7, 1.0f), 2e-3f);
    EXPECT_NEAR(offset.x + offset.y, 1.0f, 2e-3f);
}

TEST_F(AmbientTest, AnOscillatorStaysBetweenItsEndsAndMoveOnceStopsAtTheFarEnd) {
    engine::GameObject& bob = Make("Bob");
    auto& osc = bob.AddComponent<Oscillator>();
    osc.movementVector = {0, 2, 0};
    osc.positionPeriod = 1;
    // Both start beyond any height the object can reach, so the first tick replaces them.
    float low = 1e9f, high = -1e9f;
    // 120 ticks are 2 s, two periods, so both ends are passed.
    for (int i = 0; i < 120; ++i) {
        world_.Tick(1.0f / 60.0f);
        low = std::min(low, bob.transform().position().y);
        high = std::max(high, bob.transform().position().y);
    }
    EXPECT_NEAR(low, 0.0f, 0.01f);
    EXPECT_NEAR(high, 2.0f, 0.01f);

    engine::GameObject& once = Make("Once");
    auto& stop = once.AddComponent<Oscillator>();
    stop.moveOnce = true;  // a zero vector: the far end is the start
    world_.Tick(1.0f / 60.0f);
    EXPECT_FALSE(stop.enabled());
}

TEST_F(AmbientTest, AFinishedEffectRemovesItselfOrHidesWhenPooled) {
    engine::GameObject& burst = Make("Burst");
    auto& ps = burst.AddComponent<engine::ParticleSystem>();
    // Emission and the last particle's life add up to 0.5 s at most, well inside the 2 s run
    // below.
    ps.duration = 0.2f;
    ps.startLifetime = 0.3f;
    burst.AddComponent<EffectAutoDestruct>();
    engine::GameObject& pooled = Make("Pooled");
    pooled.AddComponent<engine::ParticleSystem>().duration = 0.2f;
    pooled.AddComponent<EffectAutoDestruct>().onlyHide = true;
    // The object is destroyed during the run, after which burst and ps dangle; the handle can
    // still be asked whether its target exists.
    engine::Handle<engine::GameObject> burstHandle(&burst);
    Run(2);
    EXPECT_FALSE(burstHandle);
    EXPECT_FALSE(pooled.activeSelf());
    // A pooled effect has to work more than once: after being shown and played again it stays
    // visible at 0.1 s, within its 0.2 s duration, and then hides a second time.
    pooled.SetActive(true);
    pooled.GetComponent<engine::ParticleSystem>()->Play();
    Run(0.1f);
    EXPECT_TRUE(pooled.activeSelf());
    Run(2);
    EXPECT_FALSE(pooled.activeSelf());
}

}  // namespace
}  // namespace hayride
