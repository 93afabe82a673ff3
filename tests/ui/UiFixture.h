/*
 * Each test gets its own world, whose systems run only when Frame or Tap ticks it; the builders
 * just create objects and set fields. Build a canvas first, then hang rectangles under it by
 * passing the parent's transform.
 */
#pragma once
// A live world with one scene and helpers to build canvases and rectangles and to send touches.

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/StandardSystems.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    Screen& screen() { return world.screen(); }

    // A root canvas scaled from the 1080 x 1920 reference.
    RectTransform& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        // The transform is handed in at creation, which is what makes the static_cast below valid.
        GameObject& go =
            scene.CreateObject(name, nullptr, ObjectBirth::Now, std::make_unique<RectTransform>());
        go.AddComponent<Canvas>().sortingOrder = sortingOrder;
        go.AddComponent<CanvasScaler>();
        return static_cast<RectTransform&>(go.transform());
    }
    // A rectangle under parent with fixed anchors at anchor.
    RectTransform& MakeRect(const char* name, Transform& parent, Vector2 position, Vector2 size,
                            Vector2 anchor = {0.5f, 0.5f}) {
        GameObject& go =
            scene.CreateObject(name, &parent, ObjectBirth::Now, std::make_unique<RectTransform>());
        auto& r = static_cast<RectTransform&>(go.transform());
        // With both anchors at one point the span is zero, so sizeDelta is the full size.
        r.setAnchorMin(anchor);
        r.setAnchorMax(anchor);
        r.setAnchoredPosition(position);
        r.setSizeDelta(size);
        return r;
    }
    // A rectangle filling its parent.
    RectTransform& MakeStretched(const char* name, Transform& parent) {
        RectTransform& r = MakeRect(name, parent, {0, 0}, {0, 0});
        // Spreading the anchors with sizeDelta still zero makes the size equal the parent's.
        r.setAnchorMin({0, 0});
        r.setAnchorMax({1, 1});
        return r;
    }
    Image& MakeImage(const char* name, Transform& parent, Vector2 position, Vector2 size) {
        return MakeRect(name, parent, position, size).gameObject().AddComponent<Image>();
    }

    PointerInput& input() { return world.system<EventSystem>().input(); }
    void Frame() { world.Tick(1.0f / 60.0f); }
    void Tap(Vector2 p, int id = 0) {
        // Press and release are both queued before a single tick, so the whole tap falls within
        // one frame.
        input().Down(id, p);
        input().Up(id, p);
        Frame();
    }

    // The world must stay declared before the scene, because members are initialised in that
    // order. The world owns the scene; this is only a reference.
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("ui"));
};

}  // namespace engine::testing
