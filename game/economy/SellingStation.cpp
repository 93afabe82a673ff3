/*
 * Sells hay while the vehicle stands in the trigger. Each physics step in the volume reaches
 * OnTriggerStay, which runs the timer and, when it has run out, makes one sale. SellHay updates
 * the carts, the currency and the price text before it tells listeners and tests for the end of
 * the level.
 */
#include "game/economy/SellingStation.h"

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/carts/CartsManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelEnd.h"
#include "game/economy/SellingEffectManager.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvester.h"
#include "game/field/HarvestersManager.h"

namespace hayride {

void SellingStation::Awake() {
    fieldManager = world().FindObjectOfType<FieldManager>();
    currencyManager = world().FindObjectOfType<CurrencyManager>();
    sellingEffectManager = world().FindObjectOfType<SellingEffectManager>();
}

void SellingStation::Start() {
    sellingTimer_ = sellingDuration;
}

void SellingStation::OnTriggerStay(engine::Collider& other) {
    HarvestersManager* manager = other.gameObject().GetComponent<HarvestersManager>();
    // Returning before CheckTimer freezes the count-down while the carts are empty.
    if (!manager || !manager->cartsManager->HasHay()) return;
    if (CheckTimer()) SellHay(*manager);
}

void SellingStation::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponent<Harvester>()) sellingTimer_ = sellingDuration;
}

bool SellingStation::CheckTimer() {
    // Tested before counting down, so the step that reaches 0 does not sell yet; the next one
    // does. With 1 s and steps of 0.25 s, four steps count down and the fifth sells.
    if (sellingTimer_ <= 0) {
        sellingTimer_ = sellingDuration;
        return true;
    }
    sellingTimer_ -= world().clock().delta();
    return false;
}

void SellingStation::CompleteLevel() {
    LevelEnd* end = world().FindObjectOfType<LevelEnd>();
    if (!end) throw std::logic_error("the selling station finds no level end (GameplayManager) in its scene");
    end->CompleteGame();
}

void SellingStation::SellHay(HarvestersManager& harvestersManager) {
    // The bale has to leave first: the HasHay test at the end must see the carts without it, or
    // the last sale would not complete the level.
    harvestersManager.SellHay();
    harvestersManager.UpdateMaxed();
    currencyManager->AddCurrency(pricePerHay);
    sellingEffectManager->ShowSellEffect(pricePerHay);
    onHaySold.Raise(pricePerHay);
    if (!harvestersManager.cartsManager->HasHay() && fieldManager->GetRemainingCount() <= 0) CompleteLevel();
}

}  // namespace hayride
