// hayride-web: the game in the browser. The page (page/index.html) loads this module once the data
// folder is read back from IndexedDB; the browser's main loop then calls the host's frame function.
// For tests and reviewers the page's window.hayride reads the game's state (docs/web.md).

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/common/GameHost.h"
#include "apps/common/GameState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "platform/web/WebPlatform.h"
#include "render/Renderer.h"

namespace {

struct WebGame {
    std::unique_ptr<hayride::platform::WebPlatform> platform;
    hayride::app::GameHost host;
    hayride::render::Renderer renderer;
    // The level the last level frame began with. A scene is made while the one it replaces still
    // lives, so the next level never has this one's address.
    const engine::Scene* lastLevel = nullptr;
    std::string state;
    // The cost of the frames since the last read of the stats: sums of the tick's parts and the
    // renderer's counts of the last frame.
    int frames = 0;
    hayride::app::FrameTiming sum;
    double gatherMs = 0, submitMs = 0;
    hayride::render::RenderStats last;
    std::string stats;
};
WebGame* game = nullptr;

EM_JS(void, AnnounceLevelFrame, (int buildIndex), {
    if (Module.hayrideLevelFrame) Module.hayrideLevelFrame(buildIndex);
});

EM_JS(void, ShowFailure, (const char* message), {
    if (Module.hayrideFailed) Module.hayrideFailed(UTF8ToString(message));
});

void Frame() {
    // A scene switched to at the end of a frame is started and drawn by the next one: a level's first
    // frame is the one that begins with it active (announced once drawn, for ready and levelFrames).
    const engine::Scene* scene = game->host.world().activeScene();
    const bool inLevel = scene && scene->buildIndex() != 0;  // a level, or a sandbox opened by its name
    const hayride::app::FrameTiming t = game->host.PlatformFrame(*game->platform);
    ++game->frames;
    game->sum.frameMs += t.frameMs;
    game->sum.logicMs += t.logicMs;
    game->sum.physicsMs += t.physicsMs;
    game->sum.renderMs += t.renderMs;
    game->gatherMs += game->last.gatherMs;
    game->submitMs += game->last.submitMs;
    if (inLevel && scene != game->lastLevel) {
        game->lastLevel = scene;
        AnnounceLevelFrame(scene->buildIndex());
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "hayride: %s\n", message.c_str());
    ShowFailure(message.c_str());
    return 1;
}

}  // namespace

extern "C" {

// The game's state as JSON text (apps/common/GameState.h); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* hayride_state() {
    if (!game || !game->host.started()) return "{}";
    game->state = hayride::app::GameState(game->host.world()).dump();
    return game->state.c_str();
}

// The main thread's time per frame (milliseconds, means over the frames since the last call) and
// the renderer's counts of the last frame, as JSON text; valid until the next call. Starts a new
// window of frames.
EMSCRIPTEN_KEEPALIVE const char* hayride_frame_stats() {
    if (!game) return "{}";
    const double n = game->frames > 0 ? game->frames : 1;
    const hayride::render::RenderStats& r = game->last;
    nlohmann::json s = {{"frames", game->frames},
                        {"cpuMs", game->sum.frameMs / n},
                        {"logicMs", game->sum.logicMs / n},
                        {"physicsMs", game->sum.physicsMs / n},
                        {"renderMs", game->sum.renderMs / n},
                        {"gatherMs", game->gatherMs / n},
                        {"submitMs", game->submitMs / n},
                        {"drawCalls", r.drawCalls},
                        {"instances", r.instances},
                        {"meshRenderers", r.meshRenderers},
                        {"uiQuads", r.uiQuads},
                        {"particles", r.particles}};
    game->frames = 0;
    game->sum = {};
    game->gatherMs = game->submitMs = 0;
    game->stats = s.dump();
    return game->stats.c_str();
}

// Saves now, as a hidden page does, and plays on.
EMSCRIPTEN_KEEPALIVE void hayride_save() {
    if (!game || !game->host.started()) return;
    game->host.VisibilityChanged(false);
    game->host.VisibilityChanged(true);
}

// The page is going away (pagehide): save while there is still time.
EMSCRIPTEN_KEEPALIVE void hayride_page_hidden() {
    if (game) game->platform->SetVisible(false);
}

// A page kept by the browser and shown again (pageshow): plays on.
EMSCRIPTEN_KEEPALIVE void hayride_page_shown() {
    if (game) game->platform->SetVisible(true);
}

}  // extern "C"

int main(int argc, char** argv) {
    game = new WebGame();  // lives as long as the page
    std::string error;
    game->platform = hayride::platform::WebPlatform::Open(error);
    if (!game->platform) return Fail(error);
    // Web Audio; the page resumes it on the first touch, as browsers ask.
    // The page passes "--scene N|NAME" from its address (?scene=...); the host checks it against the
    // build list and the sandboxes, as the desktop game's --scene.
    const std::string scene = argc >= 3 && std::string(argv[1]) == "--scene" ? argv[2] : "";
    hayride::app::HostOptions options{"/assets", "/data", scene, "", {}, {}, {}, {}, {}};
    options.haptics = game->platform->haptics();
    options.files = game->platform->files();
    options.audio = engine::AudioSystem::OpenDefaultDevice();
    if (game->host.Start(options, error) != 0) return Fail(error);
    hayride::render::RendererOptions fonts;
    fonts.font = "/fonts/DejaVuSans.ttf";
    fonts.boldFont = "/fonts/DejaVuSans-Bold.ttf";
    if (!game->renderer.Initialize(error, fonts)) return Fail(error);
    game->host.SetPrepare([](engine::World& w) { game->renderer.Prepare(w); });
    game->host.SetDraw([](engine::World& w, int width, int height) {
        // A frame that ends in a scene switch draws nothing: it would show the scene being left, which
        // the canvas still shows from the frame before, and a frame that leaves the canvas alone is not
        // rasterised and composited again, so the browser gives the next frame (the new scene's first)
        // that much sooner. Its counts stay the last drawn frame's; it spent no time drawing.
        if (w.sceneSwitchPending()) {
            game->last.gatherMs = game->last.submitMs = 0;
            return;
        }
        game->last = game->renderer.Render(w, width, height);
    });
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
