/*
 * Binds the store's assets and components to the type and field names under which scene data
 * refers to them. For StoreUI it also declares what a save keeps and what runs after a restore.
 */
#include "game/store/StoreTypes.h"

#include "engine/anim/MaterialFields.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/store/StoreData.h"
#include "game/store/StoreItemUI.h"
#include "game/store/StoreUI.h"

namespace hayride {

void RegisterStoreTypes(engine::TypeRegistry& r) {
    r.RegisterAsset<StoreItem>("Corvel.Store.StoreItem")
        .Field("image", &StoreItem::image)
        .Field("price", &StoreItem::price)
        .Field("material", &StoreItem::material);
    r.RegisterAsset<StoreData>("Corvel.Store.StoreData").Field("storeItems", &StoreData::storeItems);
    r.Register<StoreItemUI>("Corvel.Store.StoreItemUI")
        .Field("nameText", &StoreItemUI::nameText)
        .Field("image", &StoreItemUI::image)
        .Field("button", &StoreItemUI::button)
        .Field("buttonText", &StoreItemUI::buttonText)
        .Field("currencyIcon", &StoreItemUI::currencyIcon)
        .Field("unaffordableTextColor", &StoreItemUI::unaffordableTextColor);
    // purchasedItems is both a scene-data field and the saved record. Draw runs after a restore
    // because rows built earlier reflect the names owned at that moment, so a restored item would
    // go on showing its price. The item in use is not part of this record; UseItem writes it to
    // the preferences.
    r.Register<StoreUI>("Corvel.Store.StoreUI")
        .Field("storeData", &StoreUI::storeData)
        .Field("storeItemUiTemplate", &StoreUI::storeItemUiTemplate)
        .Field("storeItemsHolder", &StoreUI::storeItemsHolder)
        .Field("audioSource", &StoreUI::audioSource)
        .Field("vehicleBody", &StoreUI::vehicleBody)
        .Field("useSFX", &StoreUI::useSFX)
        .Field("defaultItem", &StoreUI::defaultItem)
        .Field("itemInUsePref", &StoreUI::itemInUsePref)
        .Field("purchasedItems", &StoreUI::purchasedItems)
        .Saved(&StoreUI::purchasedItems)
        .OnRestored(&StoreUI::Draw);
}

}  // namespace hayride
