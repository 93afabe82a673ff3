#pragma once
// Haptic feedback: a short impact of one of three strengths. The platform's back end (the browser's
// vibration, none on the desktop), a log or a recorder sits behind this interface. Each world has its
// back end in its services (WorldServices::haptics); a world given none has no haptics.

#include <memory>

namespace engine {

class World;

enum class HapticImpact { Light, Medium, Heavy };

// "light", "medium" or "heavy".
const char* HapticImpactName(HapticImpact impact);

class Haptics {
public:
    virtual ~Haptics() = default;

    // Asks for one impact now, at gameTime seconds of the asking world's clock; back ends without
    // haptics do nothing.
    virtual void Impact(HapticImpact impact, double gameTime) = 0;
    // A short name for logs ("none", "log", "recording", "browser").
    virtual const char* name() const = 0;

    // One impact through world's back end, stamped with its clock (nothing when it has none).
    static void Play(const World& world, HapticImpact impact);
};

}  // namespace engine
