#pragma once
// What the field asks of the level's progress when its saved state is restored: whether this level
// was completed before (it is being played again), and to mark it uncompleted once the replay has
// begun. The field owns this face so that it need not know the flow above it; the level manager
// (game/flow/LevelManager) implements it.

namespace hayride {

class LevelReplay {
public:
    // Whether the current level's completion mark is set.
    virtual bool HasPlayedLevel() const = 0;
    virtual void SetCurrentLevelAsUncompleted() = 0;

protected:
    ~LevelReplay() = default;
};

}  // namespace hayride
