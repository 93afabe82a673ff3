/*
 * Keeps the currency total and reports each change with its old and new amounts.
 */
#include "game/economy/CurrencyManager.h"

#include "engine/core/Mathf.h"

namespace hayride {

void CurrencyManager::Start() {
    // A restored total already stands; adding the initial amount would raise it on every load.
    if (stateRestored_) return;
    AddCurrency(initialCurrency);
}

int CurrencyManager::AddCurrency(int amount) {
    const int old = currentCurrency_;
    currentCurrency_ = engine::Mathf::AddSaturated(old, amount);
    onCurrencyUpdated.Raise(old, currentCurrency_);
    return currentCurrency_;
}

}  // namespace hayride
