#include "game/field/FieldManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ambient/TransformExtensions.h"
#include "game/field/Harvestable.h"
#include "game/field/HarvestersManager.h"
#include "game/field/LevelProgressBar.h"
#include "game/flow/LevelManager.h"

namespace hayride {

void FieldManager::Awake() {
    levelProgressBar = world().FindObjectOfType<LevelProgressBar>();
    harvestersManager = world().FindObjectOfType<HarvestersManager>();
}

int FieldManager::ChildCount() const {
    return harvestablesParent->childCount();
}

int FieldManager::GetRemainingCount() const {
    int carried = harvestersManager ? harvestersManager->GetCurrentCarriedHarvestablesAmount() : 0;
    return ChildCount() - carried - static_cast<int>(harvestedIndices.size());
}

void FieldManager::SaveHarvestable(Harvestable& harvestable) {
    int index = harvestable.GetIndex();
    if (std::find(harvestedIndices.begin(), harvestedIndices.end(), index) != harvestedIndices.end()) return;
    harvestedIndices.push_back(index);
    UpdateProgressBar();
}

void FieldManager::UpdateProgressBar() {
    // The restore can run before this component has woken.
    if (!levelProgressBar) levelProgressBar = world().FindObjectOfType<LevelProgressBar>();
    if (!levelProgressBar) return;
    levelProgressBar->SetProgress(static_cast<float>(harvestedIndices.size()) /
                                  static_cast<float>(ChildCount()));
}

engine::nrbf::Value FieldManager::CaptureState() {
    return engine::nrbf::IntList(harvestedIndices);
}

void FieldManager::RestoreState(const engine::nrbf::Value& state) {
    levelManager = world().FindObjectOfType<LevelManager>();
    if (levelManager->HasPlayedLevel()) {
        // Played again after completion: a full field, and the replay's own saves count from now on.
        levelManager->SetCurrentLevelAsUncompleted();
        return;
    }
    const engine::nrbf::IntList* list = state.AsIntList();
    if (!list)
        throw CorruptSave(std::string("FieldManager expects a List<int>, not a ") + KindName(state.kind()));
    engine::Transform& parent = *harvestablesParent;
    for (std::int32_t index : *list)
        if (index < 0 || index >= parent.childCount())
            throw CorruptSave("FieldManager: harvested index " + std::to_string(index) +
                              " is not an item of the field");
    harvestedIndices = *list;
    if (static_cast<int>(harvestedIndices.size()) == parent.childCount()) {
        TransformExtensions::DeactivateChildren(parent);
        return;
    }
    UpdateProgressBar();
    for (std::int32_t index : harvestedIndices) parent.GetChild(index)->gameObject().SetActive(false);
}

}  // namespace hayride
