/*
 * Funnels every progression call into Send, which stamps the event, logs it, counts it and raises
 * it to the listeners, in that order. Parameters are checked before Send is entered, so a bad map
 * leaves no log line and no count. The world is read anew at each send, so a changed world applies
 * from the next event.
 */
#include "engine/services/Analytics.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace engine {

// log_ reads options_, not the moved-from argument; this relies on options_ being declared before
// log_.
Analytics::Analytics(AnalyticsOptions options, const World* world)
    : options_(std::move(options)), world_(world), log_(options_.logFileName, options_.maxLogBytes) {}

void Analytics::Initialize(AnalyticsOptions options) {
    options_ = std::move(options);
    // The new log has not warned yet, so a write failure after setup is reported again.
    log_ = AnalyticsLog(options_.logFileName, options_.maxLogBytes);
    Send("setup", nlohmann::json::object());
}

void Analytics::MissionStarted(int missionNumber, const nlohmann::json& parameters) {
    Send("mission_started", {{"missionNumber", missionNumber}, {"parameters", Parameters(parameters)}});
}

void Analytics::MissionComplete(const nlohmann::json& parameters) {
    Send("mission_complete", {{"parameters", Parameters(parameters)}});
}

void Analytics::Send(std::string name, nlohmann::json fields) {
    if (fields.is_null()) fields = nlohmann::json::object();
    if (!fields.is_object())
        throw std::invalid_argument("analytics: the fields of '" + name + "' must be an object");
    AnalyticsEvent event;
    event.name = std::move(name);
    event.fields = std::move(fields);
    event.gameTime = world_ ? world_->clock().time : 0.0;
    event.wallTime = IsoUtcTime(options_.wallClock ? options_.wallClock() : std::chrono::system_clock::now());
    log_.Append(world_ ? world_->services().dataFolder : std::string(), event.ToLine());
    ++sent_;
    listeners_.Raise(event);
}

nlohmann::json Analytics::Parameters(const nlohmann::json& parameters) {
    if (parameters.is_null()) return nlohmann::json::object();
    if (!parameters.is_object())
        throw std::invalid_argument("analytics: parameters must be a map of names to values");
    return parameters;
}

}  // namespace engine
