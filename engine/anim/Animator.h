#pragma once
// Animation parameters by name hash: floats, bools and triggers that a controller reads. The
// controller itself is a name for the renderer; this engine animates through tweens and code, so the
// animator only keeps its parameters and which controller is in use.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;

    // A stable 32-bit hash of a parameter name (FNV-1a), the same for the same name on every run.
    static int StringToHash(std::string_view name);

    void SetFloat(int hash, float value) { floats_[hash] = value; }
    float GetFloat(int hash) const;
    void SetBool(int hash, bool value) { bools_[hash] = value; }
    bool GetBool(int hash) const;
    // A trigger stays set until ResetTrigger (or a controller consumes it).
    void SetTrigger(int hash);
    void ResetTrigger(int hash) { triggers_[hash] = false; }
    bool GetTrigger(int hash) const;
    // How many times each trigger has been fired, for observers and tests.
    int TriggerCount(int hash) const;

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    // Replaces the controller with an override controller (by name).
    void OverrideController(std::string name) { controller = std::move(name); }

private:
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, bool> triggers_;
    std::unordered_map<int, int> triggerCounts_;
};

}  // namespace engine
