/*
 * Plays light haptic impacts, spaced by delay, while vibration is on.
 */
#include "game/settings/VibrationsManager.h"

#include "engine/scene/Time.h"
#include "engine/services/Haptics.h"

namespace hayride {

void VibrationsManager::HapticLight() {
    if (!isVibrationOn_) return;
    const float now = engine::Time::time();
    if (now - lastVibrationTime_ < delay) return;
    engine::Haptics::Current().Impact(engine::HapticImpact::Light);
    // Set only after an impact, so dropped requests don't lengthen the wait.
    lastVibrationTime_ = now;
}

}  // namespace hayride
