/*
 * Carries an upgrade track from waking through purchases to its removal, calling the derived track
 * for whatever is specific to it. The row is redrawn from the current level, price and balance on
 * start, on each currency event and after a purchase.
 */
#include "game/economy/UpgradeTrack.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/World.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeUI.h"
#include "game/saving/SaveFinding.h"

namespace hayride {

void UpgradeTrack::Awake() {
    FindUpgraded();
    currencyManager = world().FindObjectOfType<CurrencyManager>();
    subscription_ = currencyManager->onCurrencyUpdated.Subscribe(
        [this](int oldAmount, int currentCurrency) { HandleCurrencyUpdated(oldAmount, currentCurrency); });
}

void UpgradeTrack::Start() {
    // The order matters: clamping needs the top level, and the effect must be built from the
    // clamped level.
    maxLevels_ = ComputeMaxLevels();
    ClampRestored();
    RebuildEffect();
    UpdateUI();
}

void UpgradeTrack::ClampRestored() {
    // At least 1, so that the clamp range stays valid when the track has no levels to offer.
    const int top = std::max(1, maxLevels_);
    const int level = std::clamp(currentLevel_, 1, top);
    if (level == currentLevel_) return;
    LogSaveFinding(*this, "saved level " + std::to_string(currentLevel_) + " is outside 1.." +
                              std::to_string(top) + "; clamped to " + std::to_string(level));
    currentLevel_ = level;
}

void UpgradeTrack::OnDestroy() {
    // The subscribed callback holds this object's pointer, so it must not outlive the track.
    if (currencyManager) currencyManager->onCurrencyUpdated.Unsubscribe(subscription_);
}

void UpgradeTrack::Upgrade() {
    if (IsMaxed()) return;
    const int price = GetPrice();
    if (currencyManager->GetCurrency() < price) return;
    // The currency event fires inside this call, while the level is still the old one; the refresh
    // at the end shows the new level and price.
    currencyManager->AddCurrency(-price);
    ++currentLevel_;
    // Every purchase builds its step, the one that reaches the top level included, so that a reload
    // (which replays one step per level above 1) rebuilds exactly what was bought.
    ApplyStep();
    UpdateUI();
}

int UpgradeTrack::GetPrice() const {
    // With the defaults, level 1 costs 150 and level 2 costs 225. The range checks come before the
    // cast because converting an out-of-range float to int is undefined.
    const float price = std::floor(static_cast<float>(basePrice) *
                                   std::pow(priceMultiplier, static_cast<float>(currentLevel_)));
    if (std::isnan(price)) return 0;
    if (price >= 2147483648.0f) return INT_MAX;
    if (price < -2147483648.0f) return INT_MIN;
    return static_cast<int>(price);
}

void UpgradeTrack::UpdateUI() {
    const int price = GetPrice();
    upgradeUI->SetUI(price, currentLevel_, currencyManager->GetCurrency() >= price, IsMaxed());
}

void UpgradeTrack::HandleCurrencyUpdated(int, int) {
    UpdateUI();
}

}  // namespace hayride
