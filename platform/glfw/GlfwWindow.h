#pragma once
// The desktop back end: a GLFW window with a GL ES 3 context, resizable, high-DPI aware (the surface
// is the framebuffer in pixels), portrait by default. The mouse is the first touch, the arrow keys or
// WASD a joystick drag, and an unfocused or iconified window counts as hidden.

#include <chrono>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/glfw/KeyJoystick.h"

struct GLFWwindow;

namespace hayride::platform {

struct WindowOptions {
    int width = 540;  // screen coordinates; the framebuffer may be larger on a high-DPI screen
    int height = 960;
    std::string title = "Hay Ride";
    bool vsync = true;
};

class GlfwWindow : public Platform {
public:
    // Opens the window with a current context; nullptr with the reason in error (no display, no GL ES 3).
    static std::unique_ptr<GlfwWindow> Open(const WindowOptions& options, std::string& error);
    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    void PollEvents(PlatformEvents& events) override;
    Surface surface() const override;
    float FrameSeconds() override;
    void Present() override;
    bool ShouldQuit() const override;
    void SyncStorage() override {}
    const char* name() const override { return "glfw"; }

private:
    GlfwWindow() = default;
    static GlfwWindow& From(GLFWwindow* w);
    void Resize();
    engine::Vector2 ToPixels(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    PlatformEvents* events_ = nullptr;  // set while PollEvents runs the window's callbacks
    KeyJoystick keys_;
    int fbWidth_ = 0, fbHeight_ = 0;
    float dpi_ = 0;
    bool mouseDown_ = false;
    bool focused_ = true, iconified_ = false, visible_ = true;
    std::chrono::steady_clock::time_point previous_ = std::chrono::steady_clock::now();
};

}  // namespace hayride::platform
