#pragma once
// The field's bookkeeping: which items count as harvested (sold in a bale), how many remain to be
// cut, the progress bar, and the saved record (the harvested sibling indices in recording order).

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/saving/ISaveable.h"

namespace engine {
class Transform;
}

namespace hayride {

class Harvestable;
class HarvestersManager;
class LevelManager;
class LevelProgressBar;

class FieldManager : public engine::Component, public ISaveable {
public:
    // The parent whose direct children are the field's items (scene data).
    engine::Handle<engine::Transform> harvestablesParent;
    engine::Handle<LevelManager> levelManager;            // found when the state is restored
    engine::Handle<LevelProgressBar> levelProgressBar;    // found on wake, and again when missing
    engine::Handle<HarvestersManager> harvestersManager;  // found on wake
    // Sibling indices of the harvested items, in recording order, without duplicates.
    std::vector<std::int32_t> harvestedIndices;

    void Awake() override;

    // Items still to be cut: the field's children (active or not) minus the carried items minus
    // the harvested ones.
    int GetRemainingCount() const;
    // Records one item as harvested and refreshes the bar; an item already recorded is ignored.
    void SaveHarvestable(Harvestable& harvestable);
    // Fill = harvested ÷ children.
    void UpdateProgressBar();
    // Whether the item at this sibling index is recorded as harvested (constant time).
    bool IsHarvested(int index) const;
    // The first standing item in sibling order (active: neither cut nor sold), or nullptr.
    Harvestable* FindStandingHarvestable() const;

    // The harvested indices as a list of ints.
    engine::nrbf::Value CaptureState() override;
    // Applies a list of ints; a level completed before and played again ignores it, starts with a
    // full field and is marked uncompleted. Another record kind throws CorruptSave.
    void RestoreState(const engine::nrbf::Value& state) override;

private:
    int ChildCount() const;
    // Rebuilds the flags when the list was changed from outside (its length no longer matches).
    void SyncFlags() const;
    // One flag per item, set for the indices in harvestedIndices: a sale's duplicate check.
    mutable std::vector<bool> harvested_;
    mutable size_t flagged_ = 0;  // entries of harvestedIndices the flags hold
};

}  // namespace hayride
