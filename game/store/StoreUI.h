#pragma once
// The store screen: one row per catalogue item, built from the row template under the holder. A row
// not owned shows the price and buys the item when it can be paid (the price through the currency,
// the name added to purchasedItems, the game saved, the rows redrawn); an owned row offers "Use",
// which puts the item's material on the vehicle's body, remembers the item in the preferences store,
// saves, redraws and plays the use sound; the row of the item in use reads "Using". The item in use
// is put on the vehicle again at every start.
//
// Saved record: purchasedItems as a List<string> (declared in RegisterStoreTypes); a restore redraws.

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace hayride {

class CurrencyManager;
class SavingWrapper;
class StoreData;
class StoreItem;
class StoreItemUI;
void RegisterStoreTypes(engine::TypeRegistry& r);

class StoreUI : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(StoreUI, engine::Component);
    // Components
    engine::AssetRef<StoreData> storeData;
    engine::PrefabRef storeItemUiTemplate;  // a row: an object carrying StoreItemUI
    engine::Handle<engine::Transform> storeItemsHolder;
    engine::Handle<engine::AudioSource> audioSource;
    // The renderers of the vehicle's body, which take the material of the item in use.
    std::vector<engine::Handle<engine::MeshRenderer>> vehicleBody;
    // Sound Effects
    engine::AudioClipRef useSFX;  // after "Use"; the store's sound ignores the sound setting
    // Settings
    std::string defaultItem;                          // in use while the preferences name no owned item
    std::string itemInUsePref = "store_item_in_use";  // preferences key of the item in use (a string)
    // Debugging
    std::vector<std::string> purchasedItems;  // names of the owned items

    // Finds the currency and the save front, follows the currency for the buy buttons, draws.
    void Awake() override;
    // Puts the item in use on the vehicle.
    void Start() override;
    void OnDestroy() override;

    // The name of the item in use: the preferences' choice when it is an owned catalogue item, else
    // defaultItem.
    std::string ItemInUse() const;
    // Rebuilds every row (the rows present now are destroyed at the end of the frame).
    void Draw();

private:
    friend void RegisterStoreTypes(engine::TypeRegistry& r);

    void RemoveAllItems();
    void SetupItem(const StoreItem& item, StoreItemUI& row);
    void SetupButton(const StoreItem& item, StoreItemUI& row);
    // Buys an item not owned whose price the currency can pay; anything else changes nothing.
    void BuyItem(const StoreItem& item);
    void UseItem(const StoreItem& item);
    void PlaySoundEffect(const engine::AudioClipRef& clip);
    // The buy buttons of the rows of the last draw, against the amount now held.
    void RefreshAffordability();
    void ApplyMaterial(const StoreItem& item);
    bool IsPurchased(const std::string& name) const;
    const StoreItem* FindItem(const std::string& name) const;
    void Save();

    engine::Handle<CurrencyManager> currency_;
    engine::Handle<SavingWrapper> saving_;
    engine::SubscriptionId currencySubscription_{};
    // The rows of items not owned, with their items, from the last draw.
    std::vector<std::pair<engine::Handle<StoreItemUI>, const StoreItem*>> buyRows_;
};

}  // namespace hayride
