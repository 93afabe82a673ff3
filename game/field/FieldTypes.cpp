/*
 * Registers the field, crop and harvester components under the names used by scene data, with
 * their settable fields. Of these, only the field manager declares a saved record, which covers
 * the harvested state of all its items.
 */
#include "game/field/FieldTypes.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/carts/CartsManager.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/field/Harvester.h"
#include "game/field/HarvestersManager.h"
#include "game/field/LevelProgressBar.h"

namespace hayride {

void RegisterFieldTypes(engine::TypeRegistry& r) {
    // The check and the restore hook depend on each other: ApplyRestored uses the saved indices to
    // address vectors and children without testing their range, so a list that SavedMisfit objects
    // to must not reach it.
    r.Register<FieldManager>("FieldManager")
        .Field("harvestablesParent", &FieldManager::harvestablesParent)
        .Saved(&FieldManager::harvestedIndices)
        .CheckSaved(&FieldManager::SavedMisfit)
        .OnRestored(&FieldManager::ApplyRestored);
    r.Register<Harvestable>("Harvestable")
        .Field("minRotationMultiplier", &Harvestable::minRotationMultiplier)
        .Field("maxRotationMultiplier", &Harvestable::maxRotationMultiplier);
    r.Register<LevelProgressBar>("LevelProgressBar").Field("fillImage", &LevelProgressBar::fillImage);
    r.Register<Harvester>("Harvester");
    r.Register<HarvestersManager>("HarvestersManager")
        .Field("cartsManager", &HarvestersManager::cartsManager)
        .Field("vehicle", &HarvestersManager::vehicle)
        .Field("maxedIndicator", &HarvestersManager::maxedIndicator)
        .Field("harvestParticles", &HarvestersManager::harvestParticles)
        .Field("harvesters", &HarvestersManager::harvesters)
        .Field("requiredHarvestablePerHay", &HarvestersManager::requiredHarvestablePerHay)
        .Field("scaleEffectAmount", &HarvestersManager::scaleEffectAmount);
}

}  // namespace hayride
