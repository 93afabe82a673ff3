#pragma once
// Replays a touch script by game time into a world: every app that takes --script uses this one.

#include <functional>
#include <map>

#include "apps/common/TouchScript.h"
#include "engine/core/Vector2.h"

namespace engine {
class World;
}

namespace hayride::app {

class ScriptPlayer {
public:
    ScriptPlayer() = default;
    // Replayed as written, whatever the script's screen.
    explicit ScriptPlayer(sim::TouchScript script) : script_(std::move(script)) {}
    // Replayed on a surface of width x height pixels: positions are scaled from the script's screen
    // to it, and left exactly as written when the two agree.
    ScriptPlayer(sim::TouchScript script, int width, int height)
        : script_(std::move(script)),
          scale_{static_cast<float>(width) / static_cast<float>(script_.screenWidth),
                 static_cast<float>(height) / static_cast<float>(script_.screenHeight)} {}

    // Applies every command due at the world's frame start time: a command takes effect in the first
    // frame whose start reaches it. Pause and resume also call onPause(paused), when set.
    void Apply(engine::World& world, const std::function<void(bool paused)>& onPause = {});
    bool finished() const { return next_ >= script_.commands.size(); }

private:
    sim::TouchScript script_;
    engine::Vector2 scale_{1, 1};
    size_t next_ = 0;
    std::map<int, engine::Vector2> last_;  // an "up" is where its finger last was
};

}  // namespace hayride::app
