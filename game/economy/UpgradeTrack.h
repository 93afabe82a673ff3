#pragma once
// The shape the three upgrade tracks share: a level from 1 (nothing bought) up to a top level worked
// out on start, a price growing geometrically with the level, a purchase that spends currency and
// applies one step of the track's effect, a refresh of the track's row on every currency change, and
// a saved level from which the effect is rebuilt on the next start. Each track adds what it upgrades
// (found on wake), its top level, its step and its rebuild.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class TypeRegistry;
}

namespace hayride {

class CurrencyManager;
void RegisterEconomyTypes(engine::TypeRegistry& r);
class UpgradeUI;

class UpgradeTrack : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(UpgradeTrack, engine::Component);
    engine::Handle<UpgradeUI> upgradeUI;  // the track's row
    int basePrice = 100;                  // currency units
    float priceMultiplier = 1.5f;
    engine::Handle<CurrencyManager> currencyManager;  // found on wake

    // Finds the currency manager and what the track upgrades; subscribes the row refresh.
    void Awake() override;
    // Works out the top level, clamps a restored level into 1..top (with a log line), rebuilds the
    // effect of that level, refreshes the row.
    void Start() override;
    void OnDestroy() override;

    // The purchase (bound to the row's buy button): nothing when maxed or unaffordable (an amount
    // equal to the price is enough); otherwise spends the price, raises the level, applies one step
    // and refreshes the row.
    void Upgrade();
    // Price of going from the current level to the next: floor(basePrice * priceMultiplier^level) in
    // 32-bit floats, saturating at the int range.
    int GetPrice() const;

    int currentLevel() const { return currentLevel_; }
    int maxLevels() const { return maxLevels_; }
    bool IsMaxed() const { return currentLevel_ >= maxLevels_; }

protected:
    virtual void FindUpgraded() = 0;
    virtual int ComputeMaxLevels() = 0;
    // The effect of one purchase, currentLevel already raised.
    virtual void ApplyStep() = 0;
    // The effect of currentLevel, on start.
    virtual void RebuildEffect() = 0;
    // Brings restored values the scene cannot hold to the nearest it can, logging each; on start,
    // once the top level is known.
    virtual void ClampRestored();

    void UpdateUI();

    int maxLevels_ = 0;
    int currentLevel_ = 1;

private:
    friend void RegisterEconomyTypes(engine::TypeRegistry& r);
    void HandleCurrencyUpdated(int oldAmount, int currentCurrency);

    engine::SubscriptionId subscription_ = 0;
};

}  // namespace hayride
