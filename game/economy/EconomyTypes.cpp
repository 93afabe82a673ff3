/*
 * Binds the currency and upgrade components to scene data and to the save file: each registration
 * pairs a JSON key with the member it fills, and the upgrade tracks also expose Upgrade by name.
 * The three tracks share TrackFields for their common keys and then add what is their own, such as
 * saved values or the speed limits. Values that would break the economy or a track are refused
 * while the scene is read, so the components need not test them again. Runtime state goes through
 * Saved and scene settings through Field.
 */
#include "game/economy/EconomyTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CapacityUpgradeManager.h"
#include "game/economy/CurrencyDisplay.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RangeUpgradeManager.h"
#include "game/economy/SpeedUpgradeManager.h"
#include "game/economy/UpgradeUI.h"
#include "game/economy/UpgradesStation.h"
#include "game/saving/SaveRecords.h"

namespace hayride {

namespace {

// A base price or price multiplier below 0 would make a purchase pay the player.
template <class T, class Base, class V>
auto AtLeastZero(V Base::*member) {
    // T is named by the caller while Base is deduced, because &T::basePrice has the type of the
    // class that declares the member, which may be a base of T. The value is stored before the
    // test, so a refused one is already in the component when Fail is called. A price of 0 passes,
    // -1 fails.
    return [member](T& t, const nlohmann::json& j, engine::FieldContext& ctx) {
        engine::FieldCodec<V>::Read(j, t.*member, ctx);
        if (t.*member < 0) ctx.Fail("must not be negative");
    };
}

// Takes the builder by reference and returns it, so a track can chain its own entries after the
// shared ones. That is why the callers keep the builder in a named local first.
template <class T>
engine::TypeBuilder<T>& TrackFields(engine::TypeBuilder<T>& builder) {
    return builder.Field("upgradeUI", &T::upgradeUI)
        .Field("basePrice", &T::basePrice, AtLeastZero<T>(&T::basePrice))
        .Field("priceMultiplier", &T::priceMultiplier, AtLeastZero<T>(&T::priceMultiplier))
        .Method("Upgrade", &T::Upgrade);
}

}  // namespace

void RegisterEconomyTypes(engine::TypeRegistry& r) {
    // The amount is private and reached through the friend declaration in CurrencyManager.
    // MarkRestored has to be hooked up here, or Start would not know that a saved amount was
    // loaded.
    r.Register<CurrencyManager>("Corvel.Currency.CurrencyManager")
        .Field("initialCurrency", &CurrencyManager::initialCurrency)
        .Saved(&CurrencyManager::currentCurrency_)
        .OnRestored(&CurrencyManager::MarkRestored);
    r.Register<CurrencyDisplay>("Corvel.Currency.CurrencyDisplay")
        .Field("currencyText", &CurrencyDisplay::currencyText);
    using Capacity = CapacityUpgradeManager;
    auto capacity = r.Register<Capacity>("CapacityUpgradeManager");
    // Capacity saves three values under keys of their own, while the other two tracks save just
    // the level. The keys belong to the save format and may differ from the members:
    // currentCartHayCount holds currentCartCapacity_.
    TrackFields(capacity).Saved(std::string(kCapacitySaveDataType),
                                {{"currentLevel", &Capacity::currentLevel_},
                                 {"unlockedCarts", &Capacity::unlockedCarts_},
                                 {"currentCartHayCount", &Capacity::currentCartCapacity_}});
    auto range = r.Register<RangeUpgradeManager>("RangeUpgradeManager");
    TrackFields(range).Saved(&RangeUpgradeManager::currentLevel_);
    auto speed = r.Register<SpeedUpgradeManager>("SpeedUpgradeManager");
    TrackFields(speed)
        .Saved(&SpeedUpgradeManager::currentLevel_)
        .Field("speedInterval", &SpeedUpgradeManager::speedInterval,
               [](SpeedUpgradeManager& s, const nlohmann::json& j, engine::FieldContext& ctx) {
                   // Written as a negated comparison so that NaN is refused along with 0 and
                   // negatives. ComputeMaxLevels divides by this value.
                   engine::FieldCodec<float>::Read(j, s.speedInterval, ctx);
                   // A step of 0 or less would make the track endless or run backwards.
                   if (!(s.speedInterval > 0)) ctx.Fail("must be greater than 0");
               })
        .Field("maxSpeed", &SpeedUpgradeManager::maxSpeed);
    r.Register<UpgradesStation>("UpgradesStation")
        .Field("upgradesPanel", &UpgradesStation::upgradesPanel)
        .Field("panelOpenY", &UpgradesStation::panelOpenY)
        .Field("panelCloseY", &UpgradesStation::panelCloseY)
        .Field("panelDuration", &UpgradesStation::panelDuration);
    r.Register<UpgradeUI>("UpgradeUI")
        .Field("descriptionText", &UpgradeUI::descriptionText)
        .Field("levelText", &UpgradeUI::levelText)
        .Field("costText", &UpgradeUI::costText)
        .Field("iconImage", &UpgradeUI::iconImage)
        .Field("buyButton", &UpgradeUI::buyButton)
        .Field("maxedButton", &UpgradeUI::maxedButton)
        .Field("trackLevelText", &UpgradeUI::trackLevelText)
        .Field("description", &UpgradeUI::description)
        .Field("icon", &UpgradeUI::icon);
}

}  // namespace hayride
