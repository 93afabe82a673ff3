#pragma once
// Animation parameters by name hash: floats, bools and triggers that a controller reads, and the
// controller in use with its clip table (which clip each of the controller's motions plays). This
// engine animates through tweens and code (ShapeCharacter reads the parameters and clips), so the
// animator keeps the state they read.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A controller that reuses another's parameters with some of its motions playing other clips:
// applying it swaps the animator's clip table.
struct AnimatorOverrideController {
    std::string name;
    std::unordered_map<std::string, std::string> clips;  // motion -> clip
};

class Animator : public Component {
public:
    ENGINE_COMPONENT_TYPE(Animator, Component);
    std::string controller;

    // A stable 32-bit hash of a parameter name (FNV-1a), the same for the same name on every run.
    static int StringToHash(std::string_view name);

    void SetFloat(int hash, float value) {
        floats_[hash] = value;
        floatSpeeds_[hash] = 0.0f;
    }
    // Moves the parameter toward value, critically damped: it closes most of the gap in about
    // dampTime seconds and never overshoots. deltaTime is the frame's time.
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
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
    // Applies an override controller: its name and its clip table.
    void OverrideController(const AnimatorOverrideController& overrides);
    // The clip a motion plays: the clip table's entry, else the motion's own name.
    std::string Clip(const std::string& motion) const;
    std::unordered_map<std::string, std::string> clips;

private:
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, float> floatSpeeds_;  // the damped floats' rates of change
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, bool> triggers_;
    std::unordered_map<int, int> triggerCounts_;
};

}  // namespace engine
