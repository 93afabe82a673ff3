#include "engine/anim/Animator.h"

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

void Animator::SetTrigger(int hash) {
    triggers_[hash] = true;
    ++triggerCounts_[hash];
}

}  // namespace engine
