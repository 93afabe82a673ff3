#include "game/economy/CurrencyManager.h"

#include <cstdint>

namespace hayride {

void CurrencyManager::Start() {
    if (stateRestored_) return;
    AddCurrency(initialCurrency);
}

int CurrencyManager::AddCurrency(int amount) {
    const int old = currentCurrency_;
    currentCurrency_ = static_cast<int>(static_cast<std::uint32_t>(old) + static_cast<std::uint32_t>(amount));
    onCurrencyUpdated.Raise(old, currentCurrency_);
    return currentCurrency_;
}

engine::nrbf::Value CurrencyManager::CaptureState() {
    return engine::nrbf::Value(currentCurrency_);
}

void CurrencyManager::RestoreState(const engine::nrbf::Value& state) {
    const std::int32_t* amount = state.AsInt32();
    if (!amount) throw CorruptSave("CurrencyManager expects an int amount");
    currentCurrency_ = *amount;
    stateRestored_ = true;
}

}  // namespace hayride
