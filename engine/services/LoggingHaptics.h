#pragma once
// A haptics back end that writes each impact to the diagnostic log ("haptics: light impact at
// 1.250 s"), for runs without a device that vibrates.

#include "engine/services/Haptics.h"

namespace engine {

class LoggingHaptics : public Haptics {
public:
    void Impact(HapticImpact impact, double gameTime) override;
    const char* name() const override { return "log"; }
};

}  // namespace engine
