/*
 * Keeps the list of sold crop items, identified by sibling index, and works out how many are left
 * to cut. Sales arrive through SaveHarvestable, which appends to the list, sets the item's flag
 * and moves the bar. The flags mirror the list, and SyncFlags rebuilds them before a lookup when
 * the lengths differ. On load, ApplyRestored relies on indices that SavedMisfit has accepted, then
 * either hides the sold items or starts the field over.
 */
#include "game/field/FieldManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/field/Harvestable.h"
#include "game/field/HarvestersManager.h"
#include "game/field/LevelProgressBar.h"
#include "game/field/LevelReplay.h"
#include "game/saving/SaveFinding.h"

namespace hayride {

void FieldManager::Awake() {
    levelProgressBar = world().FindObjectOfType<LevelProgressBar>();
    harvestersManager = world().FindObjectOfType<HarvestersManager>();
}

int FieldManager::ChildCount() const {
    return harvestablesParent->childCount();
}

// Carried items are cut but not yet in harvestedIndices, so both are taken off: of 100 children
// with 12 carried and 30 harvested, 58 remain. HarvestersManager drops an item from its carried
// list before recording it, so the sale does not subtract it twice.
int FieldManager::GetRemainingCount() const {
    int carried = harvestersManager ? harvestersManager->GetCurrentCarriedHarvestablesAmount() : 0;
    return ChildCount() - carried - static_cast<int>(harvestedIndices.size());
}

void FieldManager::SaveHarvestable(Harvestable& harvestable) {
    int index = harvestable.GetIndex();
    if (IsHarvested(index)) return;
    // On a fresh field the list is empty and flagged_ is 0, so SyncFlags sees equal lengths and
    // leaves the flags unbuilt; the first sale sizes them here.
    if (static_cast<size_t>(index) >= harvested_.size())
        harvested_.resize(std::max(static_cast<size_t>(index) + 1, static_cast<size_t>(ChildCount())));
    harvested_[static_cast<size_t>(index)] = true;
    harvestedIndices.push_back(index);
    // List and flags grew together, so the next lookup needs no rebuild.
    flagged_ = harvestedIndices.size();
    UpdateProgressBar();
}

bool FieldManager::IsHarvested(int index) const {
    SyncFlags();
    return index >= 0 && static_cast<size_t>(index) < harvested_.size() &&
           harvested_[static_cast<size_t>(index)];
}

void FieldManager::SyncFlags() const {
    // Only lengths are compared: a list swapped for another of equal length goes unnoticed unless
    // flagged_ is reset first.
    if (flagged_ == harvestedIndices.size()) return;
    harvested_.assign(static_cast<size_t>(ChildCount()), false);
    for (std::int32_t index : harvestedIndices)
        if (index >= 0) {
            if (static_cast<size_t>(index) >= harvested_.size())
                harvested_.resize(static_cast<size_t>(index) + 1);
            harvested_[static_cast<size_t>(index)] = true;
        }
    flagged_ = harvestedIndices.size();
}

void FieldManager::UpdateProgressBar() {
    // The restore can run before this component has woken.
    if (!levelProgressBar) levelProgressBar = world().FindObjectOfType<LevelProgressBar>();
    if (!levelProgressBar) return;
    levelProgressBar->SetProgress(static_cast<float>(harvestedIndices.size()) /
                                  static_cast<float>(ChildCount()));
}

// An empty result means that every index fits. With 40 children, index 40 is refused and the
// message gives the range 0..39.
std::string FieldManager::SavedMisfit(const engine::nrbf::Value& record) const {
    const int count = ChildCount();
    for (std::int32_t index : *record.AsIntList())
        if (index < 0 || index >= count)
            return "harvested index " + std::to_string(index) + " is not an item of the field (0.." +
                   std::to_string(count - 1) + ")";
    return {};
}

void FieldManager::ApplyRestored() {
    LevelReplay* found = world().FindObjectOfType<LevelReplay>();
    if (!found) throw std::logic_error("the field finds no level progress (LevelManager) in its scene");
    LevelReplay& progress = *found;
    if (progress.HasPlayedLevel()) {
        // Played again after completion: a full field, and the replay's own saves count from now on.
        StandAgain();
        progress.SetCurrentLevelAsUncompleted();
        return;
    }
    // Indices are inside the field here (SavedMisfit); keep the first of each.
    std::vector<bool> seen(static_cast<size_t>(ChildCount()));
    std::vector<std::int32_t> unique;
    unique.reserve(harvestedIndices.size());
    for (std::int32_t index : harvestedIndices)
        if (!seen[static_cast<size_t>(index)]) {
            seen[static_cast<size_t>(index)] = true;
            unique.push_back(index);
        }
    // A restored 4, 7, 4 becomes 4, 7 with one duplicate logged. This must come before the
    // full-field test below, which, like the remaining count, takes the list's size as the number
    // of sold items.
    if (unique.size() != harvestedIndices.size()) {
        LogSaveFinding(*this, std::to_string(harvestedIndices.size() - unique.size()) +
                                  " duplicate harvested indices dropped");
        harvestedIndices = std::move(unique);
    }
    if (static_cast<int>(harvestedIndices.size()) == ChildCount()) {
        // Every item sold means the level was completed: its completion mark went with the
        // preferences, or a replay cleared it and ended before its first save. Restored as it
        // stands, the field would have nothing to cut and the level no end; it is played again.
        LogSaveFinding(*this,
                       "the whole field is recorded harvested but the level is not marked completed; "
                       "it is played again from a full field");
        StandAgain();
        return;
    }
    engine::Transform& parent = *harvestablesParent;
    // No list reaches this length, so SyncFlags rebuilds even when the restored list is as long as
    // the one the flags were made from.
    flagged_ = static_cast<size_t>(-1);
    SyncFlags();
    UpdateProgressBar();
    // Sold items are only deactivated, which keeps the sibling indices of the others valid.
    for (std::int32_t index : harvestedIndices) parent.GetChild(index)->gameObject().SetActive(false);
}

void FieldManager::StandAgain() {
    harvestedIndices.clear();
    flagged_ = static_cast<size_t>(-1);
    SyncFlags();
}

Harvestable* FieldManager::FindStandingHarvestable() const {
    engine::Transform* parent = harvestablesParent.get();
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (auto* h = child->gameObject().GetComponent<Harvestable>()) return h;
    }
    return nullptr;
}

}  // namespace hayride
