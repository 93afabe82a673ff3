#pragma once
// What the last sale of a level ends: the level, completed. The economy owns this face so that it
// need not know the flow above it; the gameplay manager (game/flow/GameplayManager) implements it,
// and the selling station asks the scene's single one.

namespace hayride {

class LevelEnd {
public:
    // The completion sequence; does nothing unless the level is running.
    virtual void CompleteGame() = 0;

protected:
    ~LevelEnd() = default;
};

}  // namespace hayride
