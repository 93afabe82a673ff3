#pragma once
// The runtime host: what every app runs the game through. It opens (and locks) the data folder and the
// preferences, registers the types, reads the build list and loads the first scene; it owns the one
// frame function (the touch script's due commands, the world's tick, drawing at the world's render
// step); and it takes a platform's input and visibility events. The desktop window, the browser's
// main loop, the screenshot run, the simulator and the tests all drive frames through it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/common/ScriptPlayer.h"
#include "engine/core/Vector2.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "platform/Platform.h"

namespace hayride::app {

struct HostOptions {
    std::string assets;            // folder holding build.json
    std::string dataDir;           // data folder override; empty: the platform default
    std::string scene;             // build index or scene name; empty: the loader (0), or level 1 when the
                                   // loader has nothing to show
    std::string sceneFile;         // a scene file outside the build instead
    engine::Screen screen;         // the world's screen until the platform reports its surface
    std::optional<uint64_t> seed;  // the world's random seed; unset: from the clock
    std::shared_ptr<engine::Haptics> haptics;     // the platform's; none: no haptics
    std::shared_ptr<engine::AudioDevice> audio;   // the sound card; none: silent
    std::shared_ptr<engine::FileExchange> files;  // the platform's; none: no files in or out
};

// Where one frame's time went, in milliseconds.
struct FrameTiming {
    double frameMs = 0;    // the whole tick (the caller adds waiting and swapping)
    double logicMs = 0;    // the tick less physics and drawing
    double physicsMs = 0;  // the fixed steps' physics
    double renderMs = 0;   // the draw callback
};

class GameHost : public platform::PlatformEvents {
public:
    GameHost();
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up storage, types and the world, calls beforeLoad (for listeners that must see the first
    // scene arrive), then loads the first scene. Returns 0, else an exit status with the message in
    // error: 2 for a bad request (no data folder, one that another process uses, no build list, no
    // such scene), 1 for a scene that fails to load (its errors are logged). The data folder stays
    // locked while the host lives.
    int Start(const HostOptions& options, std::string& error,
              const std::function<void(engine::World&)>& beforeLoad = {});
    // Start in two calls, for a caller that runs them in tasks of their own (the browser's start-up):
    // Prepare sets up storage, types and the world and calls beforeLoad; LoadFirstScene loads the
    // first scene. The same statuses as Start's; nothing runs in the world between them.
    int Prepare(const HostOptions& options, std::string& error,
                const std::function<void(engine::World&)>& beforeLoad = {});
    int LoadFirstScene(const HostOptions& options, std::string& error);

    engine::World& world() { return *world_; }
    // True once the first scene is loaded.
    bool started() const { return started_; }

    // Called at the world's render step with the viewport in pixels (unset: nothing is drawn).
    void SetDraw(std::function<void(engine::World&, int width, int height)> draw) { draw_ = std::move(draw); }
    // Called with the world once a scene has been loaded and woken, before its first frame (and at
    // once for the scenes loaded already): the renderer reads what it draws of a new scene there, at
    // the load, rather than in a frame. Unset: nothing is called.
    void SetPrepare(std::function<void(engine::World&)> prepare);
    // Whether frames draw (a screenshot run draws only its last frame).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    void SetViewport(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Touches and pauses replayed by game time; onPause hears the script's pauses and resumes.
    void SetScript(ScriptPlayer script, std::function<void(bool paused)> onPause = {}) {
        script_ = std::move(script);
        onScriptPause_ = std::move(onPause);
    }
    // The frame function: the script's due commands, then the world's tick of dt seconds.
    FrameTiming Frame(float dt);
    // One frame on a platform: its events, its surface as the screen and viewport, Frame with its
    // frame time, then Present. The desktop loop and the browser's main loop call this.
    FrameTiming PlatformFrame(platform::Platform& platform);

    // Platform events go to the world's pointer input and application pause.
    void PointerDown(int id, engine::Vector2 pixels) override;
    void PointerMove(int id, engine::Vector2 pixels) override;
    void PointerUp(int id, engine::Vector2 pixels) override;
    void VisibilityChanged(bool visible) override;

    // The render step's hook calls back into the host.
    void DrawNow();

private:
    int LoadScene(const HostOptions& options, std::string& error);  // LoadFirstScene's work

    engine::DataFolderLock dataLock_;  // the data folder, while this host uses it
    std::unique_ptr<engine::World> world_;
    bool started_ = false;
    std::function<void(engine::World&, int, int)> draw_;
    std::function<void(engine::World&)> prepare_;
    std::function<void(bool)> onScriptPause_;
    ScriptPlayer script_;
    int width_ = 0, height_ = 0;
    bool drawing_ = true;
    double renderMs_ = 0;
};

}  // namespace hayride::app
