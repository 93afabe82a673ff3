#include "platform/web/WebPlatform.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/io/AtomicFile.h"
#include "engine/services/Haptics.h"
#include "platform/web/BrowserFileExchange.h"

namespace hayride::platform {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kStage = "#stage";  // the full-window element holding the canvas

// A browser frame that takes this long after the game's frame showed its picture waits for the GPU
// (software compositing reads the canvas back); this many in a row and frames are drawn ahead.
constexpr double kSlowShowMs = 12.0;
constexpr int kSlowShowsToDrawAhead = 2;

// The page script's sync of the data folder to IndexedDB (one in flight, one more asked for after it).
EM_JS(void, SyncDataFolder, (), {
    if (Module.hayrideSync) Module.hayrideSync();
});

// Keeps a copy of the data folder that is written at once, for a page that may get no more callbacks.
EM_JS(void, StashDataFolder, (), {
    if (Module.hayrideStash) Module.hayrideStash();
});

// The canvas's top-left corner in the window, CSS pixels.
EM_JS(double, CanvasLeft, (), { return document.getElementById('canvas').getBoundingClientRect().left; });
EM_JS(double, CanvasTop, (), { return document.getElementById('canvas').getBoundingClientRect().top; });

// Runs task(arg), a function's index in the module's table, in a task of its own.
EM_JS(void, PostTask, (int task, void* arg), {
    if (!Module.hayrideTasks) {
        var channel = new MessageChannel();
        var queue = [];
        channel.port1.onmessage = function() {
            var t = queue.shift();
            wasmTable.get(t[0])(t[1]);
        };
        Module.hayrideTasks = {channel : channel, queue : queue};
    }
    Module.hayrideTasks.queue.push([ task, arg ]);
    Module.hayrideTasks.channel.port2.postMessage(0);
});

// Whether the current WebGL context draws in software (a browser without GPU acceleration), which
// also composites the page in software.
EM_JS(int, SoftwareWebGl, (), {
    var gl = GL.currentContext && GL.currentContext.GLctx;
    var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    if (!info) return 0;
    var renderer = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
    return renderer.indexOf('SwiftShader') >= 0 || renderer.indexOf('llvmpipe') >= 0 ||
           renderer.indexOf('softpipe') >= 0;
});

// The game's time so far, frame by frame, for window.hayride.played().
EM_JS(void, AddPlayed, (double seconds), { Module.hayridePlayed = (Module.hayridePlayed || 0) + seconds; });

EM_JS(void, FirstFrameShown, (), {
    if (Module.hayrideFirstFrame) Module.hayrideFirstFrame();
});

EM_JS(void, Vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

class BrowserHaptics : public engine::Haptics {
public:
    void Impact(engine::HapticImpact impact, double) override {
        Vibrate(impact == engine::HapticImpact::Light    ? 10
                : impact == engine::HapticImpact::Medium ? 20
                                                         : 40);
    }
    const char* name() const override { return "browser"; }
};

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& p = *static_cast<WebPlatform*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            int id = p.FingerId(t.identifier, true);
            if (id >= 0) p.Queue(WebPlatform::Pending::Kind::Down, id, p.StartDrag(id, t.clientX, t.clientY));
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            int id = p.FingerId(t.identifier, false);
            if (id >= 0) p.Queue(WebPlatform::Pending::Kind::Move, id, p.DragAt(id, t.clientX, t.clientY));
        } else {
            int id = p.FingerId(t.identifier, false);
            if (id >= 0) p.Queue(WebPlatform::Pending::Kind::Up, id, p.DragAt(id, t.clientX, t.clientY));
            p.ReleaseFinger(t.identifier);
        }
    }
    // Handled: the browser neither scrolls nor zooms nor sends the emulated mouse events after it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& p = *static_cast<WebPlatform*>(user);
    if (p.touchesDown > 0) return EM_TRUE;  // a finger already drives pointer 0
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !p.mouseDown) {
        p.mouseDown = true;
        p.Queue(WebPlatform::Pending::Kind::Down, 0, p.StartDrag(0, e->clientX, e->clientY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && p.mouseDown) {
        p.Queue(WebPlatform::Pending::Kind::Move, 0, p.DragAt(0, e->clientX, e->clientY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && p.mouseDown) {
        p.mouseDown = false;
        p.Queue(WebPlatform::Pending::Kind::Up, 0, p.DragAt(0, e->clientX, e->clientY));
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebPlatform*>(user)->SetVisible(!e->hidden);
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    // The platform's own target is multisampled and holds the depth; the canvas only takes its resolve.
    attrs.antialias = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots of the page show the last frame
    // WebGL2's core is all the renderer draws with: enabling every extension the browser offers (the
    // default) asks the GPU process for each, a long wait at start-up.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        error = "this browser has no WebGL2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // The renderer's shaders are built in parallel where the browser can, and asked whether they are
    // done without waiting (render/GlShader.h).
    emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
    std::unique_ptr<WebPlatform> self(new WebPlatform());
    self->context_ = static_cast<int>(context);
    self->fingers_.assign(10, -1);
    self->shift_.assign(10, {});
    self->previousMs_ = emscripten_get_now();
    WebPlatform* p = self.get();
    // On the page's stage, the whole window round the canvas: a landscape screen letterboxes the
    // game, and a drag that starts in a side bar steers too (StartDrag). Moves and releases outside
    // the canvas belong to their drag.
    emscripten_set_touchstart_callback(kStage, p, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kStage, p, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kStage, p, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kStage, p, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kStage, p, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(p, EM_TRUE, OnVisibility);
    engine::SetFileReplacedListener([p](const std::string&) { p->SyncStorage(); });
    self->haptics_ = std::make_shared<BrowserHaptics>();
    self->files_ = std::make_shared<BrowserFileExchange>();
    self->Resize();
    return self;
}

WebPlatform::~WebPlatform() {
    engine::SetFileReplacedListener({});
    emscripten_html5_remove_all_event_listeners();
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        GLuint buffers[] = {colour_, depth_};
        glDeleteRenderbuffers(2, buffers);
    }
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

int WebPlatform::FingerId(int browserId, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == browserId) return static_cast<int>(i);
    if (!allocate) return -1;
    // The lowest free id: the first finger down is 0, as the mouse is, and drives the joystick.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] < 0) {
            if (i == 0 && mouseDown) continue;
            fingers_[i] = browserId;
            ++touchesDown;
            return static_cast<int>(i);
        }
    return -1;  // more fingers than anyone plays with: ignored
}

void WebPlatform::ReleaseFinger(int browserId) {
    for (int& f : fingers_)
        if (f == browserId) {
            f = -1;
            --touchesDown;
        }
}

engine::Vector2 WebPlatform::StartDrag(int id, double clientX, double clientY) {
    // A drag that starts beside the game (a landscape screen's bars) is moved, all of it, to start at
    // the nearest point of the game's edge: it steers as it would from there.
    const double x = clientX - cssLeft_, y = clientY - cssTop_;
    const double inX = std::clamp(x, 0.0, std::max(cssWidth_ - 1, 0.0));
    const double inY = std::clamp(y, 0.0, std::max(cssHeight_ - 1, 0.0));
    shift_[static_cast<size_t>(id)] = {static_cast<float>(inX - x), static_cast<float>(inY - y)};
    return ToPixels(inX, inY);
}

engine::Vector2 WebPlatform::DragAt(int id, double clientX, double clientY) const {
    const engine::Vector2 shift = shift_[static_cast<size_t>(id)];
    return ToPixels(clientX - cssLeft_ + shift.x, clientY - cssTop_ + shift.y);
}

engine::Vector2 WebPlatform::ToPixels(double cssX, double cssY) const {
    // CSS pixels from the canvas's top-left to drawing-buffer pixels from its bottom-left.
    const double sx = cssWidth_ > 0 ? surface_.width / cssWidth_ : 1.0;
    const double sy = cssHeight_ > 0 ? surface_.height / cssHeight_ : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(surface_.height - cssY * sy)};
}

void WebPlatform::Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    cssLeft_ = CanvasLeft();
    cssTop_ = CanvasTop();
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    cssWidth_ = w;
    cssHeight_ = h;
    // The canvas itself is sized when a frame of the new size is shown (Show): sizing it clears it.
    // CSS pixels are 1/96 inch by definition; the device's own density is not exposed.
    surface_ = {pw, ph, static_cast<float>(ratio), static_cast<float>(96.0 * ratio)};
}

void WebPlatform::PollEvents(PlatformEvents& events) {
    events_ = &events;
    // Follows resizes and orientation changes (the page's CSS keeps a landscape screen portrait).
    Resize();
    for (const Pending& e : pending_) {
        switch (e.kind) {
            case Pending::Kind::Down:
                events.PointerDown(e.id, e.at);
                break;
            case Pending::Kind::Move:
                events.PointerMove(e.id, e.at);
                break;
            case Pending::Kind::Up:
                events.PointerUp(e.id, e.at);
                break;
        }
    }
    pending_.clear();
    // A file the player picked arrives with the input, never in the middle of a frame.
    if (files_) files_->Deliver();
}

float WebPlatform::FrameSeconds() {
    const double now = emscripten_get_now();
    // A tab coming back after a long stall plays on from where it was.
    const float dt = static_cast<float>(std::min((now - previousMs_) / 1000.0, 0.1));
    previousMs_ = now;
    AddPlayed(std::max(dt, 0.0f));
    return std::max(dt, 0.0f);
}

void WebPlatform::AskRenderer() {
    // Software WebGL: every frame's read-back would wait for the rasteriser, so draw ahead from the
    // first frame rather than after the first slow ones.
    if (SoftwareWebGl()) drawAhead_ = true;
}

void WebPlatform::BindFrameTarget(int width, int height) {
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (width != targetWidth_ || height != targetHeight_) {
        targetWidth_ = width;
        targetHeight_ = height;
        // RGB as the canvas (no alpha): a multisampled target resolves only onto its own format.
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGB8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    drew_ = true;
}

void WebPlatform::Show() {
    if (targetWidth_ != canvasWidth_ || targetHeight_ != canvasHeight_) {
        emscripten_set_canvas_element_size(kCanvas, targetWidth_, targetHeight_);
        canvasWidth_ = targetWidth_;
        canvasHeight_ = targetHeight_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shownOnce_) {
        shownOnce_ = true;
        FirstFrameShown();  // the page's loader gives way
    }
}

void WebPlatform::Present() {
    if (!drew_) return;
    drew_ = false;
    if (drawAhead_) {
        // Shown by the first animation frame after the GPU has finished it (AnimationFrame).
        fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        return;
    }
    Show();
    // How long the browser's frame takes once this task returns (AfterBrowserFrame).
    shownMs_ = emscripten_get_now();
    Later(AfterBrowserFrame, this);
}

void WebPlatform::Later(void (*task)(void*), void* arg) {
    PostTask(static_cast<int>(reinterpret_cast<intptr_t>(task)), arg);
}

void WebPlatform::AfterBrowserFrame(void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    if (p.drawAhead_) return;
    p.slowShows_ = emscripten_get_now() - p.shownMs_ > kSlowShowMs ? p.slowShows_ + 1 : 0;
    if (p.slowShows_ >= kSlowShowsToDrawAhead) p.drawAhead_ = true;
}

void WebPlatform::AnimationFrame(void (*frame)()) {
    frame_ = frame;
    if (!drawAhead_) {
        frame();
        return;
    }
    if (fence_) {
        // Still drawing: the canvas is left as it is, so the browser has nothing to read back.
        if (glClientWaitSync(static_cast<GLsync>(fence_), 0, 0) == GL_TIMEOUT_EXPIRED) return;
        glDeleteSync(static_cast<GLsync>(fence_));
        fence_ = nullptr;
        Show();
    }
    // The next frame is drawn once the browser's frame (and its read of the canvas) is over.
    if (!frameQueued_) {
        frameQueued_ = true;
        Later(RunFrameAhead, this);
    }
}

void WebPlatform::RunFrameAhead(void* self) {
    auto& p = *static_cast<WebPlatform*>(self);
    p.frameQueued_ = false;
    if (p.frame_ && !p.fence_) p.frame_();
}

void WebPlatform::SyncStorage() {
    SyncDataFolder();
}

void WebPlatform::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    previousMs_ = emscripten_get_now();
    if (events_) events_->VisibilityChanged(visible);
    // Hiding saves (the game pauses); a hidden page may be killed before an asynchronous sync ends.
    if (!visible) StashDataFolder();
}

}  // namespace hayride::platform
