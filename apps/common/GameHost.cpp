/*
 * Builds a world around the locked data folder, loads its first scene and then drives it one frame
 * at a time. Prepare must succeed before LoadFirstScene, a frame or an input event, since all of
 * these use world_. Drawing happens inside the world's tick: the render hook calls DrawNow, which
 * adds its time to renderMs_ for Frame to separate from the rest. PlatformFrame wraps Frame with a
 * platform's events, surface and presentation.
 */
#include "apps/common/GameHost.h"

#include <chrono>
#include <cstdlib>

#include "apps/common/AppSetup.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/RenderHook.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/world/StandardSystems.h"

namespace hayride::app {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

bool HasSomethingToShow(const engine::World& world) {
    return !world.FindObjectsOfType<engine::Graphic>().empty() ||
           !world.FindObjectsOfType<engine::MeshRenderer>().empty();
}

}  // namespace

GameHost::GameHost() = default;

GameHost::~GameHost() {
    // The hook holds this, and members are destroyed in reverse order, so draw_ goes before
    // world_. Clearing the hook keeps the world's teardown from calling into a half-destroyed
    // host.
    if (world_) world_->system<engine::RenderHook>().draw = nullptr;
    prepare_ = nullptr;
}

void GameHost::SetPrepare(std::function<void(engine::World&)> prepare) {
    prepare_ = std::move(prepare);
    // Scenes activated before this call have already passed the subscription made in Prepare, so
    // the new callback is run for them here.
    if (prepare_ && world_) prepare_(*world_);
}

int GameHost::Start(const HostOptions& options, std::string& error,
                    const std::function<void(engine::World&)>& beforeLoad) {
    if (int status = Prepare(options, error, beforeLoad); status != 0) return status;
    return LoadFirstScene(options, error);
}

int GameHost::Prepare(const HostOptions& options, std::string& error,
                      const std::function<void(engine::World&)>& beforeLoad) {
    // The world does not exist yet, so the storage services are gathered here and copied in below.
    // A folder that cannot be opened or locked thus ends the start before any world is made.
    engine::WorldServices storage;
    if (engine::Result<void> set = SetUpStorage(options.dataDir, dataLock_, storage); !set) {
        error = set.error().message;
        return 2;
    }
    RegisterAllTypes();
    world_ = std::make_unique<engine::World>(engine::StandardSystems());
    engine::World& w = *world_;
    w.services().dataFolder = storage.dataFolder;
    w.services().preferences = storage.preferences;
    // Assigned only when supplied, so the world otherwise keeps whatever it was constructed with.
    if (options.haptics) w.services().haptics = options.haptics;
    if (options.audio) w.services().audio = options.audio;
    if (options.files) w.services().files = options.files;
    w.screen() = options.screen;
    if (options.seed) w.random().InitState(*options.seed);
    w.system<engine::RenderHook>().draw = [this] { DrawNow(); };
    // prepare_ is looked up at each activation, so SetPrepare can set or replace it later without
    // subscribing again.
    w.onSceneActivated.Subscribe([this](engine::Scene&) {
        if (prepare_) prepare_(*world_);
    });
    // Runs after services, screen, seed and hooks are set, so the callback sees a configured world
    // that has no scene from this host yet.
    if (beforeLoad) beforeLoad(w);
    return 0;
}

int GameHost::LoadFirstScene(const HostOptions& options, std::string& error) {
    const int status = LoadScene(options, error);
    started_ = status == 0;
    return status;
}

int GameHost::LoadScene(const HostOptions& options, std::string& error) {
    engine::World& w = *world_;
    // Read even when a scene file is given, so a missing build list fails with status 2 in that
    // case too.
    auto build = engine::BuildList::Load(options.assets);
    if (!build) {
        error = build.error().message;
        return 2;
    }
    auto& manager = w.system<engine::SceneManager>();
    manager.SetBuildList(*build);
    if (!options.sceneFile.empty()) {
        engine::SceneLoadResult r = engine::SceneLoader().LoadFile(options.sceneFile, -1);
        if (!r) {
            for (const std::string& e : r.error().Lines()) engine::Log::Error(e);
            error = "cannot load " + options.sceneFile;
            return 1;
        }
        w.AddScene(std::move(r).value());
        return 0;
    }
    const int count = build->loadableCount();  // the sandboxes can be opened too
    // A name match wins over a number. With no scene called "3", the text "3" becomes index 3 if
    // the build has more than three scenes, while "3a" leaves strtol short of the end and gives
    // -1.
    int index = options.scene.empty() ? 0 : build->IndexOf(options.scene);
    if (index < 0) {
        char* end = nullptr;
        long n = std::strtol(options.scene.c_str(), &end, 10);
        index = (end && *end == '\0' && n >= 0 && n < count) ? static_cast<int>(n) : -1;
    }
    // Also catches an empty build, where the default index 0 is not below a count of 0.
    if (index < 0 || index >= count) {
        error = "no scene '" + options.scene + "' in the build (" + std::to_string(count) + " scenes)";
        return 2;
    }
    if (!manager.LoadSceneNow(index)) {
        error = "cannot load scene " + std::to_string(index) + " (see the errors above)";
        return 1;
    }
    // Moves on only when no scene was asked for; a loader scene requested by name or index stays,
    // even if it shows nothing.
    if (options.scene.empty() && !HasSomethingToShow(w) && manager.sceneCountInBuildSettings() > 1) {
        engine::Log::Info("the loader scene shows nothing yet: going on to scene 1");
        if (!manager.LoadSceneNow(1)) {
            error = "cannot load scene 1 (see the errors above)";
            return 1;
        }
    }
    return 0;
}

void GameHost::DrawNow() {
    if (!draw_ || !drawing_ || width_ <= 0 || height_ <= 0) return;
    auto t = Clock::now();
    draw_(*world_, width_, height_);
    // Added rather than assigned, so several draws within one tick are all counted; Frame resets
    // the sum.
    renderMs_ += MsSince(t);
}

FrameTiming GameHost::Frame(float dt) {
    // Applied before the tick so that this frame sees the input, and before the clock starts so
    // that replaying is not counted in frameMs.
    script_.Apply(*world_, onScriptPause_);
    renderMs_ = 0;
    auto& physics = world_->system<engine::PhysicsWorld>();
    // The step time is treated as a running total, so the frame's share is the difference across
    // the tick. A 12 ms tick with 3 ms of physics and 5 ms of drawing leaves 4 ms of logic.
    const double physicsBefore = physics.stepMilliseconds();
    auto t = Clock::now();
    world_->Tick(dt);
    FrameTiming s;
    s.frameMs = MsSince(t);
    s.physicsMs = physics.stepMilliseconds() - physicsBefore;
    s.renderMs = renderMs_;
    s.logicMs = s.frameMs - s.physicsMs - renderMs_;
    return s;
}

FrameTiming GameHost::PlatformFrame(platform::Platform& platform) {
    // Events arrive through the handlers below before the tick, so input polled now counts in this
    // frame.
    platform.PollEvents(*this);
    const platform::Surface surface = platform.surface();
    if (surface.width > 0 && surface.height > 0)
        world_->screen().Set(surface.width, surface.height,
                             surface.dpi > 0 ? surface.dpi : engine::Screen::kDefaultDpi);
    // Set even when a side is zero: the screen then keeps its last size and the world still ticks,
    // but DrawNow skips drawing.
    SetViewport(surface.width, surface.height);
    FrameTiming s = Frame(platform.FrameSeconds());
    platform.Present();
    return s;
}

void GameHost::PointerDown(int id, engine::Vector2 pixels) {
    world_->system<engine::EventSystem>().input().Down(id, pixels);
}

void GameHost::PointerMove(int id, engine::Vector2 pixels) {
    world_->system<engine::EventSystem>().input().Move(id, pixels);
}

void GameHost::PointerUp(int id, engine::Vector2 pixels) {
    world_->system<engine::EventSystem>().input().Up(id, pixels);
}

void GameHost::VisibilityChanged(bool visible) {
    // Repeated reports of the same visibility stop here, so the world is told only of changes.
    if (world_->isPaused() == !visible) return;
    world_->SetApplicationPaused(!visible);
}

}  // namespace hayride::app
