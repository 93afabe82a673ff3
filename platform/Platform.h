#pragma once
// The contract between the runtime host and the place it runs in. Every back end (platform/glfw: a
// desktop window; platform/headless: no surface at all, with platform/headless/OffscreenContext for
// pictures; platform/web: a browser canvas) implements Platform, and the host implements
// PlatformEvents. A new back end starts from this file: every function below must be provided.

#include <memory>

#include <string>

#include "engine/core/Vector2.h"
#include "engine/services/FileExchange.h"
#include "engine/services/Haptics.h"

namespace hayride::platform {

// What happened since the last poll, delivered by the platform to the host. Positions are drawing
// surface pixels with the origin at the bottom-left; ids are small non-negative integers (the mouse
// is 0, each finger keeps its id until it lifts).
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    virtual void PointerDown(int id, engine::Vector2 pixels) = 0;
    virtual void PointerMove(int id, engine::Vector2 pixels) = 0;
    virtual void PointerUp(int id, engine::Vector2 pixels) = 0;
    // The app was hidden (paused, which saves) or shown again (resumed).
    virtual void VisibilityChanged(bool visible) = 0;
};

// The drawing surface: its size in pixels, pixels per layout unit and pixels per inch.
struct Surface {
    int width = 0;
    int height = 0;
    float pixelRatio = 1.0f;
    float dpi = 0.0f;  // 0 when the platform cannot tell
};

class Platform {
public:
    virtual ~Platform() = default;
    // Delivers input and visibility changes that arrived since the last call.
    virtual void PollEvents(PlatformEvents& events) = 0;
    // The surface the next frame draws to.
    virtual Surface surface() const = 0;
    // Seconds since the previous frame (a fixed step headless; real time, with stalls cut, elsewhere).
    virtual float FrameSeconds() = 0;
    // Shows the frame just drawn (swap buffers; nothing headless).
    virtual void Present() = 0;
    // True once the user closed the app (never in the browser, where the page simply goes away).
    virtual bool ShouldQuit() const = 0;
    // Called after the game wrote a file of its data folder: make it durable where that takes a step
    // of its own (the browser's IndexedDB); nothing where files are already on disk.
    virtual void SyncStorage() = 0;
    // A short name for logs ("glfw", "headless", "web").
    virtual const char* name() const = 0;
    // The device's haptics for the host to hand its world; none where the platform has none.
    virtual std::shared_ptr<engine::Haptics> haptics() const { return nullptr; }
    // The device's way of handing files to the player and taking them; none where it has none.
    virtual std::shared_ptr<engine::FileExchange> files() const { return nullptr; }
};

}  // namespace hayride::platform
