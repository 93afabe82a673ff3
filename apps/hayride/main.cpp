// hayride: the game on the desktop (a window, the mouse as a finger) or as an offscreen screenshot.
// The command line is in GameOptions.h and docs/play.md.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "apps/hayride/GameSession.h"
#include "apps/hayride/StressField.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Screen.h"
#include "platform/glfw/GlfwWindow.h"
#include "platform/headless/OffscreenContext.h"
#include "platform/headless/PngWriter.h"
#include "render/Renderer.h"

namespace {

using hayride::app::AddStressField;
using hayride::app::FrameSample;
using hayride::app::GameOptions;
using hayride::app::GameSession;
using Clock = std::chrono::steady_clock;

constexpr float kScreenshotStep = 1.0f / 60.0f;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Loads the first scene (with the stress field if asked) and readies the renderer on the current GL
// context; says why on failure.
bool StartGame(const GameOptions& o, GameSession& session, hayride::render::Renderer& renderer) {
    std::string error;
    if (!session.Start(o, error) || !renderer.Initialize(error)) {
        std::fprintf(stderr, "hayride: %s\n", error.c_str());
        return false;
    }
    AddStressField(session.world(), o.stress);
    return true;
}

int Screenshot(const GameOptions& o) {
    std::string error;
    auto context = hayride::platform::OffscreenContext::Create(o.width, o.height, error);
    if (!context) {
        std::fprintf(stderr, "hayride: cannot render offscreen: %s\n", error.c_str());
        return 1;
    }
    engine::Screen::Set(o.width, o.height);
    GameSession session;
    hayride::sim::TouchScript script;
    if (!o.script.empty()) {
        auto loaded = hayride::sim::TouchScript::Load(o.script, error);
        if (!loaded) {
            std::fprintf(stderr, "hayride: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }
    hayride::render::Renderer renderer;
    if (!StartGame(o, session, renderer)) return 1;
    // Scripts are written for the simulator's default screen.
    session.SetScript(std::move(script), {static_cast<float>(o.width) / engine::Screen::kDefaultWidth,
                                          static_cast<float>(o.height) / engine::Screen::kDefaultHeight});
    session.SetRenderer(&renderer);
    session.SetViewport(o.width, o.height);
    hayride::app::FrameStats stats;
    // Fixed steps up to the asked time; only the last frame draws unless --stats measures them all.
    long frames = std::max(1L, std::lround(o.at / kScreenshotStep));
    for (long f = 0; f < frames; ++f) {
        session.SetDrawing(o.stats || f == frames - 1);
        auto t = Clock::now();
        FrameSample s = session.Frame(kScreenshotStep);
        if (o.stats) {
            context->Finish();  // a frame's time includes the drawing it queued
            s.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            stats.Add(s, stdout);
        }
    }
    if (o.stats) stats.Flush(stdout);
    if (!hayride::platform::WritePng(o.screenshot, o.width, o.height, context->ReadPixels())) {
        std::fprintf(stderr, "hayride: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d, %.2f s of game time, %s)\n", o.screenshot.c_str(), o.width, o.height,
                static_cast<double>(frames) * kScreenshotStep, context->rendererName().c_str());
    return 0;
}

int Play(const GameOptions& o) {
    if (!HasDisplay()) {
        std::fprintf(
            stderr,
            "hayride: no display ($DISPLAY and $WAYLAND_DISPLAY are unset): try 'hayride --screenshot "
            "FILE.png --at SECONDS' or the headless 'hayride-sim' (docs/play.md)\n");
        return 1;
    }
    std::string error;
    hayride::platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    auto window = hayride::platform::GlfwWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "hayride: %s; try 'hayride --screenshot FILE.png --at SECONDS' (docs/play.md)\n",
                     error.c_str());
        return 1;
    }
    engine::AudioSystem::OpenDefaultDevice();
    GameSession session;
    hayride::render::Renderer renderer;
    if (!StartGame(o, session, renderer)) return 1;
    session.SetRenderer(&renderer);
    window->Attach(&session.world());
    hayride::app::FrameStats stats;
    auto previous = Clock::now();
    while (!window->shouldClose()) {
        window->PollEvents();
        auto now = Clock::now();
        // A long stall (a dragged window, a breakpoint) counts as one short frame.
        float dt = std::min(std::chrono::duration<float>(now - previous).count(), 0.1f);
        previous = now;
        session.SetViewport(window->framebufferWidth(), window->framebufferHeight());
        FrameSample s = session.Frame(dt);
        window->SwapBuffers();
        if (o.stats) {
            s.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
            stats.Add(s, stdout);
        }
    }
    // Closing is leaving the app: the game saves on pause.
    session.world().SetApplicationPaused(true);
    window->Attach(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = hayride::app::ParseGameOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return options->screenshot.empty() ? Play(*options) : Screenshot(*options);
}
