#pragma once
// The browser back end: a WebGL2 context on the page's canvas (#canvas) sized to its CSS box at the
// device pixel ratio; touches (each finger its own id, the first one 0) and the mouse as pointers,
// anywhere on the page (a drag begun beside a letterboxed canvas starts at its nearest edge);
// the page hidden or shown as visibility, delivered at once (a hidden tab gets no more frames and
// may be killed); the data folder mirrored to IndexedDB after each write (the page script keeps one
// sync in flight); haptics through the vibration call; files offered as downloads and picked with
// the browser's file picker (BrowserFileExchange). The page's script (apps/hayride-web/page)
// mounts and loads the data folder before main runs.
//
// Frames are drawn into a multisampled target of the platform's own and resolved onto the canvas by
// Present. A browser that composites in software (no GPU acceleration: a blocklisted driver, a
// virtual machine, a headless browser) reads the canvas back on the main thread at the end of every
// frame in which it changed, and so waits there for the GPU to finish drawing it: tens of
// milliseconds a frame on a software rasteriser, in which no input is handled. Where WebGL itself
// runs in software, or once that wait is seen, a frame is drawn in a task of its own after the browser's
// frame and resolved onto the canvas in the first animation frame after the GPU has finished it: the main
// thread waits for the resolve alone. Elsewhere a frame is shown in the animation frame that drew it, as
// before.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/web/BrowserFileExchange.h"

namespace hayride::platform {

class WebPlatform : public Platform {
public:
    // Makes the WebGL2 context current and hooks the page's events; nullptr with the reason in error
    // when the browser has no WebGL2.
    static std::unique_ptr<WebPlatform> Open(std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void PollEvents(PlatformEvents& events) override;
    Surface surface() const override { return surface_; }
    float FrameSeconds() override;
    // Resolves the frame onto the canvas now, or (drawing ahead) marks it to be shown once the GPU has
    // finished it; the browser shows the canvas when the task that changed it returns.
    void Present() override;
    bool ShouldQuit() const override { return false; }
    void SyncStorage() override;
    const char* name() const override { return "web"; }
    std::shared_ptr<engine::Haptics> haptics() const override { return haptics_; }
    std::shared_ptr<engine::FileExchange> files() const override { return files_; }

    // Runs task(arg) in a task of its own once the tasks the page has queued have run: a message the
    // page posts to itself, which no timer clamping delays.
    static void Later(void (*task)(void*), void* arg);

    // The frame target's samples: what the browser's own antialiasing takes, and what every WebGL2
    // has (GL_MAX_SAMPLES is at least 4, so it is not asked: a wait for the GPU process).
    static constexpr int kSamples = 4;

    // The main loop's animation frame: runs the game's frame (frame) in it, or, drawing ahead, shows
    // the frame drawn last once the GPU has finished it and runs the next one after the browser's frame.
    void AnimationFrame(void (*frame)());
    // Asks the WebGL renderer's name (a wait for the GPU process, so once and in a start-up task of
    // its own): software WebGL draws ahead from the first frame.
    void AskRenderer();
    // Binds the frame's target, width x height pixels (the surface's), for the renderer to draw into.
    void BindFrameTarget(int width, int height);
    // True once frames are drawn ahead of the animation frame that shows them.
    bool drawingAhead() const { return drawAhead_; }

    // The page is going away, was hidden or shown again (pagehide, visibilitychange, pageshow): tells
    // the host now; hiding also keeps a copy of the data folder that
    // is written at once (the page script's).
    void SetVisible(bool visible);

    struct Pending {
        enum class Kind { Down, Move, Up } kind;
        int id;
        engine::Vector2 at;
    };
    // Used by the event callbacks.
    void Queue(Pending::Kind kind, int id, engine::Vector2 at) { pending_.push_back({kind, id, at}); }
    int FingerId(int browserId, bool allocate);
    void ReleaseFinger(int browserId);
    // A pointer's first place (window CSS pixels) as drawing-buffer pixels, moved onto the canvas's
    // nearest edge when it lies outside; the rest of its drag (DragAt) is moved as far.
    engine::Vector2 StartDrag(int id, double clientX, double clientY);
    engine::Vector2 DragAt(int id, double clientX, double clientY) const;
    // Canvas CSS pixels from its top-left to drawing-buffer pixels from its bottom-left.
    engine::Vector2 ToPixels(double cssX, double cssY) const;
    bool mouseDown = false;
    int touchesDown = 0;

private:
    std::shared_ptr<engine::Haptics> haptics_;    // the browser's vibration
    std::shared_ptr<BrowserFileExchange> files_;  // the browser's download and file picker
    WebPlatform() = default;
    void Resize();
    void Show();  // resolves the target onto the canvas, sized to it
    static void RunFrameAhead(void* self);
    static void AfterBrowserFrame(void* self);

    int context_ = 0;
    PlatformEvents* events_ = nullptr;  // the host, once it polled
    std::vector<Pending> pending_;
    std::vector<int> fingers_;  // browser touch identifier per pointer id (-1: free); id 0 is the mouse's too
    std::vector<engine::Vector2> shift_;  // per pointer id: how far its drag is moved onto the canvas
    Surface surface_;
    double cssWidth_ = 0, cssHeight_ = 0;
    double cssLeft_ = 0, cssTop_ = 0;  // the canvas's place in the window
    double previousMs_ = 0;
    bool visible_ = true;

    // The frame's target: a multisampled colour and depth renderbuffer of targetWidth_ x targetHeight_.
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;

    int canvasWidth_ = 0, canvasHeight_ = 0;  // the canvas's drawing buffer
    bool drew_ = false;                       // the game frame drew into the target
    bool shownOnce_ = false;                  // a frame has been shown on the canvas
    // Drawing ahead (see above): the frame waiting for the GPU, and whether the next game frame waits
    // for its task. slowShows_ counts frames in a row whose browser frame took over kSlowShowMs after
    // the game's frame had shown them.
    void* fence_ = nullptr;
    bool drawAhead_ = false, frameQueued_ = false;
    void (*frame_)() = nullptr;
    double shownMs_ = 0;
    int slowShows_ = 0;
};

}  // namespace hayride::platform
