#pragma once
// Our stand-in for a publisher's analytics SDK: set up once, then progression events. Every event is
// appended as a JSON line to the analytics log in the data folder and handed to each listener, in the
// order they were added (the simulator's transcript listens; tests use RecordingAnalytics). Calls
// return nothing the game could rely on. Each world has its own (WorldServices::analytics), which
// stamps events with that world's clock and logs into its data folder.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Event.h"
#include "engine/services/AnalyticsEvent.h"
#include "engine/services/AnalyticsLog.h"

namespace engine {

class World;

struct AnalyticsOptions {
    std::string logFileName = "analytics.jsonl";  // inside the data folder; empty: no log file
    size_t maxLogBytes = 1 << 20;                 // cap of one log file before it rotates
    // The wall clock events are stamped with; empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> wallClock;
};

class Analytics {
public:
    // world (which must outlive this) gives the game time and the data folder; without one events
    // have game time 0 and no log file.
    explicit Analytics(AnalyticsOptions options = {}, const World* world = nullptr);
    // Moves to another world (a host's or a test's next one); nullptr: none.
    void SetWorld(const World* world) { world_ = world; }

    // Setup: applies options and sends "setup". Events sent before it use the options the instance
    // was made with.
    void Initialize(AnalyticsOptions options = {});
    // "mission_started" with fields {"missionNumber": n, "parameters": {...}}.
    void MissionStarted(int missionNumber, const nlohmann::json& parameters = nlohmann::json::object());
    // "mission_complete" with fields {"parameters": {...}}.
    void MissionComplete(const nlohmann::json& parameters = nlohmann::json::object());
    // Any event; fields must be a JSON object (null reads as empty). Throws std::invalid_argument
    // otherwise.
    void Send(std::string name, nlohmann::json fields);

    // Listeners get each event after it is logged. The id removes it; the callback must stay valid
    // until then.
    SubscriptionId AddListener(std::function<void(const AnalyticsEvent&)> listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    void RemoveListener(SubscriptionId id) { listeners_.Unsubscribe(id); }

    const AnalyticsLog& log() const { return log_; }
    int sentCount() const { return sent_; }

private:
    static nlohmann::json Parameters(const nlohmann::json& parameters);

    AnalyticsOptions options_;
    const World* world_;
    AnalyticsLog log_;
    Event<const AnalyticsEvent&> listeners_;
    int sent_ = 0;
};

}  // namespace engine
