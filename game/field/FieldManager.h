#pragma once
// The field's bookkeeping: which items count as harvested (sold in a bale), how many remain to be
// cut, the progress bar, and the saved record (the harvested sibling indices in recording order).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace hayride {

class Harvestable;
class HarvestersManager;
class LevelProgressBar;

// Saved record: harvestedIndices as a List<int> (declared in RegisterFieldTypes).
class FieldManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(FieldManager, engine::Component);
    // The parent whose direct children are the field's items (scene data).
    engine::Handle<engine::Transform> harvestablesParent;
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

    // Why a saved list cannot be this field's: an index that is not an item of the field.
    std::string SavedMisfit(const engine::nrbf::Value& record) const;
    // After harvestedIndices was restored: a level completed before and played again ignores it,
    // starts with a full field and is marked uncompleted; otherwise duplicates are dropped (logged),
    // the bar is refreshed and the harvested items are deactivated.
    void ApplyRestored();
    // Forgets the restored record: every item stands.
    void StandAgain();

private:
    int ChildCount() const;
    // Rebuilds the flags when the list was changed from outside (its length no longer matches).
    void SyncFlags() const;
    // One flag per item, set for the indices in harvestedIndices: a sale's duplicate check.
    mutable std::vector<bool> harvested_;
    mutable size_t flagged_ = 0;  // entries of harvestedIndices the flags hold
};

}  // namespace hayride
