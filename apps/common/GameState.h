#pragma once
// The game's state as one JSON object: what the simulator writes as its last transcript line, a
// screenshot writes with --state and the browser page returns from window.hayride.state(). Fields
// appear only when the scene has them:
//   "scene"    build index of the active scene (-1 for a scene file)
//   "vehicle"  {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees)}
//   "running"  whether the level is being played
//   "joystick" [x, y], the on-screen joystick's direction
//   "currency" the player's money
//   "loading"  the loader scene's bar, 0 to 1
//   "panel"    the name of the open pop-up panel's object ("Settings", "Store"); absent when none is
//   "card"     the completion card's amount text, while the card is up
//   "progress" the settings panel's Progress row line, while it says one (docs/web.md)
//   and what the player sees of the level: "dragHint", "cartsFull", "remaining", "pointer",
//   "refused", "earnings" (GameState.cpp)

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace hayride::app {

nlohmann::json GameState(const engine::World& world);

}  // namespace hayride::app
