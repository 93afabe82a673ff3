#pragma once
// The running game as the app sees it: storage, the type registry, the build list and the first scene
// set up as in the simulator; one frame function shared by the window loop and the screenshot run;
// the renderer drawn at the world's render step; and the timing split for --stats.

#include <memory>
#include <string>

#include "apps/common/TouchScript.h"
#include "apps/hayride/FrameStats.h"
#include "apps/hayride/GameOptions.h"
#include "engine/core/Vector2.h"
#include "engine/scene/World.h"

namespace hayride::render {
class Renderer;
}

namespace hayride::app {

class GameSession {
public:
    GameSession();
    ~GameSession();

    // Opens the data folder, registers the types, reads the build and loads the first scene: the one
    // asked for, else the loader scene (0), or level 1 when the loader has nothing to show yet.
    // false with the message in error.
    bool Start(const GameOptions& options, std::string& error);

    engine::World& world() { return *world_; }

    // The renderer drawn at each render step into a viewport of width x height (nullptr: none).
    void SetRenderer(render::Renderer* renderer) { renderer_ = renderer; }
    void SetViewport(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Whether frames draw (a screenshot run draws only its last frame).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    // Touches and pauses replayed by game time. Positions are scaled by scale (a script written for the
    // simulator's 1080 x 1920 screen replayed on a smaller picture).
    void SetScript(sim::TouchScript script, engine::Vector2 scale = {1, 1}) {
        script_ = std::move(script);
        scriptScale_ = scale;
    }

    // Runs one frame of dt seconds: the script's due commands, the world's tick (drawing at its
    // render step). The sample's frameMs is the tick's alone; the caller adds waiting and swapping.
    FrameSample Frame(float dt);

    // Draws the world now (the world's render step calls it).
    void DrawNow();

private:
    void ApplyScript();

    std::unique_ptr<engine::World> world_;
    render::Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool drawing_ = true;
    sim::TouchScript script_;
    engine::Vector2 scriptScale_{1, 1};
    size_t nextCommand_ = 0;
    engine::Vector2 lastPosition_[8];
    double renderMs_ = 0;
    render::RenderStats lastRender_;
};

}  // namespace hayride::app
