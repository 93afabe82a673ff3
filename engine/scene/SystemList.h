#pragma once
// What a World is built from: its systems, each made once with the world when the world is built,
// and the frame phases each takes part in. Within a phase, systems run in declaration order. The game,
// the simulator and the tests share one list (engine/world/StandardSystems.h); a test of a single
// area may build a smaller one.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace engine {

class World;

// The frame steps at which systems run (see World::Tick for the whole frame).
enum class SystemPhase : uint8_t {
    FixedStep,  // (2) after each FixedUpdate: simulate, then deliver contacts
    Input,      // (1) before the fixed steps: pointer input, background loads
    Animate,    // (5) after timed routines: tweens
    Render,     // (7) after LateUpdate
};
inline constexpr size_t kSystemPhaseCount = 4;

class SystemList {
public:
    struct Entry {
        std::type_index type;
        std::unique_ptr<WorldSystem> (*make)(World&);
        uint8_t phases;  // bit per SystemPhase
    };

    // Declares system T, constructed as T(World&), running at the given phases (none: only looked up).
    template <class T>
    SystemList& Add(std::initializer_list<SystemPhase> phases) {
        uint8_t mask = 0;
        for (SystemPhase p : phases) mask = static_cast<uint8_t>(mask | (1u << static_cast<unsigned>(p)));
        entries_.push_back({std::type_index(typeid(T)),
                            [](World& w) -> std::unique_ptr<WorldSystem> { return std::make_unique<T>(w); },
                            mask});
        return *this;
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
