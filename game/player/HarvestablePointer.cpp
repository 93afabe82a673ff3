/*
 * Each frame Update settles on one target item, then either shows and turns the arrow or hides it.
 * The count check comes first and returns without touching the arrow or the target: with the
 * default of 100, 101 remaining items stop the frame there and 100 let it go on.
 */
#include "game/player/HarvestablePointer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"

namespace hayride {

void HarvestablePointer::Awake() {
    fieldManager_ = world().FindObjectOfType<FieldManager>(true);
}

Harvestable* HarvestablePointer::pointedHarvestable() const {
    return pointedHarvestable_.get();
}

void HarvestablePointer::Update() {
    FieldManager* field = fieldManager_.get();
    if (!field || field->GetRemainingCount() > remainingCountToEnable) return;
    // The same item while it stands, so that the arrow does not jump between items.
    Harvestable* target = pointedHarvestable_.get();
    if (!target || !target->gameObject().activeInHierarchy()) target = field->FindStandingHarvestable();
    // Stored before the distance check below, because GetDistanceToHarvestable measures to this
    // handle and not to the local.
    pointedHarvestable_ = target;
    if (target && GetDistanceToHarvestable() > distanceThresholdToHarvestable) {
        Toggle(true);
        PointTowardHarvestable(*target);
    } else {
        Toggle(false);
    }
}

void HarvestablePointer::PointTowardHarvestable(Harvestable& harvestable) {
    const engine::Vector3 own = transform().position();
    engine::Vector3 to = harvestable.transform().position();
    to.y = own.y;
    // An item straight above or below passes the distance check, which includes height, yet leaves
    // no level direction for LookRotation.
    if ((to - own).sqrMagnitude() <= 0) return;
    transform().setRotation(engine::Quaternion::LookRotation(to - own, engine::Vector3::up()));
}

float HarvestablePointer::GetDistanceToHarvestable() const {
    Harvestable* target = pointedHarvestable_.get();
    if (!target) return 0;
    return (target->transform().position() - transform().position()).magnitude();
}

void HarvestablePointer::Toggle(bool toggle) {
    if (engine::GameObject* p = pointer.get()) p->SetActive(toggle);
}

}  // namespace hayride
