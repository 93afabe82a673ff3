/*
 * Stores each impact, then raises onImpact with a local copy that list changes cannot touch.
 */
#include "engine/services/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::Impact(HapticImpact impact, double gameTime) {
    HapticRecord record{impact, gameTime};
    impacts_.push_back(record);
    onImpact.Raise(record);
}

}  // namespace engine
