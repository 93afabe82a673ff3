// hayride: the game on the desktop (a window, the mouse as a finger) or as an offscreen screenshot.
// The command line is in GameOptions.h and docs/play.md.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "apps/common/AssetRoot.h"
#include "apps/common/GameHost.h"
#include "apps/common/GameState.h"
#include "apps/hayride/FrameStats.h"
#include "apps/hayride/GameOptions.h"
#include "apps/hayride/StressField.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/scene/Screen.h"
#include "platform/glfw/GlfwWindow.h"
#include "render/Renderer.h"
#ifdef HAYRIDE_SCREENSHOTS
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/OffscreenContext.h"
#include "platform/headless/PngWriter.h"
#endif

namespace {

using hayride::app::AddStressField;
using hayride::app::FrameSample;
using hayride::app::GameHost;
using hayride::app::GameOptions;
using Clock = std::chrono::steady_clock;

// A variable set to an empty string counts as unset; either X11 or Wayland is enough.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Starts the host on the first scene (with the stress field if asked) and readies the renderer on the
// current GL context, drawing at each render step; says why on failure.
bool StartGame(const GameOptions& o, GameHost& host, hayride::render::Renderer& renderer,
               hayride::render::RenderStats& drawn, std::shared_ptr<engine::AudioDevice> audio = nullptr) {
    // Looked up even when --assets is given, because the fonts come from it as well.
    hayride::app::AssetRoot root = hayride::app::FindAssetRoot();
    hayride::app::HostOptions ho;
    ho.assets = o.assets.empty() ? root.assets : o.assets;
    ho.dataDir = o.dataDir;
    // Without --scene the default in HostOptions stands.
    if (o.scene) ho.scene = *o.scene;
    ho.screen.Set(o.width, o.height);
    ho.seed = o.seed;
    ho.audio = std::move(audio);
    if (ho.assets.empty()) {
        std::fprintf(stderr, "hayride: cannot find the game's assets (looked in %s); pass --assets DIR\n",
                     root.searched.c_str());
        return false;
    }
    std::string error;
    hayride::render::RendererOptions ro;
    ro.font = root.font;
    ro.boldFont = root.boldFont;
    // The host goes first, and if it fails the renderer is not tried, so error holds the message
    // of the step that failed.
    if (host.Start(ho, error) != 0 || !renderer.Initialize(error, ro)) {
        std::fprintf(stderr, "hayride: %s\n", error.c_str());
        return false;
    }
    // Has to follow the host's start, since the boxes are laid in the active scene.
    AddStressField(host.world(), o.stress);
    // Both callbacks keep references to the caller's renderer, and the second to drawn as well, so
    // those objects must live as long as the host runs frames.
    host.SetPrepare([&renderer](engine::World& w) { renderer.Prepare(w); });
    host.SetDraw([&renderer, &drawn](engine::World& w, int width, int height) {
        // A frame that doesn't draw leaves the counts of the last drawn one here.
        drawn = renderer.Render(w, width, height);
    });
    return true;
}

using FrameLog = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// --frame-log: every frame's figures into the file named, beside the stats lines.
bool OpenFrameLog(const GameOptions& o, hayride::app::FrameStats& stats, FrameLog& log) {
    if (o.frameLog.empty()) return true;
    log.reset(std::fopen(o.frameLog.c_str(), "w"));
    // A failed open leaves log null, and unique_ptr doesn't call fclose on a null pointer.
    if (!log) {
        std::fprintf(stderr, "hayride: cannot write %s\n", o.frameLog.c_str());
        return false;
    }
    // stats only borrows the file: the caller's log closes it, so log must outlive the last Add.
    stats.LogFrames(log.get());
    return true;
}

#ifdef HAYRIDE_SCREENSHOTS
// Game time moves by this much a frame however fast the machine is, so the same --at gives the
// same number of frames.
constexpr float kScreenshotStep = 1.0f / 60.0f;

// Runs the game offscreen for a fixed number of frames and writes the last one as a PNG. The
// context is made first because StartGame readies the renderer on it. Returns 2 for a touch script
// that can't be loaded and 1 for the other failures.
int Screenshot(const GameOptions& o) {
    std::string error;
    auto context = hayride::platform::OffscreenContext::Create(o.width, o.height, error);
    if (!context) {
        std::fprintf(stderr, "hayride: cannot render offscreen: %s\n", error.c_str());
        return 1;
    }
    hayride::sim::TouchScript script;
    if (!o.script.empty()) {
        auto loaded = hayride::sim::TouchScript::Load(o.script, error);
        if (!loaded) {
            std::fprintf(stderr, "hayride: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }
    GameHost host;
    hayride::render::Renderer renderer;
    hayride::render::RenderStats drawn;
    if (!StartGame(o, host, renderer, drawn)) return 1;
    // Set before the loop, so the script is in place from the first frame.
    host.SetScript(hayride::app::ScriptPlayer(std::move(script), o.width, o.height));
    hayride::platform::HeadlessPlatform platform(o.width, o.height, kScreenshotStep);
    hayride::app::FrameStats stats;
    FrameLog frameLog(nullptr, std::fclose);
    if (!OpenFrameLog(o, stats, frameLog)) return 1;
    // Fixed steps up to the asked time; only the last frame draws unless --stats measures them all.
    long frames = std::max(1L, std::lround(o.at / kScreenshotStep));
    // --at 2 gives 120 frames; --at 0 rounds to 0 and is raised to 1, so there is still a picture
    // to write.
    for (long f = 0; f < frames; ++f) {
        host.SetDrawing(o.stats || f == frames - 1);
        auto t = Clock::now();
        // Values in braces are evaluated left to right, so the frame has run, and updated drawn if
        // it drew, before drawn is copied into the sample.
        FrameSample s{host.PlatformFrame(platform), drawn};
        if (o.stats) {
            context->Finish();  // a frame's time includes the drawing it queued
            // Replaces the host's own figure, which was taken before the Finish above.
            s.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            stats.Add(s, stdout);
        }
    }
    // The run can end partway through an interval; this prints the frames left since the last
    // line.
    if (o.stats) stats.Flush(stdout);
    if (!o.state.empty()) {
        // The moment drawn, as the simulator's state line has it: whether a panel or the card is up.
        std::ofstream state(o.state, std::ios::trunc);
        state << hayride::app::GameState(host.world()).dump() << '\n';
        // A failed open leaves the stream in a failed state, so this one test covers that too.
        if (!state) {
            std::fprintf(stderr, "hayride: cannot write the state to %s\n", o.state.c_str());
            return 1;
        }
    }
    if (!hayride::platform::WritePng(o.screenshot, o.width, o.height, context->ReadPixels())) {
        std::fprintf(stderr, "hayride: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    // The time printed is that of the frames run, not the one asked for: --at 0 runs one frame and
    // reports 0.02 s.
    std::printf("wrote %s (%dx%d, %.2f s of game time, %s)\n", o.screenshot.c_str(), o.width, o.height,
                static_cast<double>(frames) * kScreenshotStep, context->rendererName().c_str());
    return 0;
}
#else
// Keeps the same signature, so main can call it in either build; the status matches that of a bad
// command line.
int Screenshot(const GameOptions&) {
    std::fprintf(stderr,
                 "hayride: this build takes no screenshots (configure with HAYRIDE_SCREENSHOTS=ON)\n");
    return 2;
}
#endif

// Runs frames until the window asks to quit. The display is checked first, so that a machine
// without one gets a hint at the headless ways to run instead of a window error.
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
    // Opened before StartGame, which needs a current GL context for the renderer.
    auto window = hayride::platform::GlfwWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "hayride: %s; try 'hayride --screenshot FILE.png --at SECONDS' (docs/play.md)\n",
                     error.c_str());
        return 1;
    }
    GameHost host;
    hayride::render::Renderer renderer;
    hayride::render::RenderStats drawn;
    // Only the window run passes a sound device; Screenshot leaves it at nullptr.
    if (!StartGame(o, host, renderer, drawn, engine::AudioSystem::OpenDefaultDevice())) return 1;
    hayride::app::FrameStats stats;
    FrameLog frameLog(nullptr, std::fclose);
    if (!OpenFrameLog(o, stats, frameLog)) return 1;
    while (!window->ShouldQuit()) {
        auto t = Clock::now();
        FrameSample s{host.PlatformFrame(*window), drawn};
        if (o.stats) {
            // Wall time around the whole call; what it has beyond logic, physics and render is the
            // wait/swap of the stats line.
            s.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            stats.Add(s, stdout);
        }
    }
    // Closing is leaving the app: the game saves on pause.
    host.VisibilityChanged(false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = hayride::app::ParseGameOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // --help ends here too: its usage text arrives in error, so it goes to standard error with
        // status 2.
        return 2;
    }
    // The picture's path alone picks the mode; ParseGameOptions has already made sure that --at
    // came with it.
    return options->screenshot.empty() ? Play(*options) : Screenshot(*options);
}
