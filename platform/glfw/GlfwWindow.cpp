/*
 * Runs the game in a desktop window through GLFW. Open makes the window, its GL context and the
 * callbacks, which find their GlfwWindow through the window's user pointer. PollEvents lends its
 * event sink to those callbacks while glfwPollEvents runs, then reports visibility and the
 * direction keys itself. Resize caches the framebuffer size and the dpi, which surface and
 * ToPixels work from.
 */
#include "platform/glfw/GlfwWindow.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "engine/scene/Screen.h"

namespace hayride::platform {
namespace {

// GLFW hands the reason for a failure to the error callback before the failing call returns, so it
// is kept for Open's message.
std::string lastGlfwError;
void OnGlfwError(int, const char* description) {
    lastGlfwError = description ? description : "unknown";
}

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const WindowOptions& options, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "cannot open a window: " + lastGlfwError;
        return nullptr;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* w = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "cannot create a GL ES 3 window: " + lastGlfwError;
        // No GlfwWindow exists yet whose destructor would shut GLFW down.
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<GlfwWindow> self(new GlfwWindow());
    self->window_ = w;
    // Set before the callbacks, since From dereferences it. The object is on the heap, so the
    // address still holds after self is returned.
    glfwSetWindowUserPointer(w, self.get());
    glfwMakeContextCurrent(w);
    glfwSwapInterval(options.vsync ? 1 : 0);

    glfwSetFramebufferSizeCallback(w, [](GLFWwindow* win, int, int) { From(win).Resize(); });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        GlfwWindow& s = From(win);
        s.focused_ = focused == GLFW_TRUE;
    });
    glfwSetWindowIconifyCallback(w, [](GLFWwindow* win, int iconified) {
        GlfwWindow& s = From(win);
        s.iconified_ = iconified == GLFW_TRUE;
    });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        GlfwWindow& s = From(win);
        if (button != GLFW_MOUSE_BUTTON_LEFT || !s.events_) return;
        double x = 0, y = 0;
        glfwGetCursorPos(win, &x, &y);
        // mouseDown_ pairs the events: an Up is sent only after a Down, and moves only between the
        // two.
        if (action == GLFW_PRESS && !s.mouseDown_) {
            s.mouseDown_ = true;
            s.events_->PointerDown(0, s.ToPixels(x, y));
        } else if (action == GLFW_RELEASE && s.mouseDown_) {
            s.mouseDown_ = false;
            s.events_->PointerUp(0, s.ToPixels(x, y));
        }
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) {
        GlfwWindow& s = From(win);
        if (s.mouseDown_ && s.events_) s.events_->PointerMove(0, s.ToPixels(x, y));
    });
    // The size callback reports later changes only, so the first size and dpi are read here.
    self->Resize();
    return self;
}

GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

GlfwWindow& GlfwWindow::From(GLFWwindow* w) {
    return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

void GlfwWindow::Resize() {
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
    float dpi = engine::Screen::kDefaultDpi;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        int mmWidth = 0, mmHeight = 0;
        glfwGetMonitorPhysicalSize(monitor, &mmWidth, &mmHeight);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        float xscale = 1, yscale = 1;
        glfwGetWindowContentScale(window_, &xscale, &yscale);
        // Without a physical size or a video mode the default dpi stands.
        if (mmWidth > 0 && mode)
            dpi = static_cast<float>(mode->width) / (static_cast<float>(mmWidth) / 25.4f) * xscale;
    }
    dpi_ = dpi;
}

Surface GlfwWindow::surface() const {
    int w = 1;
    glfwGetWindowSize(window_, &w, nullptr);
    // A window 540 wide with a framebuffer of 1080 pixels gives a ratio of 2.
    return {fbWidth_, fbHeight_, w > 0 ? static_cast<float>(fbWidth_) / static_cast<float>(w) : 1.0f, dpi_};
}

float GlfwWindow::FrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    // A long stall (a dragged window, a breakpoint) counts as one short frame.
    float dt = std::min(std::chrono::duration<float>(now - previous_).count(), 0.1f);
    // The time cut off is dropped, not carried over: after a stall of 2.5 s this frame gets 0.1
    // and the next counts from now.
    previous_ = now;
    return dt;
}

engine::Vector2 GlfwWindow::ToPixels(double x, double y) const {
    // Cursor positions are in screen coordinates from the top-left; touches are framebuffer pixels
    // from the bottom-left.
    int w = 1, h = 1;
    // With a 540 x 960 window and a 1080 x 1920 framebuffer, the cursor at (100, 200) becomes
    // (200, 1520).
    glfwGetWindowSize(window_, &w, &h);
    double sx = w > 0 ? static_cast<double>(fbWidth_) / w : 1.0;
    double sy = h > 0 ? static_cast<double>(fbHeight_) / h : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(fbHeight_ - y * sy)};
}

void GlfwWindow::PollEvents(PlatformEvents& events) {
    events_ = &events;
    glfwPollEvents();
    // The focus and iconify callbacks only set flags. Compared once after the events, losing focus
    // and iconifying in the same poll send a single VisibilityChanged.
    if (bool visible = focused_ && !iconified_; visible != visible_) {
        visible_ = visible;
        events.VisibilityChanged(visible);
    }
    auto held = [&](int a, int b) {
        return glfwGetKey(window_, a) == GLFW_PRESS || glfwGetKey(window_, b) == GLFW_PRESS;
    };
    engine::Vector2 d{0, 0};
    // Opposite keys held together cancel to 0.
    if (held(GLFW_KEY_LEFT, GLFW_KEY_A)) d.x -= 1;
    if (held(GLFW_KEY_RIGHT, GLFW_KEY_D)) d.x += 1;
    if (held(GLFW_KEY_UP, GLFW_KEY_W)) d.y += 1;
    if (held(GLFW_KEY_DOWN, GLFW_KEY_S)) d.y -= 1;
    // Called on each poll, even with a zero direction, because that is what lifts the touch.
    keys_.Update(d, {static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)}, events);
    // A mouse callback that runs outside PollEvents finds null here and sends nothing.
    events_ = nullptr;
}

void GlfwWindow::Present() {
    glfwSwapBuffers(window_);
}

bool GlfwWindow::ShouldQuit() const {
    return glfwWindowShouldClose(window_) != 0;
}

}  // namespace hayride::platform
