#pragma once
// Haptic feedback: a short impact of one of three strengths. The platform's back end (the browser's
// vibration, none on the desktop), a log or a recorder sits behind this interface; the process has
// one current back end, NullHaptics until one is installed. Main thread only.

#include <memory>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

// "light", "medium" or "heavy".
const char* HapticImpactName(HapticImpact impact);

class Haptics {
public:
    virtual ~Haptics() = default;

    // Asks for one impact now; back ends without haptics do nothing.
    virtual void Impact(HapticImpact impact) = 0;
    // A short name for logs ("none", "log", "recording", "browser").
    virtual const char* name() const = 0;

    void Light() { Impact(HapticImpact::Light); }
    void Medium() { Impact(HapticImpact::Medium); }
    void Heavy() { Impact(HapticImpact::Heavy); }

    // The back end components use; valid until the next SetCurrent.
    static Haptics& Current();
    // Installs backEnd (nullptr: NullHaptics) and hands back the previous one, so tests can restore it.
    static std::unique_ptr<Haptics> SetCurrent(std::unique_ptr<Haptics> backEnd);
};

}  // namespace engine
