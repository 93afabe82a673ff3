/*
 * Keeps the process's one haptics back end in a function-local static that starts as NullHaptics.
 * SetCurrent replaces null with a new NullHaptics, so Current has an object to dereference.
 */
#include "engine/services/Haptics.h"

#include "engine/services/NullHaptics.h"

namespace engine {
namespace {

std::unique_ptr<Haptics>& current() {
    static std::unique_ptr<Haptics> backEnd = std::make_unique<NullHaptics>();
    return backEnd;
}

}  // namespace

const char* HapticImpactName(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return "light";
        case HapticImpact::Medium:
            return "medium";
        case HapticImpact::Heavy:
            return "heavy";
    }
    return "unknown";
}

Haptics& Haptics::Current() {
    return *current();
}

std::unique_ptr<Haptics> Haptics::SetCurrent(std::unique_ptr<Haptics> backEnd) {
    if (!backEnd) backEnd = std::make_unique<NullHaptics>();
    // After the swap, backEnd holds the previous one for the caller.
    std::swap(current(), backEnd);
    return backEnd;
}

}  // namespace engine
