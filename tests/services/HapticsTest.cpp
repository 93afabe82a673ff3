/*
 * Checks that an impact goes to the back end of the world it is played in, stamped with that
 * world's clock, and that the logging back end turns each impact into one line of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/services/LoggingHaptics.h"
#include "engine/services/RecordingHaptics.h"

using namespace engine;

namespace {

TEST(Haptics, EachWorldPlaysThroughItsOwnBackEndWithItsOwnClock) {
    World none;
    Haptics::Play(none, HapticImpact::Light);  // a world given no back end has no haptics

    World first, second;
    auto a = std::make_shared<RecordingHaptics>(), b = std::make_shared<RecordingHaptics>();
    first.services().haptics = a;
    second.services().haptics = b;
    std::vector<HapticImpact> heard;
    a->onImpact.Subscribe([&](const HapticRecord& r) { heard.push_back(r.impact); });

    Haptics::Play(first, HapticImpact::Light);
    first.Tick(0.25f);
    // Steps of 0.25 s and 0.5 s drive the two clocks apart, so a time taken from the wrong world
    // would fail the checks below.
    second.Tick(0.5f);
    Haptics::Play(first, HapticImpact::Medium);
    Haptics::Play(second, HapticImpact::Heavy);

    ASSERT_EQ(a->impacts().size(), 2u);
    EXPECT_EQ(a->impacts()[0].impact, HapticImpact::Light);
    EXPECT_DOUBLE_EQ(a->impacts()[0].time, 0.0);
    EXPECT_DOUBLE_EQ(a->impacts()[1].time, first.clock().time);
    EXPECT_EQ(heard, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium}));
    ASSERT_EQ(b->impacts().size(), 1u);
    EXPECT_EQ(b->impacts()[0].impact, HapticImpact::Heavy);
    EXPECT_DOUBLE_EQ(b->impacts()[0].time, second.clock().time);
}

TEST(Haptics, LoggingBackEndWritesOneLinePerImpact) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](Log::Level, std::string_view m) { lines.emplace_back(m); });
    LoggingHaptics log;
    log.Impact(HapticImpact::Light, 0.0);
    log.Impact(HapticImpact::Heavy, 1.5);
    // The sink writes into a local vector, so the previous one has to be back before the test
    // returns.
    Log::SetSink(std::move(previous));
    EXPECT_EQ(lines, (std::vector<std::string>{"haptics: light impact at 0.000 s",
                                               "haptics: heavy impact at 1.500 s"}));
}

}  // namespace
