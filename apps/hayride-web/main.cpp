// hayride-web: the game in the browser. The page (page/index.html) loads this module once the data
// folder is read back from IndexedDB; the browser's main loop then calls the host's frame function.
// For tests and reviewers the page's window.hayride reads the game's state (docs/web.md).

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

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
    bool drewLevel = false;
    std::string state;
};
WebGame* game = nullptr;

EM_JS(void, AnnounceLevelFrame, (), {
    if (Module.hayrideLevelFrame) Module.hayrideLevelFrame();
});

EM_JS(void, ShowFailure, (const char* message), {
    if (Module.hayrideFailed) Module.hayrideFailed(UTF8ToString(message));
});

void Frame() {
    game->host.PlatformFrame(*game->platform);
    if (!game->drewLevel) {
        const engine::Scene* scene = game->host.world().activeScene();
        if (scene && scene->buildIndex() >= 1) {
            game->drewLevel = true;
            AnnounceLevelFrame();
        }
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

int main() {
    game = new WebGame();  // lives as long as the page
    std::string error;
    game->platform = hayride::platform::WebPlatform::Open(error);
    if (!game->platform) return Fail(error);
    // Web Audio; the page resumes it on the first touch, as browsers ask.
    engine::AudioSystem::OpenDefaultDevice();
    hayride::app::HostOptions options{"/assets", "/data", "", ""};
    if (game->host.Start(options, error) != 0) return Fail(error);
    hayride::render::RendererOptions fonts;
    fonts.font = "/fonts/DejaVuSans.ttf";
    fonts.boldFont = "/fonts/DejaVuSans-Bold.ttf";
    if (!game->renderer.Initialize(error, fonts)) return Fail(error);
    game->host.SetDraw(
        [](engine::World& w, int width, int height) { game->renderer.Render(w, width, height); });
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
