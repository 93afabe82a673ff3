#pragma once
// An analytics listener that keeps every event it hears, for tests. Listens from construction until
// destruction.

#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

class RecordingAnalytics {
public:
    // analytics must outlive this recorder.
    explicit RecordingAnalytics(Analytics& analytics);
    ~RecordingAnalytics();
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The events' names, in order.
    std::vector<std::string> names() const;
    void Clear() { events_.clear(); }

private:
    Analytics& analytics_;
    SubscriptionId subscription_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
