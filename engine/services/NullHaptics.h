#pragma once
// The back end of a platform without haptics: every impact is ignored.

#include "engine/services/Haptics.h"

namespace engine {

class NullHaptics : public Haptics {
public:
    void Impact(HapticImpact, double) override {}
    const char* name() const override { return "none"; }
};

}  // namespace engine
