/*
 * Sets up storage, types, a world and its first scene, then runs the game one frame at a time.
 * Each frame applies the script commands that are due and ticks the world, and the world calls
 * back through its render hook to draw. The time spent drawing is gathered during the tick and
 * split out afterwards. Start has to succeed before Frame, since the world doesn't exist until
 * then.
 */
#include "apps/hayride/GameSession.h"

#include <chrono>

#include "apps/common/AppSetup.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/RenderHook.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/world/StandardSystems.h"
#include "render/Renderer.h"

namespace hayride::app {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One Graphic or one MeshRenderer anywhere in the world is enough; Start uses this to tell whether
// the loader scene is still blank.
bool HasSomethingToShow(const engine::World& world) {
    return !world.FindObjectsOfType<engine::Graphic>().empty() ||
           !world.FindObjectsOfType<engine::MeshRenderer>().empty();
}

}  // namespace

GameSession::GameSession() = default;

// The hook's lambda holds a pointer to this session, so it is cleared before the members go. The
// world is null if Start failed early or was not called.
GameSession::~GameSession() {
    if (world_) world_->system<engine::RenderHook>().draw = nullptr;
}

bool GameSession::Start(const GameOptions& options, std::string& error) {
    if (std::string e = SetUpStorage(options.dataDir); !e.empty()) {
        error = e;
        return false;
    }
    RegisterAllTypes();
    world_ = std::make_unique<engine::World>(engine::StandardSystems());
    engine::World& w = *world_;
    w.system<engine::RenderHook>().draw = [this] { DrawNow(); };

    auto build = engine::BuildList::Load(options.assets, error);
    if (!build) return false;
    auto& manager = w.system<engine::SceneManager>();
    manager.SetBuildList(*build);
    int index = options.scene.value_or(0);
    if (index >= manager.sceneCountInBuildSettings()) {
        error = "no scene " + std::to_string(index) + " in the build (" +
                std::to_string(manager.sceneCountInBuildSettings()) + " scenes)";
        return false;
    }
    if (!manager.LoadSceneNow(index)) {
        error = "cannot load scene " + std::to_string(index) + " (see the errors above)";
        return false;
    }
    // Only the default start moves on; a scene asked for by the user stays even when it shows
    // nothing.
    if (!options.scene && !HasSomethingToShow(w) && manager.sceneCountInBuildSettings() > 1) {
        engine::Log::Info("the loader scene shows nothing yet: going on to scene 1");
        if (!manager.LoadSceneNow(1)) {
            error = "cannot load scene 1 (see the errors above)";
            return false;
        }
    }
    return true;
}

// Runs before the tick, so input due now is seen in this same frame. The index only moves forward:
// each command is applied once, in script order, and several may fall in one frame.
void GameSession::ApplyScript() {
    auto& input = world_->system<engine::EventSystem>().input();
    double now = world_->clock().time;
    // As in the simulator: a command takes effect in the first frame whose start time reaches it.
    while (nextCommand_ < script_.commands.size() && script_.commands[nextCommand_].time <= now + 1e-9) {
        const sim::ScriptCommand& c = script_.commands[nextCommand_++];
        // Pointers share eight slots by remainder, so 1 and 9 use the same one. Down and Move
        // store the position here because Up takes the last one stored and ignores its own.
        engine::Vector2& last = lastPosition_[static_cast<size_t>(c.pointer) % 8];
        // At a scale of 0.5, the script point (540, 960) becomes (270, 480).
        engine::Vector2 at{c.x * scriptScale_.x, c.y * scriptScale_.y};
        switch (c.kind) {
            case sim::ScriptCommand::Kind::Down:
                input.Down(c.pointer, last = at);
                break;
            case sim::ScriptCommand::Kind::Move:
                input.Move(c.pointer, last = at);
                break;
            case sim::ScriptCommand::Kind::Up:
                input.Up(c.pointer, last);
                break;
            case sim::ScriptCommand::Kind::Pause:
                world_->SetApplicationPaused(true);
                break;
            case sim::ScriptCommand::Kind::Resume:
                world_->SetApplicationPaused(false);
                break;
        }
    }
}

// Reached from inside Tick through the hook. When it returns early, lastRender_ keeps the counts
// of the last frame that was drawn.
void GameSession::DrawNow() {
    if (!renderer_ || !drawing_ || width_ <= 0 || height_ <= 0) return;
    auto t = Clock::now();
    lastRender_ = renderer_->Render(*world_, width_, height_);
    // Added, not set, so several draws within one tick all count; Frame zeroes the sum before each
    // tick.
    renderMs_ += MsSince(t);
}

FrameSample GameSession::Frame(float dt) {
    ApplyScript();
    renderMs_ = 0;
    auto& physics = world_->system<engine::PhysicsWorld>();
    // The physics counter runs on from frame to frame, so the frame's share is the difference
    // across the tick.
    double physicsBefore = physics.stepMilliseconds();
    auto t = Clock::now();
    world_->Tick(dt);
    FrameSample s;
    s.frameMs = MsSince(t);
    s.physicsMs = physics.stepMilliseconds() - physicsBefore;
    s.renderMs = renderMs_;
    // Logic is whatever remains: a 10 ms tick with 3 ms of physics and 5 ms of drawing leaves 2
    // ms.
    s.logicMs = s.frameMs - s.physicsMs - renderMs_;
    s.render = lastRender_;
    return s;
}

}  // namespace hayride::app
