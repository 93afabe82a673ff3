/*
 * Subscribes a lambda that copies each event into events_. The lambda captures this, so the
 * destructor has to unsubscribe it before the recorder's memory goes away.
 */
#include "engine/services/RecordingAnalytics.h"

namespace engine {

RecordingAnalytics::RecordingAnalytics(Analytics& analytics)
    : analytics_(analytics),
      subscription_(analytics.AddListener([this](const AnalyticsEvent& e) { events_.push_back(e); })) {}

RecordingAnalytics::~RecordingAnalytics() {
    analytics_.RemoveListener(subscription_);
}

std::vector<std::string> RecordingAnalytics::names() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : events_) out.push_back(e.name);
    return out;
}

}  // namespace engine
