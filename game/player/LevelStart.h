#pragma once
// What the vehicle's first touch of a scene load starts: the level. The player's subsystem owns this
// face so that it need not know the flow above it; the tap-to-start overlay (game/flow/ActionToStart)
// implements it, and PlayerController asks the scene's single one.

namespace hayride {

class LevelStart {
public:
    virtual void StartGame() = 0;

protected:
    ~LevelStart() = default;
};

}  // namespace hayride
