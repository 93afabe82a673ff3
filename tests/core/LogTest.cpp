/*
 * Checks that debug lines pass only while enabled, first through a capturing sink and then on the
 * default route to stderr. Sink and debug switch are global, so the capture puts both back when it
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Log = engine::Log;

namespace {

// Captures every line passed on, as "<level>: <message>", while it lives.
class Captured {
public:
    // The sink keeps a pointer to this object, which must therefore stay in place while installed.
    Captured()
        : previous_(Log::SetSink([this](Log::Level level, std::string_view m) {
              lines.push_back(std::string(Log::LevelName(level)) + ": " + std::string(m));
          })) {}
    ~Captured() {
        Log::SetSink(std::move(previous_));
        Log::SetDebugEnabled(false);
    }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

}  // namespace

TEST(Log, DebugLinesPassOnlyWhileEnabled) {
    Captured log;
    ASSERT_FALSE(Log::DebugEnabled()) << "off by default";
    Log::Debug("hidden");
    Log::Info("shown");
    Log::SetDebugEnabled(true);
    Log::Debug("detail");
    Log::SetDebugEnabled(false);
    Log::Debug("hidden again");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"info: shown", "debug: detail"}));
}

// No capture here: the lines must reach the default sink, which writes to stderr.
TEST(Log, DebugLinesStayOffTheTerminalByDefault) {
    testing::internal::CaptureStderr();
    Log::Debug("field remaining count: 12");
    Log::Warning("audio: no sound device; running silent");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] audio: no sound device; running silent\n");
}
