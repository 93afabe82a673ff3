#pragma once
// The selling station: a trigger volume where the vehicle, while it has hay, sells one bale per
// sellingDuration (plus the physics step that finds the timer run out) for pricePerHay, shows the
// floating price, and completes the level once the carts are empty and nothing is left to cut.
// Nothing is saved.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class CurrencyManager;
class FieldManager;
class HarvestersManager;
class SellingEffectManager;

class SellingStation : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SellingStation, engine::Component);
    // Selling
    int pricePerHay = 150;      // currency per bale, whatever its size
    float sellingDuration = 1;  // seconds before each sale

    engine::Handle<FieldManager> fieldManager;                  // found on wake
    engine::Handle<CurrencyManager> currencyManager;            // found on wake
    engine::Handle<SellingEffectManager> sellingEffectManager;  // found on wake
    // Raised after each sale's price text starts, before the completion test, with the price: the
    // sale's sound, haptic and flights listen here.
    engine::Event<int> onHaySold;

    void Awake() override;
    // The timer starts full.
    void Start() override;
    // The selling step, for the collider whose object carries the HarvestersManager (others are
    // ignored); the timer runs only while that vehicle has hay.
    void OnTriggerStay(engine::Collider& other) override;
    // A harvester's collider leaving starts the count-down over.
    void OnTriggerExit(engine::Collider& other) override;

    // Counts the timer down by one time step; true (and the timer refilled) once it had run out.
    bool CheckTimer();
    // One sale: a bale leaves, the currency grows, a price text rises, and the level completes when
    // the carts are empty and the field has nothing left.
    void SellHay(HarvestersManager& harvestersManager);
    void UpdateTimer(float newTime) { sellingTimer_ = newTime; }

    float sellingTimer() const { return sellingTimer_; }

private:
    // Completes the level through the scene's single LevelEnd (a programming error when there is none).
    void CompleteLevel();

    float sellingTimer_ = 0;  // seconds left before the next sale
};

}  // namespace hayride
