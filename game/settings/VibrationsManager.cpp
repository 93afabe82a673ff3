/*
 * Plays a light tap when the setting and the spacing allow it.
 */
#include "game/settings/VibrationsManager.h"

#include "engine/scene/World.h"
#include "engine/services/Haptics.h"

namespace hayride {

void VibrationsManager::HapticLight() {
    if (!isVibrationOn_) return;
    const float now = world().clock().now();
    if (now - lastVibrationTime_ < delay) return;
    engine::Haptics::Play(world(), engine::HapticImpact::Light);
    // Only a played tap restarts the spacing; dropped ones do not.
    lastVibrationTime_ = now;
}

}  // namespace hayride
