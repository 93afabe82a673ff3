// Animator parameters (damped floats, triggers, override controllers), the shape character's limbs,
// line points in world space, confetti bursts and a particle system's emission at any rate.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Confetti.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ShapeCharacter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

namespace {

using namespace engine;

// The target stays at 1 through both loops, so the value may only rise and may not pass 1. The
// hash is worked out once and used for both setting and reading.
TEST(Animator, DampedFloatApproachesWithoutOvershootAndReachesMostOfTheWayInTheDampTime) {
    Animator a;
    int h = Animator::StringToHash("forward");
    float previous = 0.0f;
    for (int i = 0; i < 30; ++i) {  // 0.5 s at 60 frames a second
        a.SetFloat(h, 1.0f, 0.5f, 1.0f / 60.0f);
        EXPECT_GE(a.GetFloat(h), previous);
        EXPECT_LE(a.GetFloat(h), 1.0f);
        previous = a.GetFloat(h);
    }
    // These 30 steps add up to exactly one damp time. The value must then be past half way but
    // still short of 0.9, so the damp time is a measure of pace and not the moment of arrival.
    EXPECT_GT(previous, 0.5f);
    EXPECT_LT(previous, 0.9f);
    // Another 600 steps are 10 s, twenty damp times, after which less than 0.001 may remain.
    for (int i = 0; i < 600; ++i) a.SetFloat(h, 1.0f, 0.5f, 1.0f / 60.0f);
    EXPECT_NEAR(a.GetFloat(h), 1.0f, 1e-3f);
    // Without damping the value is set at once, and a plain set stops the damped motion.
    a.SetFloat(h, 0.25f, 0.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.GetFloat(h), 0.25f);
}

TEST(Animator, TriggersAndOverrideControllers) {
    Animator a;
    int jump = Animator::StringToHash("jump");
    a.SetTrigger(jump);
    EXPECT_TRUE(a.GetTrigger(jump));
    a.ResetTrigger(jump);
    EXPECT_FALSE(a.GetTrigger(jump));
    // The count is of triggers set, so taking the trigger back does not lower it.
    EXPECT_EQ(a.TriggerCount(jump), 1);
    // A clip without an override goes by its own name. Once the override controller maps
    // "Locomotion" to "Run", the same question gives "Run".
    EXPECT_EQ(a.Clip("Locomotion"), "Locomotion");
    a.OverrideController(AnimatorOverrideController{"Runner", {{"Locomotion", "Run"}}});
    EXPECT_EQ(a.controller, "Runner");
    EXPECT_EQ(a.Clip("Locomotion"), "Run");
}

TEST(ShapeCharacter, LegsSwingOnlyWhileTheForwardParameterIsUp) {
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& body = scene.CreateObject("Character");
    scene.CreateObject("LegL", &body.transform());
    Animator& animator = body.AddComponent<Animator>();
    ShapeCharacter& character = body.AddComponent<ShapeCharacter>();
    // The largest swing is carried over from the first loop to the second. It must still be
    // exactly 0 after the first second, so the swing found later can come only from the time after
    // "forward" was raised.
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0f / 60.0f);
        widest = std::max(widest, std::fabs(character.legSwing()));
    }
    EXPECT_EQ(widest, 0.0f);
    animator.SetFloat("forward", 1.0f);
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0f / 60.0f);
        widest = std::max(widest, std::fabs(character.legSwing()));
    }
    EXPECT_GT(widest, 25.0f);
}

// The particles owed in a frame at any finite rate, even more than an int counts, fill the system up
// to maxParticles; a modest rate emits its share.
TEST(ParticleSystem, AnyRateEmitsWhatItOwesUpToMaxParticles) {
    struct Case {
        float rate;
        int after;  // particles after one frame of 0.1 s, the 10 of the start's burst included
    } cases[] = {{3e38f, 50}, {1e9f, 50}, {100.0f, 20}, {0.0f, 10}};
    for (const Case& c : cases) {
        World world{StandardSystems()};
        Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
        GameObject& go = scene.CreateObject("Sparks");
        go.SetActive(false);
        ParticleSystem& sparks = go.AddComponent<ParticleSystem>();
        sparks.emissionRate = c.rate;
        sparks.maxParticles = 50;
        sparks.startLifetime = 10.0f;
        go.SetActive(true);  // plays: the burst
        world.Tick(0.1f);
        EXPECT_EQ(sparks.particleCount(), c.after) << c.rate;
    }
}

TEST(LineRenderer, LocalPointsFollowTheObjectAndConfettiFallsAndEnds) {
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& go = scene.CreateObject("Beam");
    go.transform().setPosition({0, 1, 0});
    go.transform().setLocalScale({2, 2, 2});
    LineRenderer& line = go.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.SetPositions({{0, 0, 0}, {0, 0, 5}});
    // The object's scale of 2 turns the local length of 5 into 10, and the point at the local
    // origin lands on the object's position.
    EXPECT_FLOAT_EQ(line.WorldLength(), 10.0f);
    EXPECT_EQ(line.WorldPositions()[0], Vector3(0, 1, 0));
    line.SetPosition(7, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line.positionCount(), 2);

    GameObject& party = scene.CreateObject("Party");
    // The object is switched off before the component is added, so that switching it on is what
    // sets off the single burst.
    party.SetActive(false);
    Confetti& confetti = party.AddComponent<Confetti>();
    party.SetActive(true);
    ASSERT_EQ(confetti.bursts(), 1);
    EXPECT_EQ(static_cast<int>(confetti.flakes().size()), confetti.count);
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
    float highest = 0.0f;
    for (const ConfettiFlake& f : confetti.flakes()) highest = std::max(highest, f.position.y);
    EXPECT_GT(highest, 0.5f);  // thrown up
    // With the 30 ticks before, this makes 230 ticks, about 3.8 s, by which time the last flake
    // must be gone.
    for (int i = 0; i < 200; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(confetti.flakes().empty());
}

}  // namespace
