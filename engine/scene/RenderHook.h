#pragma once
// The world's render step: calls whatever the app installs (the renderer drawing the world), nothing
// without one. The simulator and the tests run without.

#include <functional>

#include "engine/scene/WorldSystem.h"

namespace engine {

class RenderHook final : public WorldSystem {
public:
    explicit RenderHook(World&) {}
    void Render() override {
        if (draw) draw();
    }
    // Called at each render step; the installer clears it before it goes away.
    std::function<void()> draw;
};

}  // namespace engine
