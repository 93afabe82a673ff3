#pragma once
// The on-screen currency label: shows "$" and the short form of the amount, and counts from the old
// amount to the new one over 0.5 s on every change.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class Text;
}

namespace hayride {

class CurrencyManager;

class CurrencyDisplay : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(CurrencyDisplay, engine::Component);
    static constexpr float kCountDuration = 0.5f;  // seconds per count-up

    // Components
    engine::Handle<engine::Text> currencyText;
    engine::Handle<CurrencyManager> currencyManager;  // found on wake

    // Finds the currency manager and subscribes the count-up.
    void Awake() override;
    // Shows the current amount.
    void Start() override;
    void OnDestroy() override;

    // Counts the label from fromValue (as passed, not as shown) to toValue. A running count-up is
    // left to run: the newest one ends last and leaves the newest amount.
    void UpdateCurrencyTextAnimated(int fromValue, int toValue);
    void UpdateText(std::int64_t currentValue);

private:
    engine::SubscriptionId subscription_ = 0;
};

}  // namespace hayride
