/*
 * Names impact strengths and passes an impact to the world's back end, if it has one.
 */
#include "engine/services/Haptics.h"

#include "engine/scene/World.h"

namespace engine {

const char* HapticImpactName(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return "light";
        case HapticImpact::Medium:
            return "medium";
        case HapticImpact::Heavy:
            return "heavy";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

void Haptics::Play(const World& world, HapticImpact impact) {
    if (Haptics* backEnd = world.services().haptics.get()) backEnd->Impact(impact, world.clock().time);
}

}  // namespace engine
