/*
 * Checks EaseValue as a plain function of normalised time, with no world or tween around it. All
 * listed curves must hit 0 and 1 exactly, a few are compared with values worked out by hand, and
 * the Back pair is sampled along its length to measure how far it leaves the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                              Ease::InOutBack, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce};

}  // namespace

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsOutside) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison, with no tolerance: tweens are expected to land on their targets
        // exactly, which a curve ending at 0.9999999 would spoil.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Continuous at the ends: no jump onto the exact end values.
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(TweenEaseTest, HandWorkedValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For example OutQuad at 0.2 is 1 - 0.8^2 = 0.36, and InBack at 0.5 is 0.25 * (1.35079 -
    // 1.70158), about -0.0877.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.2f, 0.36f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // InBack(t) = t^2 (2.70158 t - 1.70158); OutBack(t) = 1 - InBack(1 - t).
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(TweenEaseTest, BackCurvesOvershoot) {
    float outBackPeak = 0.0f;
    float inBackLow = 0.0f;
    // The extremes lie near t = 0.42 for InBack and 0.58 for OutBack, so steps of 0.01 come close
    // enough for the 2e-3 tolerance.
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        outBackPeak = std::max(outBackPeak, EaseValue(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, EaseValue(Ease::InBack, t));
    }
    // The 1.70158 constant gives a 10% overshoot.
    EXPECT_NEAR(outBackPeak, 1.1f, 2e-3f);
    EXPECT_NEAR(inBackLow, -0.1f, 2e-3f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "above the target near the end";
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "below the start early on";
}
