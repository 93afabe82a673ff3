#pragma once
// The first level with the economy at hand: its currency, tracks, stations and carts, and helpers
// that fill the carts with real bales and park the vehicle in or out of a station.

#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/carts/CartsManager.h"
#include "game/economy/CapacityUpgradeManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RangeUpgradeManager.h"
#include "game/economy/SellingEffectManager.h"
#include "game/economy/SellingStation.h"
#include "game/economy/SpeedUpgradeManager.h"
#include "game/economy/UpgradesStation.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/field/Harvester.h"
#include "game/field/HarvestersManager.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {

class EconomyFixture : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Launch();
    }

    // A fresh start of the app on level 1: wake (the save is restored), then the first frame (starts).
    // The tests are worked out for a bale of 10 items and a sale a second; the level's own tuning
    // (how long it takes to play) may differ, so they are set here before anything starts.
    void Launch() {
        Restart();
        LoadLevel(1);
        sceneSpeed_ = Find<PlayerMovement>().movementSpeed;
        harvesters().requiredHarvestablePerHay = 10;
        sellingStation().sellingDuration = 1.0f;
        sellingStation().pricePerHay = 150;
        Frame();
    }

    // The vehicle's speed as the scene authors it, before the speed track's start adds its level.
    float sceneSpeed() const { return sceneSpeed_; }
    CurrencyManager& currency() { return Find<CurrencyManager>(); }
    CapacityUpgradeManager& capacity() { return Find<CapacityUpgradeManager>(); }
    RangeUpgradeManager& range() { return Find<RangeUpgradeManager>(); }
    SpeedUpgradeManager& speed() { return Find<SpeedUpgradeManager>(); }
    CartsManager& carts() { return Find<CartsManager>(); }
    HarvestersManager& harvesters() { return Find<HarvestersManager>(); }
    FieldManager& field() { return Find<FieldManager>(); }
    SellingStation& sellingStation() { return Find<SellingStation>(); }
    UpgradesStation& upgradesStation() { return Find<UpgradesStation>(); }
    engine::Transform& vehicle() { return Find<PlayerMovement>().transform(); }

    // Cuts the next whole bales' worth of standing items with the active harvester, and lets the
    // cut items finish their tilt.
    void HarvestBales(int bales) {
        HarvestersManager& manager = harvesters();
        engine::Transform& harvester =
            manager.harvesters.at(static_cast<size_t>(manager.currentHarvester()))->transform();
        engine::Transform& parent = *field().harvestablesParent;
        for (int cut = 0; cut < bales * manager.requiredHarvestablePerHay; ++cut)
            manager.Harvest(harvester,
                            *parent.GetChild(nextItem_++)->gameObject().GetComponent<Harvestable>());
        Run(0.6f);
    }

    // Lifts the capacity of the first cart to `bales` by buying capacity levels.
    void BuyCartCapacity(int bales) {
        while (carts().carts.at(0)->GetCurrentCapacity() < bales && !capacity().IsMaxed()) {
            currency().AddCurrency(capacity().GetPrice());
            capacity().Upgrade();
        }
    }

    // Puts the vehicle at a point, facing +X; trigger contacts follow at the next physics step.
    void Park(engine::Vector3 position) {
        vehicle().setPosition(position);
        vehicle().setEulerAngles({0, 90, 0});
    }
    void ParkIn(engine::Component& station) { Park(station.transform().position()); }
    void ParkAway() { Park({0, 0, 0}); }

    double fixedTime() { return world().clock().fixedTime; }
    float step() { return world().clock().fixedDeltaTime; }

    int nextItem_ = 0;

private:
    float sceneSpeed_ = 0;
};

}  // namespace hayride::testing
