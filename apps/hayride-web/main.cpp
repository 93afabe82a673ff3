// hayride-web: the game in the browser. The page (page/index.html) loads this module once the data
// folder is read back from IndexedDB; main starts the game in steps, each a task of its own (the
// font is baked a few glyphs a task), so that the page answers and draws its own loader meanwhile;
// the browser's main loop then calls the host's frame function.
// For tests and reviewers the page's window.hayride reads the game's state (docs/web.md).

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/common/GameHost.h"
#include "apps/common/GameState.h"
#include "engine/audio/LateAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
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
    // Start-up (Start): the step to run next and what the steps hand on.
    int startStep = 0;
    std::string scene;
    std::shared_ptr<engine::LateAudioDevice> audio;
    bool gestured = false;  // the player touched, clicked or typed before the sound device was made
    hayride::render::FontAtlas font;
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
    if (game && game->platform) game->platform->SetVisible(false);
}

// The player's first touch, click or key (the page's listener, in the gesture itself): the sound card
// opens now, the loops playing move to it.
EMSCRIPTEN_KEEPALIVE void hayride_audio_gesture() {
    if (!game) return;
    game->gestured = true;
    if (!game->audio || game->audio->opened()) return;
    game->audio->Open(game->host.started() ? game->host.world().clock().time : 0.0);
}

// A page kept by the browser and shown again (pageshow): plays on.
EMSCRIPTEN_KEEPALIVE void hayride_page_shown() {
    if (game && game->platform) game->platform->SetVisible(true);
}

}  // extern "C"

namespace {

// Glyphs are baked for at most this long a task.
constexpr double kBakeTaskMs = 3.0;

// One step of the start-up a task: the context, the sound (made silent, opened at the first gesture)
// and the renderer's name, the shaders handed to the driver, the font (a few glyphs a task), the
// game's storage and world, its first scene, the renderer once its shaders are built, then the main
// loop.
void Start(void*) {
    std::string error;
    switch (game->startStep++) {
        case 0:
            game->platform = hayride::platform::WebPlatform::Open(error);
            if (!game->platform) {
                Fail(error);
                return;
            }
            break;
        case 1:
            // Web Audio, opened at the first touch, click or key (hayride_audio_gesture): browsers
            // let it sound only from then on, and making it is a long wait. Sounds before it are silent.
            game->audio =
                std::make_shared<engine::LateAudioDevice>([] { return engine::OpenAlAudioDevice::Open(); });
            if (game->gestured) game->audio->Open(0.0);
            game->platform->AskRenderer();
            break;
        case 2: {
            // The shaders compile while the font is baked and the game starts; the last step takes them.
            hayride::render::RendererOptions fonts;
            fonts.bakedFont = &game->font;
            fonts.targetSamples = hayride::platform::WebPlatform::kSamples;
            game->renderer.Begin(fonts);
            break;
        }
        case 3:
            if (!game->font.Begin("/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf", error)) {
                std::fprintf(stderr, "hayride: %s; text is not drawn\n", error.c_str());
                ++game->startStep;  // nothing to bake
            }
            break;
        case 4: {
            using Clock = std::chrono::steady_clock;
            const auto begin = Clock::now();
            bool done = false;
            while (!done &&
                   std::chrono::duration<double, std::milli>(Clock::now() - begin).count() < kBakeTaskMs)
                done = game->font.BakeSome(1);
            if (!done) --game->startStep;
            break;
        }
        case 5:
        case 6: {
            // The page passes "--scene N|NAME" from its address (?scene=...); the host checks it
            // against the build list and the sandboxes, as the desktop game's --scene.
            hayride::app::HostOptions options{"/assets", "/data", game->scene, "", {}, {}, {}, {}, {}};
            options.haptics = game->platform->haptics();
            options.files = game->platform->files();
            options.audio = game->audio;
            // The storage, types and world in this task, the first scene in the next.
            const bool loading = game->startStep == 7;
            if ((loading ? game->host.LoadFirstScene(options, error) : game->host.Prepare(options, error)) !=
                0) {
                Fail(error);
                return;
            }
            break;
        }
        default: {
            if (!game->renderer.ShadersReady()) {
                --game->startStep;  // asked again in the next task
                break;
            }
            if (!game->renderer.Finish(error)) {
                Fail(error);
                return;
            }
            game->host.SetPrepare([](engine::World& w) { game->renderer.Prepare(w); });
            game->host.SetDraw([](engine::World& w, int width, int height) {
                // A frame that ends in a scene switch draws nothing: it would show the scene being
                // left, which the canvas still shows from the frame before, and a frame that leaves
                // the canvas alone is not rasterised and composited again, so the browser gives the
                // next frame (the new scene's first) that much sooner. Its counts stay the last drawn
                // frame's; it spent no time drawing.
                if (w.sceneSwitchPending()) {
                    game->last.gatherMs = game->last.submitMs = 0;
                    return;
                }
                game->platform->BindFrameTarget(width, height);
                game->last = game->renderer.Render(w, width, height);
            });
            emscripten_set_main_loop([] { game->platform->AnimationFrame(Frame); }, 0, false);
            return;
        }
    }
    hayride::platform::WebPlatform::Later(Start, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    game = new WebGame();  // lives as long as the page
    game->scene = argc >= 3 && std::string(argv[1]) == "--scene" ? argv[2] : "";
    hayride::platform::WebPlatform::Later(Start, nullptr);
    return 0;
}
