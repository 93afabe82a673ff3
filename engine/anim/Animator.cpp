/*
 * Keeps parameter values in maps keyed by a 32-bit name hash, so a caller can hash a name once and
 * reuse the number. Reading never adds an entry: a parameter that was never set gives zero or
 * false. The damped SetFloat carries its speed from call to call in a second map, and firing a
 * trigger also raises a count that resetting the trigger leaves alone.
 */
#include "engine/anim/Animator.h"

#include <cstdint>

namespace engine {
namespace {

template <class Map, class V>
V Lookup(const Map& map, int key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from sign-extending, so the hash is the same whether char
        // is signed or not.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

float Animator::GetFloat(int hash) const {
    return Lookup(floats_, hash, 0.0f);
}
bool Animator::GetBool(int hash) const {
    return Lookup(bools_, hash, false);
}
bool Animator::GetTrigger(int hash) const {
    return Lookup(triggers_, hash, false);
}
int Animator::TriggerCount(int hash) const {
    return Lookup(triggerCounts_, hash, 0);
}

void Animator::SetFloat(int hash, float target, float dampTime, float deltaTime) {
    float& value = floats_[hash];
    float& speed = floatSpeeds_[hash];
    // A damping time near zero would make the division below blow up, so the value jumps to the
    // target and stops.
    if (dampTime <= 1e-5f) {
        value = target;
        speed = 0.0f;
        return;
    }
    // A critically damped spring, integrated exactly over the frame (the usual smooth-damp form).
    float omega = 2.0f / dampTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = value - target;
    float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    // From 0 toward 1 at rest, with dampTime 0.1 and deltaTime 0.02, omega is 20, decay about 0.67
    // and next about 0.06.
    float next = target + (change + temp) * decay;
    if ((target - value > 0.0f) == (next > target)) {  // never past the target
        next = target;
        speed = 0.0f;
    }
    value = next;
}

void Animator::OverrideController(const AnimatorOverrideController& overrides) {
    controller = overrides.name;
    clips = overrides.clips;
}

std::string Animator::Clip(const std::string& motion) const {
    auto it = clips.find(motion);
    return it == clips.end() ? motion : it->second;
}

void Animator::SetTrigger(int hash) {
    triggers_[hash] = true;
    ++triggerCounts_[hash];
}

}  // namespace engine
