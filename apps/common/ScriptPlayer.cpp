/*
 * Feeds the script's commands into the world's pointer input and pause state as the world's clock
 * reaches them. One index moves forward through the commands, which must be sorted by time, so
 * each is applied once and a long frame catches up on all that are due, in script order.
 */
#include "apps/common/ScriptPlayer.h"

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace hayride::app {

void ScriptPlayer::Apply(engine::World& world, const std::function<void(bool paused)>& onPause) {
    auto& input = world.system<engine::EventSystem>().input();
    const double now = world.clock().time;
    // The small tolerance keeps a command from slipping a frame when the summed clock falls a
    // rounding error short of its time.
    while (next_ < script_.commands.size() && script_.commands[next_].time <= now + 1e-9) {
        const sim::ScriptCommand& c = script_.commands[next_++];
        const engine::Vector2 at{c.x * scale_.x, c.y * scale_.y};
        switch (c.kind) {
            case sim::ScriptCommand::Kind::Down:
                input.Down(c.pointer, last_[c.pointer] = at);
                break;
            case sim::ScriptCommand::Kind::Move:
                input.Move(c.pointer, last_[c.pointer] = at);
                break;
            case sim::ScriptCommand::Kind::Up:
                // A script's "up" has no position, so the finger lifts where its last down or move
                // left it, already scaled.
                input.Up(c.pointer, last_[c.pointer]);
                break;
            case sim::ScriptCommand::Kind::Pause:
            case sim::ScriptCommand::Kind::Resume: {
                const bool paused = c.kind == sim::ScriptCommand::Kind::Pause;
                world.SetApplicationPaused(paused);
                if (onPause) onPause(paused);
                break;
            }
        }
    }
}

}  // namespace hayride::app
