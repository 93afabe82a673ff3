/*
 * Formats each impact into a local buffer with the current world's clock time, or 0.0 without a
 * world, and logs it.
 */
#include "engine/services/LoggingHaptics.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void LoggingHaptics::Impact(HapticImpact impact) {
    double time = World::HasCurrent() ? World::Current().clock().time : 0.0;
    char line[64];
    std::snprintf(line, sizeof line, "haptics: %s impact at %.3f s", HapticImpactName(impact), time);
    Log::Info(line);
}

}  // namespace engine
