/*
 * Stores each impact with its time, then raises onImpact from a local record, so listeners may
 * call Clear.
 */
#include "engine/services/RecordingHaptics.h"

#include "engine/scene/World.h"

namespace engine {

void RecordingHaptics::Impact(HapticImpact impact) {
    HapticRecord record{impact, World::HasCurrent() ? World::Current().clock().time : 0.0};
    impacts_.push_back(record);
    onImpact.Raise(record);
}

}  // namespace engine
