/*
 * Keeps a label in step with the currency. Awake finds the manager and subscribes, Start writes
 * the amount without counting, and each change event starts a tween that rewrites the text as its
 * value moves.
 */
#include "game/economy/CurrencyDisplay.h"

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/NumberExtensions.h"

namespace hayride {

void CurrencyDisplay::Awake() {
    currencyManager = world().FindObjectOfType<CurrencyManager>();
    subscription_ = currencyManager->onCurrencyUpdated.Subscribe(
        [this](int fromValue, int toValue) { UpdateCurrencyTextAnimated(fromValue, toValue); });
}

void CurrencyDisplay::Start() {
    UpdateText(currencyManager->GetCurrency());
}

void CurrencyDisplay::OnDestroy() {
    // The callback captures this, so it must leave the event before the label is destroyed.
    if (currencyManager) currencyManager->onCurrencyUpdated.Unsubscribe(subscription_);
}

void CurrencyDisplay::UpdateCurrencyTextAnimated(int fromValue, int toValue) {
    engine::Tweens::Of(world())
        .Value(fromValue, toValue, kCountDuration, [this](int value) { UpdateText(value); })
        .SetLink(*this);
}

void CurrencyDisplay::UpdateText(std::int64_t currentValue) {
    currencyText->text = "$" + NumberExtensions::AddSuffix(currentValue);
}

}  // namespace hayride
