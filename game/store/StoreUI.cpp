/*
 * Builds the store's rows from the catalogue and runs buying and using. Both actions go the same
 * way: change purchasedItems or the preference, save, then Draw, which replaces the rows and works
 * out every button again from ItemInUse, IsPurchased and the currency held. Between draws only
 * affordability is refreshed, through buyRows_, when the currency changes.
 */
#include "game/store/StoreUI.h"

#include <algorithm>

#include "engine/anim/MeshRenderer.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrencyManager.h"
#include "game/saving/SavingWrapper.h"
#include "game/store/StoreData.h"
#include "game/store/StoreItemUI.h"

namespace hayride {

void StoreUI::Awake() {
    currency_ = world().FindObjectOfType<CurrencyManager>(true);
    saving_ = world().FindObjectOfType<SavingWrapper>(true);
    if (currency_)
        currencySubscription_ =
            currency_->onCurrencyUpdated.Subscribe([this](int, int) { RefreshAffordability(); });
    Draw();
}

void StoreUI::Start() {
    if (const StoreItem* item = FindItem(ItemInUse())) ApplyMaterial(*item);
}

void StoreUI::OnDestroy() {
    if (currency_) currency_->onCurrencyUpdated.Unsubscribe(currencySubscription_);
}

std::string StoreUI::ItemInUse() const {
    std::string chosen = world().services().prefs().GetString(itemInUsePref, "");
    // A choice that is no longer owned or no longer in the catalogue falls back to defaultItem,
    // which is itself not checked for ownership.
    if (!chosen.empty() && IsPurchased(chosen) && FindItem(chosen)) return chosen;
    return defaultItem;
}

void StoreUI::Draw() {
    RemoveAllItems();
    // The old rows live until the end of the frame, so they must leave the list here or a currency
    // update would still repaint them.
    buyRows_.clear();
    if (!storeData || !storeItemUiTemplate || !storeItemsHolder) return;
    for (const engine::AssetRef<StoreItem>& item : storeData->GetAllItems()) {
        if (!item) continue;
        engine::GameObject& row = storeItemUiTemplate.prefab->Instantiate(scene(), storeItemsHolder.get());
        if (StoreItemUI* ui = row.GetComponent<StoreItemUI>()) SetupItem(*item, *ui);
    }
}

void StoreUI::RemoveAllItems() {
    engine::Transform* holder = storeItemsHolder.get();
    if (!holder) return;
    // Destroy is deferred, so childCount holds steady during the loop and the index reaches each
    // child.
    for (int i = 0; i < holder->childCount(); ++i) world().Destroy(holder->GetChild(i)->gameObject());
}

void StoreUI::SetupItem(const StoreItem& item, StoreItemUI& row) {
    row.SetupItemUI(item.name(), item.GetImage(), item.GetPrice());
    SetupButton(item, row);
}

void StoreUI::SetupButton(const StoreItem& item, StoreItemUI& row) {
    engine::Button* button = row.GetButton();
    // Tested before ownership, so defaultItem reads "Using" even when purchasedItems lacks it.
    if (item.name() == ItemInUse()) {
        row.SetButtonUsing();
        return;
    }
    if (IsPurchased(item.name())) {
        row.SetButtonUse();
        if (button)
            button->onClick.AddListener([this, item = &item] {
                UseItem(*item);
                PlaySoundEffect(useSFX);
            });
        return;
    }
    // An exact amount is enough: 50 held pays a price of 50. Without a currency manager nothing is
    // affordable.
    row.SetButtonAffordable(currency_ && currency_->GetCurrency() >= item.GetPrice());
    buyRows_.emplace_back(&row, &item);
    if (button) button->onClick.AddListener([this, item = &item] { BuyItem(*item); });
}

void StoreUI::BuyItem(const StoreItem& item) {
    // The pressed row outlives the redraw until the end of the frame; this check keeps a second
    // press from paying for the item twice.
    if (IsPurchased(item.name())) return;
    if (!currency_ || currency_->GetCurrency() < item.GetPrice()) return;
    purchasedItems.push_back(item.name());
    // With 80 held and a price of 50 this adds -50, leaving 30. The item and the payment both come
    // before Save, so it records them together.
    currency_->AddCurrency(-item.GetPrice());
    Save();
    Draw();
}

void StoreUI::UseItem(const StoreItem& item) {
    ApplyMaterial(item);
    // Set before Draw, which reads it back through ItemInUse to mark the row "Using".
    world().services().prefs().SetString(itemInUsePref, item.name());
    Save();
    Draw();
}

void StoreUI::PlaySoundEffect(const engine::AudioClipRef& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void StoreUI::RefreshAffordability() {
    if (!currency_) return;
    for (auto& [row, item] : buyRows_)
        if (row) row->SetButtonAffordable(currency_->GetCurrency() >= item->GetPrice());
}

void StoreUI::ApplyMaterial(const StoreItem& item) {
    for (auto& renderer : vehicleBody)
        if (renderer) renderer->material() = item.GetMaterial();
}

bool StoreUI::IsPurchased(const std::string& name) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), name) != purchasedItems.end();
}

const StoreItem* StoreUI::FindItem(const std::string& name) const {
    // An empty defaultItem finds nothing here, so Start then leaves the vehicle's look alone.
    if (!storeData || name.empty()) return nullptr;
    for (const engine::AssetRef<StoreItem>& item : storeData->GetAllItems())
        if (item && item->name() == name) return item.get();
    return nullptr;
}

void StoreUI::Save() {
    if (saving_) saving_->Save();
}

}  // namespace hayride
