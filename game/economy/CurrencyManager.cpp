/*
 * Holds the currency amount, granting the initial sum only when no state was restored, and reports
 * each change.
 */
#include "game/economy/CurrencyManager.h"

#include <cstdint>

namespace hayride {

void CurrencyManager::Start() {
    if (stateRestored_) return;
    AddCurrency(initialCurrency);
}

int CurrencyManager::AddCurrency(int amount) {
    const int old = currentCurrency_;
    // Added as unsigned because signed overflow is undefined.
    currentCurrency_ = static_cast<int>(static_cast<std::uint32_t>(old) + static_cast<std::uint32_t>(amount));
    onCurrencyUpdated.Raise(old, currentCurrency_);
    return currentCurrency_;
}

}  // namespace hayride
