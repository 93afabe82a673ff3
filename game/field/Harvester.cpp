/*
 * Turns trigger contacts into harvest requests: colliders without a Harvestable are skipped, the
 * others go to the manager found on wake, which decides whether the crop counts.
 */
#include "game/field/Harvester.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/field/Harvestable.h"
#include "game/field/HarvestersManager.h"

namespace hayride {

void Harvester::Awake() {
    harvestersManager = world().FindObjectOfType<HarvestersManager>();
}

void Harvester::OnTriggerEnter(engine::Collider& other) {
    Harvestable* item = other.gameObject().GetComponent<Harvestable>();
    if (!item) return;
    harvestersManager->Harvest(transform(), *item);
}

}  // namespace hayride
