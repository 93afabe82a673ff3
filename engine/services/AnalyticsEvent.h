#pragma once
// One analytics event as it is logged and handed to listeners.

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct AnalyticsEvent {
    std::string name;       // "setup", "mission_started", "mission_complete", ...
    nlohmann::json fields;  // an object: the event's arguments
    double gameTime = 0.0;  // game-clock seconds of the frame it was sent in; 0 without a world
    std::string wallTime;   // UTC as ISO 8601 with milliseconds, "2025-03-01T09:30:00.250Z"

    // {"event": name, "fields": {...}, "gameTime": t, "wallTime": "..."}
    nlohmann::json ToJson() const;
    // ToJson() as one line of text, without the newline.
    std::string ToLine() const { return ToJson().dump(); }
};

// A time point as ISO 8601 UTC with milliseconds.
std::string IsoUtcTime(std::chrono::system_clock::time_point time);

}  // namespace engine
