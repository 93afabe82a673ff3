/*
 * Sells one bale at a time while a collider carrying the harvesters manager stays in the trigger
 * and its carts hold hay. A countdown spaces the sales, and each sale removes the bale, pays,
 * shows the effect, raises the event and then tests for the level's end.
 */
#include "game/carts/SellingStation.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/carts/CartsManager.h"
#include "game/carts/SellingEffectManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvester.h"
#include "game/field/HarvestersManager.h"
#include "game/flow/GameplayManager.h"

namespace hayride {

void SellingStation::Awake() {
    fieldManager = world().FindObjectOfType<FieldManager>();
    gameplayManager = world().FindObjectOfType<GameplayManager>();
    currencyManager = world().FindObjectOfType<CurrencyManager>();
    sellingEffectManager = world().FindObjectOfType<SellingEffectManager>();
}

void SellingStation::Start() {
    sellingTimer_ = sellingDuration;
}

void SellingStation::OnTriggerStay(engine::Collider& other) {
    HarvestersManager* manager = other.gameObject().GetComponent<HarvestersManager>();
    // Tested before the timer, so the countdown stands still while the carts are empty.
    if (!manager || !manager->cartsManager->HasHay()) return;
    if (CheckTimer()) SellHay(*manager);
}

void SellingStation::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponent<Harvester>()) sellingTimer_ = sellingDuration;
}

bool SellingStation::CheckTimer() {
    // With a duration of 0.5 and 0.2 s steps the timer goes 0.3, 0.1, -0.1, and the fourth call
    // sells.
    if (sellingTimer_ <= 0) {
        sellingTimer_ = sellingDuration;
        return true;
    }
    sellingTimer_ -= world().clock().delta();
    return false;
}

void SellingStation::SellHay(HarvestersManager& harvestersManager) {
    harvestersManager.SellHay();
    harvestersManager.UpdateMaxed();
    currencyManager->AddCurrency(pricePerHay);
    sellingEffectManager->ShowSellEffect(pricePerHay);
    onHaySold.Raise(pricePerHay);
    // Runs after the bale has left, so the sale that empties the carts can itself complete the
    // level, provided the field has nothing remaining.
    if (!harvestersManager.cartsManager->HasHay() && fieldManager->GetRemainingCount() <= 0)
        gameplayManager->CompleteGame();
}

}  // namespace hayride
