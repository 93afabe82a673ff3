#pragma once
// The game's one currency: holds the amount, applies every change, broadcasts each change and saves
// the amount. Grants initialCurrency on start unless the save file held an amount.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/saving/ISaveable.h"

namespace hayride {

class CurrencyManager : public engine::Component, public ISaveable {
public:
    int initialCurrency = 0;  // granted at a start without a saved amount

    // (old amount, new amount), raised inside every change after the amount holds the new value.
    engine::Event<int, int> onCurrencyUpdated;

    // The initial grant, unless the amount was restored.
    void Start() override;

    int GetCurrency() const { return currentCurrency_; }
    // Adds amount (negative to spend; no bounds, 32-bit wrap-around), raises onCurrencyUpdated and
    // returns the amount as it stands after the event.
    int AddCurrency(int amount);

    // The amount as a boxed int.
    engine::nrbf::Value CaptureState() override;
    // Takes a boxed int as the amount and marks it restored; raises nothing. Another record kind
    // throws CorruptSave.
    void RestoreState(const engine::nrbf::Value& state) override;

    bool stateRestored() const { return stateRestored_; }

private:
    int currentCurrency_ = 0;
    bool stateRestored_ = false;
};

}  // namespace hayride
