/*
 * Checks two haptics back ends by calling the strength methods and looking at what comes out. The
 * recording one is installed as the current back end and notes strength and world time, while the
 * logging one is called directly and its text is caught by a replacement log sink. The current
 * back end and the sink are reached through static calls and outlive a test, so whatever a test
 * replaces it keeps and puts back at its end.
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

TEST(Haptics, CurrentBackEndRecordsEveryStrengthWithGameTime) {
    EXPECT_STREQ(Haptics::Current().name(), "none");
    Haptics::Current().Light();  // the default back end takes it silently

    auto owned = std::make_unique<RecordingHaptics>();
    // Taken before the move below hands ownership to Haptics; the reference then stays usable for
    // as long as the recorder is installed.
    RecordingHaptics& recorder = *owned;
    std::unique_ptr<Haptics> previous = Haptics::SetCurrent(std::move(owned));
    std::vector<HapticImpact> heard;
    recorder.onImpact.Subscribe([&](const HapticRecord& r) { heard.push_back(r.impact); });

    Haptics::Current().Light();  // no world: time 0
    World world;
    world.Tick(0.25f);
    Haptics::Current().Medium();
    Haptics::Current().Heavy();

    ASSERT_EQ(recorder.impacts().size(), 3u);
    EXPECT_EQ(recorder.impacts()[0].impact, HapticImpact::Light);
    EXPECT_DOUBLE_EQ(recorder.impacts()[0].time, 0.0);
    EXPECT_DOUBLE_EQ(recorder.impacts()[1].time, world.clock().time);
    EXPECT_GT(recorder.impacts()[1].time, 0.0);
    EXPECT_EQ(heard,
              (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy}));

    // The returned owner of the recorder is discarded here, so neither `recorder` nor its
    // subscription may be used from here on.
    Haptics::SetCurrent(std::move(previous));
    EXPECT_STREQ(Haptics::Current().name(), "none");
    // Null is accepted and leads to the silent back end, so Current() can still be called.
    Haptics::SetCurrent(nullptr);
    EXPECT_STREQ(Haptics::Current().name(), "none");
}

TEST(Haptics, LoggingBackEndWritesOneLinePerImpact) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](Log::Level, std::string_view m) { lines.emplace_back(m); });
    LoggingHaptics log;
    log.Light();
    log.Heavy();
    // The sink captures `lines` by reference and has to be gone before that vector is destroyed.
    Log::SetSink(std::move(previous));
    EXPECT_EQ(lines, (std::vector<std::string>{"haptics: light impact at 0.000 s",
                                               "haptics: heavy impact at 0.000 s"}));
}

}  // namespace
