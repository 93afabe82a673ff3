#pragma once
// A light haptic tap with a least spacing between taps; the vibration setting switches it off.

#include "engine/scene/Component.h"

namespace hayride {

class VibrationsManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(VibrationsManager, engine::Component);
    float delay = 0.1f;  // seconds of game clock; the least spacing between two taps

    // Called right after SoundManager::PlayCollectSound on every harvested item. A tap asked for less
    // than delay after the last one (or before the clock reaches delay) is dropped.
    void HapticLight();
    // The vibration setting.
    void ToggleVibration(bool toggle) { isVibrationOn_ = toggle; }
    bool IsVibrationOn() const { return isVibrationOn_; }
    // Game-clock seconds of the last tap; 0 before any.
    float lastVibrationTime() const { return lastVibrationTime_; }

private:
    bool isVibrationOn_ = true;
    float lastVibrationTime_ = 0.0f;
};

}  // namespace hayride
