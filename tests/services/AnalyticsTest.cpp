/*
 * Sends analytics events and checks the two places they end up: a JSON-lines log in the world's
 * data folder, and the listeners subscribed to the Analytics object. The fixture gives each test
 * its own temporary folder and a pinned wall clock, so whole lines can be compared exactly while
 * game time moves only through World::Tick. The log tests read the file back from disk; the
 * listener tests collect events in memory. The last test needs no world and checks the UTC time
 * text alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"

using namespace engine;

namespace {

// Each line is parsed on its own, so a blank or half-written one throws and fails the test. A
// missing file gives an empty vector, because getline fails at once on a stream that did not open.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A world over a fresh data folder, with a fixed wall clock.
class AnalyticsTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so it needs a mutable buffer, and the pattern
    // then holds the real folder name.
    AnalyticsTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hayride-analytics-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        world.services().dataFolder = folder_;
        // 1740821400250 ms after the epoch is 2025-03-01T09:30:00.250Z, the wallTime the tests
        // expect.
        options.wallClock = [] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1740821400250));
        };
    }
    ~AnalyticsTest() override {
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor,
        // which would end the whole test program.
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    World world;
    AnalyticsOptions options;

private:
    std::string folder_;
};

TEST_F(AnalyticsTest, ProgressionEventsAreJsonLinesInTheDataFolder) {
    Analytics analytics({}, &world);
    // Initialize brings in the fixed clock and sends the setup event itself. It runs before the
    // first tick, which is why that line has gameTime 0.0.
    analytics.Initialize(options);
    world.Tick(0.25f);
    analytics.MissionStarted(1, {{"StartGame", "PlayScene"}});
    world.Tick(0.25f);
    analytics.MissionComplete({{"LevelComplete", "4"}});

    std::vector<nlohmann::json> lines = ReadLines(file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "setup", "fields": {}, "gameTime": 0.0,
                                                  "wallTime": "2025-03-01T09:30:00.250Z"})"));
    EXPECT_EQ(lines[1]["event"], "mission_started");
    EXPECT_EQ(lines[1]["fields"],
              nlohmann::json::parse(R"({"missionNumber": 1, "parameters": {"StartGame": "PlayScene"}})"));
    EXPECT_DOUBLE_EQ(lines[1]["gameTime"].get<double>(), 0.25);
    EXPECT_EQ(lines[2]["event"], "mission_complete");
    EXPECT_EQ(lines[2]["fields"], nlohmann::json::parse(R"({"parameters": {"LevelComplete": "4"}})"));
    EXPECT_DOUBLE_EQ(lines[2]["gameTime"].get<double>(), 0.5);

    // A later run appends to the same log.
    Analytics again(options, &world);
    // This object is never initialized, so it adds no setup line: three lines plus this one make
    // four.
    again.MissionStarted(1);
    lines = ReadLines(file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    // Parameters left out are written as an empty object, not as null.
    EXPECT_EQ(lines[3]["fields"]["parameters"], nlohmann::json::object());
}

TEST_F(AnalyticsTest, ListenersHearEveryEventInSubscriptionOrder) {
    Analytics analytics(options, &world);
    std::vector<std::string> heard;
    // Declared ahead of the lambda, which reads it by reference; it gets its value when
    // AddListener returns, before any event is sent.
    SubscriptionId first = 0;
    first = analytics.AddListener([&](const AnalyticsEvent& e) {
        heard.push_back("first:" + e.name);
        // The listener leaves in the middle of a delivery. The third listener must still hear this
        // event, and only mission_complete goes without a "first:" entry.
        if (e.name == "mission_started") analytics.RemoveListener(first);
    });
    RecordingAnalytics recorder(analytics);
    analytics.AddListener([&](const AnalyticsEvent& e) { heard.push_back("third:" + e.name); });

    analytics.Initialize(options);
    analytics.MissionStarted(1, {{"StartGame", "PlayScene"}});
    analytics.MissionComplete({{"LevelComplete", "2"}});

    EXPECT_EQ(heard, (std::vector<std::string>{"first:setup", "third:setup", "first:mission_started",
                                               "third:mission_started", "third:mission_complete"}));
    // The recorder subscribed between the two lambdas and skips nothing when the one before it
    // goes away.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"setup", "mission_started", "mission_complete"}));
    EXPECT_EQ(recorder.events()[2].fields["parameters"]["LevelComplete"], "2");
    EXPECT_EQ(recorder.events()[2].wallTime, "2025-03-01T09:30:00.250Z");
}

TEST_F(AnalyticsTest, TheLogRotatesAtItsCapAndLosesOnlyTheOldestFile) {
    // Twenty events cannot fit: their wall times alone take 24 characters each, 480 bytes in all,
    // so the log has to rotate.
    options.maxLogBytes = 400;
    Analytics analytics(options, &world);
    for (int i = 0; i < 20; ++i) analytics.Send("tick", {{"i", i}});

    std::vector<nlohmann::json> current = ReadLines(file("analytics.jsonl"));
    std::vector<nlohmann::json> backup = ReadLines(file("analytics.1.jsonl"));
    EXPECT_LE(std::filesystem::file_size(file("analytics.jsonl")), 400u);
    EXPECT_LE(std::filesystem::file_size(file("analytics.1.jsonl")), 400u);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(backup.empty());
    // The newest events are in the current file, the ones just before them in the backup.
    EXPECT_EQ(current.back()["fields"]["i"], 19);
    // Consecutive numbers across the two files show that no event is lost or doubled at the
    // rotation.
    EXPECT_EQ(backup.back()["fields"]["i"].get<int>() + 1, current.front()["fields"]["i"].get<int>());
}

// Something other than a regular file in the log's place is refused at once, and said once: a FIFO
// with no reader would block the open for ever, one with a reader would take the lines, and a link
// would carry them to a file outside the data folder.
TEST_F(AnalyticsTest, TheLogIsWrittenOnlyToARegularFile) {
    const std::string log = file("analytics.jsonl");
    const std::string outside = file("outside.txt");
    std::ofstream(outside) << "untouched";
    struct Case {
        const char* name;
        // Puts the foreign object at the log's path, which the round before has cleared.
        std::function<void()> plant;
    } cases[] = {
        {"FifoWithoutReader", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
        {"FifoWithReader", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
        {"Symlink", [&] { std::filesystem::create_symlink(outside, log); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // O_NONBLOCK lets the read end open although no writer exists yet. The descriptor stays
        // open while the events are sent, so the FIFO has a reader then.
        const int reader =
            std::string(c.name) == "FifoWithReader" ? ::open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::vector<std::string> lines;
        const Log::Sink previous =
            Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
        {
            // The inner scope destroys the Analytics while the sink still collects, so a message
            // from its destructor would be counted too.
            Analytics analytics(options, &world);
            for (int i = 0; i < 3; ++i) analytics.Send("tick", {{"i", i}});
        }
        // The sink refers to this round's vector and must be gone before the vector is.
        Log::SetSink(previous);

        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0],
                  "analytics: cannot write the log: cannot append to '" + log +
                      "': " + (std::string(c.name) == "Symlink" ? "a symbolic link" : "not a regular file"));
        if (reader >= 0) {
            char byte = 0;
            // On an empty FIFO read gives 0 without a writer and -1 if it would block; 1 would
            // mean a byte arrived.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "a line went into the FIFO";
            ::close(reader);
        }
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
        EXPECT_FALSE(std::filesystem::exists(file("analytics.1.jsonl")));
        // Removing a symlink removes the link, not its target, so the outside file stays in place.
        std::filesystem::remove(log);
    }
}

TEST_F(AnalyticsTest, WithoutADataFolderListenersStillHear) {
    world.services().dataFolder.clear();
    Analytics analytics(options, &world);
    RecordingAnalytics recorder(analytics);
    analytics.MissionStarted(1);
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"mission_started"}));
    // Clearing the world's setting leaves the fixture's own path intact, so this still looks in
    // the real folder.
    EXPECT_FALSE(std::filesystem::exists(file("analytics.jsonl")));
}

TEST_F(AnalyticsTest, BadFieldsAreRefused) {
    Analytics analytics(options, &world);
    RecordingAnalytics recorder(analytics);
    EXPECT_THROW(analytics.Send("x", nlohmann::json::array({1, 2})), std::invalid_argument);
    EXPECT_THROW(analytics.MissionComplete("LevelComplete"), std::invalid_argument);
    // Both calls throw before a listener is told, so a refused event leaves no trace.
    EXPECT_TRUE(recorder.events().empty());
}

TEST(AnalyticsTime, IsoUtcTimeHasMillisecondsEvenBeforeTheEpoch) {
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    EXPECT_EQ(IsoUtcTime(system_clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    // One millisecond before the epoch must round down to the previous second with .999; rounding
    // toward zero would give second 0 and a negative fraction.
    EXPECT_EQ(IsoUtcTime(system_clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
    // A leap day in a century year, which exists because 2000 is divisible by 400.
    EXPECT_EQ(IsoUtcTime(system_clock::time_point(milliseconds(951782400123))), "2000-02-29T00:00:00.123Z");
}

}  // namespace
