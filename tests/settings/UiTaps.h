#pragma once
// Taps on UI objects of a loaded scene, by the screen centre of their rectangle.

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace hayride::testing {

inline engine::Vector2 ScreenCentre(const engine::GameObject& go) {
    auto& rect = static_cast<engine::RectTransform&>(go.transform());
    return rect.LocalToScreenPoint(rect.rect().center());
}

// A press and release at point, each in a frame of its own.
inline void Tap(engine::World& world, engine::Vector2 point, float frame = 1.0f / 60.0f) {
    world.system<engine::EventSystem>().input().Down(0, point);
    world.Tick(frame);
    world.system<engine::EventSystem>().input().Up(0, point);
    world.Tick(frame);
}

}  // namespace hayride::testing
