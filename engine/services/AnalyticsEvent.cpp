/*
 * Turns an event into JSON and a time point into UTC text with milliseconds.
 */
#include "engine/services/AnalyticsEvent.h"

#include <cstdio>
#include <ctime>

namespace engine {

nlohmann::json AnalyticsEvent::ToJson() const {
    return {{"event", name}, {"fields", fields}, {"gameTime", gameTime}, {"wallTime", wallTime}};
}

std::string IsoUtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // For -1 ms the division gives 0 and the correction makes it second -1, leaving -1 + 1000 =
    // 999 ms: 1969-12-31T23:59:59.999Z.
    auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Floor division, so times before 1970 still get milliseconds in [0, 1000).
    auto seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    auto millis = ms - seconds * 1000;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace engine
