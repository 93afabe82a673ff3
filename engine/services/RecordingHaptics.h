#pragma once
// A haptics back end that records every impact with the game time, for tests and the simulator's
// transcript.

#include <vector>

#include "engine/scene/Event.h"
#include "engine/services/Haptics.h"

namespace engine {

// One recorded impact.
struct HapticRecord {
    HapticImpact impact = HapticImpact::Light;
    double time = 0.0;  // game-clock seconds of the asking world's frame
};

class RecordingHaptics : public Haptics {
public:
    void Impact(HapticImpact impact, double gameTime) override;
    const char* name() const override { return "recording"; }

    // Every impact, in order.
    const std::vector<HapticRecord>& impacts() const { return impacts_; }
    void Clear() { impacts_.clear(); }

    // Raised for each impact, after it is recorded.
    Event<const HapticRecord&> onImpact;

private:
    std::vector<HapticRecord> impacts_;
};

}  // namespace engine
