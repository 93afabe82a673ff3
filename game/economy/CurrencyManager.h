#pragma once
// The game's one currency: holds the amount, applies every change, broadcasts each change and saves
// the amount. Grants initialCurrency on start unless the save file held an amount.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class TypeRegistry;
}

namespace hayride {

void RegisterEconomyTypes(engine::TypeRegistry& r);

// Saved record: the amount as a boxed int (declared in RegisterEconomyTypes).
class CurrencyManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(CurrencyManager, engine::Component);
    int initialCurrency = 0;  // granted at a start without a saved amount

    // (old amount, new amount), raised inside every change after the amount holds the new value.
    engine::Event<int, int> onCurrencyUpdated;

    // The initial grant, unless the amount was restored.
    void Start() override;

    int GetCurrency() const { return currentCurrency_; }
    // Adds amount (negative to spend; no bounds but the int range, where the amount stops rather
    // than wrapping around), raises onCurrencyUpdated and returns the amount as it stands after the
    // event.
    int AddCurrency(int amount);

    bool stateRestored() const { return stateRestored_; }

private:
    friend void RegisterEconomyTypes(engine::TypeRegistry& r);
    // After a restore: the saved amount stands and no initial grant follows. Raises nothing.
    void MarkRestored() { stateRestored_ = true; }

    int currentCurrency_ = 0;
    bool stateRestored_ = false;
};

}  // namespace hayride
