/*
 * Runs tweens through a live world frame by frame and checks the values they write, when they
 * complete and what their handles report. Tests start tweens through the fixture's shared tweens
 * object and advance time with Frame or Frames, so values move only when a test ticks the world.
 * Expected values in mid-flight are worked out from the ease curve at the elapsed share of the
 * duration; many tests choose a linear ease so that this share is the progress itself. Landing on
 * a target is mostly checked with exact equality, values on the way with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "tests/tween/TweenFixture.h"

using namespace engine;
using engine::testing::TweenFixture;

namespace {

class TweenTest : public TweenFixture {};

// Starts a tween on its first Update and notes the game time when it starts and when it completes.
struct StartsOnUpdate : Component {
    ENGINE_COMPONENT_TYPE(StartsOnUpdate, Component);
    float duration = 0.5f;
    // Minus one stands for "has not happened yet". Update uses startedAt as its run-once guard,
    // and the test asserts that both times have left it.
    double startedAt = -1.0;
    double completedAt = -1.0;
    void Update() override {
        if (startedAt >= 0.0) return;
        startedAt = world().clock().time;
        // The callback keeps a bare this, so the component must still exist when the tween
        // completes.
        Tweens::Of(world()).Move(transform(), {1, 2, 3}, duration).OnComplete([this] {
            completedAt = world().clock().time;
        });
    }
};

}  // namespace

TEST_F(TweenTest, ReachesItsTargetExactlyWhenItsDurationHasPassed) {
    // Float frame lengths rarely add up to the duration exactly: 25 x 0.02f falls short of 0.5.
    struct Case {
        float dt;
        int frames;
    };
    // 0.3 x 2 = 0.6 overshoots the 0.5 s, so the last frame of that case must stop at the target
    // and not run past it.
    for (Case c : {Case{0.1f, 5}, Case{0.02f, 25}, Case{1.0f / 60.0f, 30}, Case{0.3f, 2}}) {
        SCOPED_TRACE(c.dt);
        Transform& t = MakeObject("mover", {1, 1, 1});
        const Vector3 target{4.5f, -2.25f, 0.1f};
        int completions = 0;
        Tween tween = tweens.Move(t, target, 0.5f).OnComplete([&] { ++completions; });
        // Stops one frame short of the end, where the tween must still be running and must not
        // have reported completion.
        Frames(c.frames - 1, c.dt);
        EXPECT_NE(t.position(), target);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        Frame(c.dt);
        EXPECT_EQ(t.position(), target) << "exactly, not nearly";
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        // Further frames after the end must not fire the callback a second time.
        Frames(3, c.dt);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform& t = MakeObject("mover");
    tweens.Move(t, {10, 0, 0}, 0.5f);
    Frame(0.1f);  // t = 0.2: 1 - 0.8^2 = 0.36
    EXPECT_NEAR(t.position().x, 3.6f, 1e-5f);
    // 0.1 + 0.15 = 0.25 s of 0.5 s, so the ease gives 1 - 0.5^2 = 0.75 of the way to 10.
    Frame(0.15f);  // t = 0.5
    EXPECT_NEAR(t.position().x, 7.5f, 1e-5f);
}

TEST_F(TweenTest, TweenStartedInUpdateEndsItsDurationLaterInGameTime) {
    auto& starter = MakeObject("starter").gameObject().AddComponent<StartsOnUpdate>();
    // 40 x 0.02 = 0.8 s leaves room for the 0.5 s move wherever in the first frames it starts.
    Frames(40, 0.02f);
    ASSERT_GE(starter.startedAt, 0.0);
    ASSERT_GE(starter.completedAt, 0.0);
    // Counting the starting frame's own 0.02 s towards the duration would give 0.48 here.
    EXPECT_NEAR(starter.completedAt - starter.startedAt, 0.5, 1e-6);
    EXPECT_EQ(starter.transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstStepAfterTheDelay) {
    Transform& t = MakeObject("mover");
    tweens.MoveX(t, 10.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    t.setPosition({2, 0, 0});
    // Steps of 0.125 are exact in binary, so the second one uses up the 0.25 s delay with nothing
    // left over and x still reads 4.
    Frame(0.125f);
    t.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Frame(0.125f);
    EXPECT_FLOAT_EQ(t.position().x, 4.0f);
    Frame(0.25f);
    // Half of the duration from 4 to 10 is 4 + 6 x 0.5 = 7. A start value read at creation would
    // give 5, one read after the first setPosition 6.
    EXPECT_FLOAT_EQ(t.position().x, 7.0f);
}

TEST_F(TweenTest, PropertiesOfEveryKindEndOnTheirTargets) {
    Transform& parent = MakeObject("parent", {10, 0, 0});
    Transform& child = scene.CreateObject("child", &parent).transform();
    RectTransform& rect = MakeRect("rect", {5, 6});
    Text& text = MakeText();
    // Made before the parent's own tweens, so the parent still moves after the child's world
    // position is written. That is why the child is not compared with (1, 2, 3) at the end.
    tweens.Move(child, {1, 2, 3}, 0.2f);  // world position under a moved parent
    tweens.LocalMove(parent, {0, 1, 0}, 0.2f);
    tweens.Scale(parent, 2.0f, 0.2f);
    tweens.Anchor(rect, {50, 60}, 0.2f);
    tweens.Fade(text, 0.25f, 0.2f);
    Frames(2, 0.1f);
    EXPECT_EQ(parent.localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(parent.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{50, 60}));
    EXPECT_EQ(text.color.a, 0.25f);
    EXPECT_EQ(text.color.r, 1.0f) << "a fade leaves the tint";
    // The world position was written while the parent moved and scaled; it keeps the local pose it got.
    EXPECT_NEAR(Vector3::Distance(child.position(), parent.TransformPoint(child.localPosition())), 0.0f,
                1e-5f);
}

TEST_F(TweenTest, AxisTweensMoveOneAxisAndLeaveTheOthersToOtherCode) {
    Transform& t = MakeObject("marker", {1, 2, 3});
    RectTransform& rect = MakeRect("panel", {7, -100});
    tweens.MoveY(t, 0.0f, 0.4f).SetEase(Ease::Linear);
    tweens.AnchorY(rect, 0.0f, 0.4f).SetEase(Ease::Linear);
    Frame(0.2f);
    // Writes x and z in mid-tween and hands y back unchanged. A tween that kept the whole starting
    // vector would put 1 and 3 back on its next step.
    t.setPosition({5, t.position().y, 9});
    rect.setAnchoredPosition({8, rect.anchoredPosition().y});
    Frame(0.1f);
    EXPECT_FLOAT_EQ(t.position().x, 5.0f);
    // 0.3 s of 0.4 s leaves a quarter of the way: 2 x 0.25 = 0.5 here, and -100 x 0.25 = -25 for
    // the panel.
    EXPECT_FLOAT_EQ(t.position().y, 0.5f);
    EXPECT_FLOAT_EQ(t.position().z, 9.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 8.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -25.0f);
}

TEST_F(TweenTest, RotationGoesTheShortestWayOnEachAxis) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 halfway;
    };
    // The change on each axis is wrapped to at most half a turn: 350 to 10 is +20, 100 to 270 is
    // +170 with 185 halfway, and 270 to -90 is no turn at all.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},          // through 0, not back through 180
        {{0, 10, 0}, {0, -10, 0}, {0, 0, 0}},          // a negative target
        {{0, 100, 0}, {0, 270, 0}, {0, 185, 0}},       // up, not down through 0
        {{20, 270, 0}, {-20, -90, 30}, {0, 270, 15}},  // yaw already there, tilt through 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.y << " -> " << c.to.y);
        Transform& item = MakeObject("item");
        item.setEulerAngles(c.from);
        tweens.Rotate(item, c.to, 0.5f).SetEase(Ease::Linear);
        // The largest angle from the start seen over the ten steps. Turning from 350 to 10 the
        // long way would go far beyond the 20 degrees between the two.
        float worst = 0.0f;
        for (int i = 1; i <= 10; ++i) {
            Frame(0.05f);
            // Never farther from the start than the shortest arc allows.
            worst = std::max(worst, Quaternion::Angle(item.rotation(), Quaternion::Euler(c.from)));
            if (i == 5) {
                EXPECT_LT(Quaternion::Angle(item.rotation(), Quaternion::Euler(c.halfway)), 0.01f);
            }
        }
        EXPECT_LT(Quaternion::Angle(item.rotation(), Quaternion::Euler(c.to)), 1e-3f);
        EXPECT_LE(worst, Quaternion::Angle(Quaternion::Euler(c.from), Quaternion::Euler(c.to)) + 0.01f);
    }
}

TEST_F(TweenTest, YoyoLoopsRunBackAndForthForever) {
    // The tutorial marker's bob: 0.25 lower over 0.5 s, InOutQuad, endless yoyo.
    Transform& marker = MakeObject("marker", {0, 1, 0});
    int completions = 0;
    Tween bob = tweens.MoveY(marker, 0.75f, 0.5f)
                    .SetEase(Ease::InOutQuad)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnComplete([&] { ++completions; });
    // Four steps of 0.125 s make one loop. A quarter of the way in, InOutQuad gives 2 x 0.25^2 =
    // 0.125, so y = 1 - 0.25 x 0.125 = 0.96875. The last four values mirror the way back up.
    const float expected[] = {0.96875f, 0.875f, 0.78125f, 0.75f, 0.78125f, 0.875f, 0.96875f, 1.0f};
    for (int cycle = 0; cycle < 3; ++cycle)
        for (float y : expected) {
            Frame(0.125f);
            EXPECT_NEAR(marker.position().y, y, 1e-5f) << "cycle " << cycle;
        }
    EXPECT_TRUE(bob.IsPlaying());
    EXPECT_EQ(completions, 0);
    // Six whole loops have passed and the marker is back at the top; the seventh loop runs
    // downwards, so its end is 0.75 and not 1.
    bob.Kill(true);  // an endless tween completes at the end of the loop it is in
    EXPECT_EQ(marker.position().y, 0.75f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CountedLoopsRestartOrReturnAndCompleteOnce) {
    struct Case {
        LoopType type;
        float afterFirstStepOfSecondLoop;
        float end;
    };
    // One step is a quarter of a loop: a restart shows 0 + 2.5, a yoyo 10 - 2.5 = 7.5. After two
    // loops the restart ends at 10 and the yoyo back at 0.
    for (Case c : {Case{LoopType::Restart, 2.5f, 10.0f}, Case{LoopType::Yoyo, 7.5f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform& t = MakeObject("looper");
        int completions = 0;
        tweens.MoveX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
            ++completions;
        });
        Frames(4, 0.125f);
        // On the exact boundary a restarting tween still shows its end value, not the start of the
        // next loop.
        EXPECT_EQ(t.position().x, 10.0f);
        Frame(0.125f);
        EXPECT_FLOAT_EQ(t.position().x, c.afterFirstStepOfSecondLoop);
        Frames(2, 0.125f);
        EXPECT_EQ(completions, 0);
        Frame(0.125f);
        EXPECT_EQ(t.position().x, c.end);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, WholeNumberCountsUpRoundedAndEndsOnItsTarget) {
    // The currency label: a whole number from 0 to 137 over 0.5 s, default ease.
    std::vector<int> shown;
    tweens.Value(0, 137, 0.5f, [&](int v) { shown.push_back(v); });
    const float dt = 1.0f / 60.0f;
    Frames(40, dt);
    // 0.5 s at 60 frames per second is 30 frames; the ten extra frames must not call the setter.
    ASSERT_EQ(shown.size(), 30u) << "one update per frame until it ends";
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        // Frame 1 is at t = 1/30: 1 - (29/30)^2 is about 0.0656, times 137 is 8.98, shown as 9.
        float t = std::min(float(i + 1) * dt / 0.5f, 1.0f);
        EXPECT_EQ(shown[i], std::lround(137.0f * EaseValue(Ease::OutQuad, t))) << "frame " << i + 1;
        EXPECT_LE(shown[i], shown[i + 1]);
    }
    EXPECT_EQ(shown.back(), 137);
}

TEST_F(TweenTest, WholeNumbersBeyondFloatPrecisionStayExact) {
    int last = 0;
    // Near 100,000,000 a float holds only multiples of 8, so none of these three numbers would
    // survive interpolation in float.
    tweens.Value(100'000'001, 100'000'003, 0.2f, [&](int v) { last = v; }).SetEase(Ease::Linear);
    Frame(0.1f);
    EXPECT_EQ(last, 100'000'002);
    Frame(0.1f);
    EXPECT_EQ(last, 100'000'003);
}

TEST_F(TweenTest, GetterIsReadWhenTheTweenStarts) {
    float value = 1.0f;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.5f).SetEase(Ease::Linear);
    value = 2.0f;  // changed after creation, before the first step
    Frame(0.25f);
    // Halfway from 2 to 3. Reading the getter at creation would start from 1 and give 2.
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frame(0.25f);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, ZeroDurationAppliesOnTheNextFrame) {
    Text& text = MakeText();
    text.color.a = 0.25f;
    bool completed = false;
    tweens.Fade(text, 1.0f, 0.0f).OnComplete([&] { completed = true; });
    // Creating the tween writes nothing, even with no duration; the value waits for the next tick,
    // so OnComplete can still be chained.
    EXPECT_EQ(text.color.a, 0.25f);
    Frame(0.01f);
    EXPECT_EQ(text.color.a, 1.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    Transform& t = MakeObject("mover");
    Tween tween = tweens.MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frame(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // 1.25 s pass while paused, far more than the 0.25 s the tween has left.
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);
    tween.Play();
    Frame(0.25f);
    EXPECT_EQ(t.position().x, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, NewerTweenOfTheSameValueWinsEvenInAReusedSlot) {
    // Two tweens on one value both run; the one made last writes last, whatever slot it got.
    Transform& t = MakeObject("contested");
    Tween first = tweens.MoveX(t, 100.0f, 1.0f);
    tweens.MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    first.Kill();  // frees the older slot for the next tween
    // Run in slot order, this tween could write -2.5 first, and the second, starting from there,
    // would leave -2.5 + 12.5 x 0.25 = 0.625.
    tweens.MoveX(t, -10.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.25f);
    // The older writes 2.5; the newer starts from there and writes 2.5 + (-10 - 2.5) * 0.25.
    EXPECT_FLOAT_EQ(t.position().x, -0.625f);
}
