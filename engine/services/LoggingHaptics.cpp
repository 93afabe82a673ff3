/*
 * Formats each impact into a fixed buffer, where snprintf cuts an overlong line, and logs it.
 */
#include "engine/services/LoggingHaptics.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

void LoggingHaptics::Impact(HapticImpact impact, double time) {
    char line[64];
    std::snprintf(line, sizeof line, "haptics: %s impact at %.3f s", HapticImpactName(impact), time);
    Log::Info(line);
}

}  // namespace engine
