#pragma once
// The desktop window through GLFW with a GL ES 3 context: resizable, high-DPI aware (the framebuffer
// is in pixels; engine::Screen follows it), portrait by default. It turns the mouse into the first
// touch and the arrow keys or WASD into a joystick drag for the world it is attached to, and pauses
// the world while the window is unfocused or iconified.

#include <memory>
#include <string>

#include "platform/glfw/KeyJoystick.h"

struct GLFWwindow;

namespace engine {
class World;
}

namespace hayride::platform {

struct WindowOptions {
    int width = 540;  // screen coordinates; the framebuffer may be larger on a high-DPI screen
    int height = 960;
    std::string title = "Hay Ride";
    bool vsync = true;
};

class GlfwWindow {
public:
    // Opens the window with a current context; nullptr with the reason in error (no display, no GL ES 3).
    static std::unique_ptr<GlfwWindow> Open(const WindowOptions& options, std::string& error);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Input and focus go to this world from now on (nullptr: nowhere).
    void Attach(engine::World* world) { world_ = world; }
    // Handles the window's events (input, resize, focus) and the held keys; call once per frame.
    void PollEvents();
    void SwapBuffers();
    bool shouldClose() const;
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }

private:
    GlfwWindow() = default;
    static GlfwWindow& From(GLFWwindow* w);
    void Resize();
    void SetPaused(bool paused);
    engine::Vector2 ToPixels(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    engine::World* world_ = nullptr;
    KeyJoystick keys_;
    int fbWidth_ = 0, fbHeight_ = 0;
    bool mouseDown_ = false;
    bool focused_ = true, iconified_ = false, paused_ = false;
};

}  // namespace hayride::platform
