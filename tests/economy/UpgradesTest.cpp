// Currency, the upgrade tracks and the upgrades station in the first level: the label's count-up,
// purchases and their rows, the top levels, the rebuild from the save file and the panel's slides.

#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/nrbf/Reader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyDisplay.h"
#include "game/economy/UpgradeUI.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SaveableEntity.h"
#include "tests/economy/EconomyFixture.h"

using namespace hayride;
using engine::Vector2;

namespace {

// Checks the economy of the first level by driving real scene objects and reading back what the
// player would see. Tests that change a starting value or listen for start events load the level,
// act before the first Frame(), and let that frame run the start logic. Currency added or spent
// raises an event that moves the label and refreshes the rows, and a purchase goes through the
// track to the carts, the harvesters or the vehicle's speed. Persistence tests pause the app to
// write the save file, start again and compare the rebuilt state with values copied beforehand.
class EconomyUpgradesTest : public hayride::testing::EconomyFixture {
protected:
    const std::string& Label() { return Find<CurrencyDisplay>().currencyText->text; }
    UpgradeUI& Row(UpgradeTrack& track) { return *track.upgradeUI; }

    // Bale slots open over the enabled carts.
    int Room() {
        int room = 0;
        // Only the first GetEnabledCartAmount() entries are read, so this relies on enabled carts
        // standing at the front of the list. It sums capacity, not free space: two enabled carts
        // with 3 and 1 slots give 4, however many bales they hold.
        for (int i = 0; i < carts().GetEnabledCartAmount(); ++i)
            room += carts().carts.at(i)->GetCurrentCapacity();
        return room;
    }
    // Enabled flag and capacity of every cart.
    std::vector<std::pair<bool, int>> CartState() {
        // Plain values in chain order rather than cart pointers, so a list taken before a relaunch
        // can be compared with the carts of the next run.
        std::vector<std::pair<bool, int>> state;
        for (const auto& cart : carts().carts)
            state.emplace_back(cart->gameObject().activeSelf(), cart->GetCurrentCapacity());
        return state;
    }

    void Buy(UpgradeTrack& track, int purchases) {
        for (int i = 0; i < purchases; ++i) {
            // The price is read anew on each pass because it rises with the level. Each purchase
            // is paid for exactly, so the balance ends where it began and a test can check it
            // separately. On a maxed track Upgrade() spends nothing and the added money would
            // stay.
            currency().AddCurrency(track.GetPrice());
            track.Upgrade();
        }
    }

    // The app goes to the background (which saves), then starts again.
    void SaveAndRelaunch() {
        // Pausing writes the file from the state of the running objects, so it has to come before
        // Launch(), which reads that file back.
        world().SetApplicationPaused(true);
        Launch();
    }

    // A tap at the middle of a UI rectangle.
    void Tap(const engine::RectTransform& rect) {
        Vector2 corners[4];
        rect.GetScreenCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the
        // rectangle.
        Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        Down(centre.x, centre.y);
        // A frame between press and release lets the UI see the two as separate events; the frame
        // after the release delivers the click before the caller checks its effect.
        Frame();
        Up(centre.x, centre.y);
        Frame();
    }
};

TEST_F(EconomyUpgradesTest, ANewGameStartsEveryTrackAtLevelOneOverTheSceneValues) {
    EXPECT_EQ(capacity().currentLevel(), 1);
    EXPECT_EQ(range().currentLevel(), 1);
    EXPECT_EQ(speed().currentLevel(), 1);
    // Three harvesters; the speed's top level is the last one at or under the ceiling.
    EXPECT_EQ(range().maxLevels(), 3);
    // Level n runs at the scene speed plus n steps, so the top level is the largest n that stays
    // at or under maxSpeed. The two checks pin it from both sides: maxLevels() steps still fit,
    // one more does not.
    const float interval = speed().speedInterval;
    EXPECT_LE(sceneSpeed() + interval * static_cast<float>(speed().maxLevels()), speed().maxSpeed);
    EXPECT_GT(sceneSpeed() + interval * static_cast<float>(speed().maxLevels() + 1), speed().maxSpeed);
    EXPECT_FLOAT_EQ(Find<PlayerMovement>().GetMovementSpeed(), sceneSpeed() + interval)
        << "level 1 already runs one step above the scene speed";
    EXPECT_TRUE(harvesters().harvesters.at(0)->gameObject().activeSelf());
    EXPECT_EQ(carts().GetEnabledCartAmount(), 1) << "no cart step replayed";
    EXPECT_EQ(Label(), "$0");
}

TEST_F(EconomyUpgradesTest, TheStartGrantsTheInitialAmountAndTheLabelCountsUpOverHalfASecond) {
    Restart();
    LoadLevel(1);
    // The grant happens in the first frame, so both the amount and the subscription must be in
    // place before Frame(). Set later, the amount would be ignored and the event missed.
    currency().initialCurrency = 200;
    std::vector<std::pair<int, int>> events;
    currency().onCurrencyUpdated.Subscribe([&](int from, int to) { events.emplace_back(from, to); });
    Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(0, 200));
    // The previous frame started the count-up and this one advances it by 1/60 s, which is t =
    // 1/30 of the half second. OutQuad gives 1 - (29/30)^2 = 0.0656, and 200 times that is 13.1,
    // shown as $13.
    Frame();
    EXPECT_EQ(Label(), "$13") << "counting from 0: one frame of 0.5 s along OutQuad";
    Run(0.45f);
    EXPECT_NE(Label(), "$200");
    // One frame has already counted, so it is taken off here: a frame, 0.45 s and this remainder
    // add up to the full 0.5 s.
    Run(0.05f - kFrame);
    EXPECT_EQ(Label(), "$200");

    // A sale at 950 counts from $950 to $1.1k; a second one 0.2 s later ends on the newest amount.
    currency().AddCurrency(750);
    Run(0.6f);
    EXPECT_EQ(Label(), "$950");
    currency().AddCurrency(150);
    EXPECT_EQ(events.back(), std::make_pair(950, 1100));
    // The second sale restarts the half second. After 0.2 s and 0.4 s the first count-up would
    // have ended, yet the second is only 0.4 s old; the last 0.1 s completes it at 950 + 150 + 150
    // = 1250.
    Run(0.2f);
    currency().AddCurrency(150);
    Run(0.4f);
    EXPECT_NE(Label(), "$1.25k") << "the second count-up still runs";
    Run(0.1f);
    EXPECT_EQ(Label(), "$1.25k");

    currency().AddCurrency(5'300'000 - 1250);
    Run(0.5f);
    EXPECT_EQ(Label(), "$5.3M");
}

// The amount stops at the ends of the int range: a sale at the top keeps it there instead of
// wrapping it negative, and the event and the label say the same.
TEST_F(EconomyUpgradesTest, TheAmountStopsAtTheEndsOfTheIntRange) {
    struct Case {
        int from, amount, to;
        const char* label;
    };
    // The first sum would be 2,147,483,750, which is 103 over INT_MAX, and the third would fall 90
    // below INT_MIN; both are held at the limit. INT_MAX + INT_MIN is -1 and fits, so it must come
    // out exact. The last row shows that the clamp is at the int range and not at zero: 200 - 300
    // stays -100.
    const Case cases[] = {
        {2'147'483'600, 150, INT_MAX, "$2147.5M"},
        {INT_MAX, INT_MAX, INT_MAX, "$2147.5M"},
        {INT_MIN + 10, -100, INT_MIN, "$-2,147,483,648"},
        {INT_MAX, INT_MIN, -1, "$-1"},
        {200, -300, -100, "$-100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " + " << c.amount);
        Restart();
        LoadLevel(1);
        currency().initialCurrency = c.from;
        Frame();
        std::pair<int, int> event;
        // Subscribed after the first frame, so the grant of the starting amount is not recorded
        // and the pair holds only the change made by AddCurrency().
        currency().onCurrencyUpdated.Subscribe([&](int from, int to) { event = {from, to}; });
        EXPECT_EQ(currency().AddCurrency(c.amount), c.to);
        EXPECT_EQ(event, std::make_pair(c.from, c.to));
        Run(0.6f);
        EXPECT_EQ(Label(), c.label);
    }
}

// Scene numbers that would end as an int out of range, or as a purchase that pays, are refused when
// the scene is read, naming the file, the object and the field.
TEST_F(EconomyUpgradesTest, HostileTrackAndEffectNumbersAreRefusedAtLoad) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // A float reaches about 3.4e38, so 1e39 cannot be stored. The row with -1e39 is both too large
    // and negative and expects the range message, which fixes the order of the two checks. A
    // speedInterval of 0 is refused as well, since the number of levels comes from how many steps
    // fit under the ceiling.
    const Case cases[] = {
        {R"({"type": "SpeedUpgradeManager", "speedInterval": 0})",
         "SpeedUpgradeManager.speedInterval: must be greater than 0"},
        {R"({"type": "SpeedUpgradeManager", "speedInterval": -0.5})",
         "SpeedUpgradeManager.speedInterval: must be greater than 0"},
        {R"({"type": "SpeedUpgradeManager", "maxSpeed": 1e39})",
         "SpeedUpgradeManager.maxSpeed: number out of the float range"},
        {R"({"type": "RangeUpgradeManager", "priceMultiplier": -1e39})",
         "RangeUpgradeManager.priceMultiplier: number out of the float range"},
        {R"({"type": "CapacityUpgradeManager", "priceMultiplier": -1.5})",
         "CapacityUpgradeManager.priceMultiplier: must not be negative"},
        {R"({"type": "SpeedUpgradeManager", "basePrice": -100})",
         "SpeedUpgradeManager.basePrice: must not be negative"},
        {R"({"type": "ParticleSystem", "emissionRate": 1e39})",
         "ParticleSystem.emissionRate: number out of the float range"},
        {R"({"type": "ParticleSystem", "emissionRate": -30})",
         "ParticleSystem.emissionRate: must not be negative"},
    };
    for (const Case& c : cases) {
        const std::string json =
            std::string(R"({"objects": [{"name": "Track", "components": [)") + c.component + "]}]}";
        auto r = engine::SceneLoader(engine::TypeRegistry::Global()).LoadText(json, "hostile.json");
        if (r.ok()) {
            ADD_FAILURE() << "loads: " << c.component;
            // A result that loaded has no error to read, so the case is reported and the loop
            // moves on to the next one.
            continue;
        }
        // rfind with position 0 matches only at the start of the line, so this is a prefix check:
        // file, object and field must lead the message, while text after the expected part is
        // allowed.
        EXPECT_EQ(r.error().Lines()[0].rfind(std::string("hostile.json: Track: ") + c.expected, 0), 0u)
            << "got: " << r.error().Lines()[0];
    }
}

// A speed step that passes the load but is tiny against the range gives more levels than an int
// counts: the count is held to the int range, with a line.
TEST_F(EconomyUpgradesTest, ATinySpeedStepHoldsTheTopLevelToTheIntRange) {
    std::vector<std::string> lines;
    // SetSink hands back the sink it replaces. The new one writes into the local list by
    // reference, so the old sink is put back before the list goes out of scope.
    auto sink = engine::Log::SetSink([&](engine::Log::Level, std::string_view m) { lines.emplace_back(m); });
    Restart();
    LoadLevel(1);
    // The literal rounds to the smallest positive float, so it still counts as greater than 0. It
    // is set before the first frame, where the track works out its level count.
    speed().speedInterval = 1e-45f;
    Frame();
    engine::Log::SetSink(std::move(sink));
    EXPECT_EQ(speed().maxLevels(), INT_MAX);
    EXPECT_FALSE(speed().IsMaxed());
    const bool said = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("levels; held to 2147483647") != std::string::npos;
    });
    EXPECT_TRUE(said);
}

TEST_F(EconomyUpgradesTest, RowsShowPriceLevelAndWhetherThePlayerCanPay) {
    currency().AddCurrency(100);
    UpgradeUI& row = Row(capacity());
    EXPECT_EQ(row.levelText->text, "Level 1");
    EXPECT_EQ(row.costText->text, "$150");
    EXPECT_TRUE(row.buyButton->gameObject().activeSelf());
    EXPECT_FALSE(row.buyButton->interactable);
    EXPECT_FALSE(row.maxedButton->activeSelf());
    capacity().Upgrade();
    EXPECT_EQ(capacity().currentLevel(), 1) << "short of the price, nothing happens";
    EXPECT_EQ(currency().GetCurrency(), 100);

    // Brings the balance to exactly 150, the price of the first level, so the purchase below tests
    // the boundary where the money just suffices and leaves 0.
    currency().AddCurrency(50);
    EXPECT_TRUE(row.buyButton->interactable) << "refreshed on the currency change";
    EXPECT_TRUE(Row(range()).buyButton->interactable);
    const int room = Room();
    capacity().Upgrade();
    EXPECT_EQ(currency().GetCurrency(), 0) << "exactly the price is enough";
    EXPECT_EQ(capacity().currentLevel(), 2);
    EXPECT_GT(Room(), room) << "one cart step: a slot, or the next cart";
    EXPECT_EQ(row.levelText->text, "Level 2");
    EXPECT_EQ(row.costText->text, "$225");
    EXPECT_FALSE(row.buyButton->interactable);
    EXPECT_FALSE(Row(range()).buyButton->interactable) << "every row follows the spend";
}

TEST_F(EconomyUpgradesTest, AMaxedRowHidesItsBuyButtonAndFurtherPurchasesDoNothing) {
    Buy(range(), 2);
    ASSERT_EQ(range().currentLevel(), 3);
    EXPECT_TRUE(range().IsMaxed());
    // Level n shows harvester n - 1 alone, so at level 3 index 2 is active and the two before it
    // are off.
    const auto& harvesterList = harvesters().harvesters;
    EXPECT_FALSE(harvesterList.at(0)->gameObject().activeSelf());
    EXPECT_FALSE(harvesterList.at(1)->gameObject().activeSelf());
    EXPECT_TRUE(harvesterList.at(2)->gameObject().activeSelf());

    UpgradeUI& row = Row(range());
    EXPECT_FALSE(row.buyButton->gameObject().activeSelf());
    EXPECT_TRUE(row.maxedButton->activeSelf());
    EXPECT_EQ(row.levelText->text, "Level 3");
    // Prices grow by half per level and lose their fraction: 150, 225, then 337.5 written as $337.
    EXPECT_EQ(row.costText->text, "$337") << "the price is still written";

    currency().AddCurrency(100'000);
    range().Upgrade();
    EXPECT_EQ(range().currentLevel(), 3);
    EXPECT_EQ(currency().GetCurrency(), 100'000);
    EXPECT_FALSE(row.buyButton->gameObject().activeSelf()) << "a currency change keeps it hidden";
}

TEST_F(EconomyUpgradesTest, CurrencyAndLevelsSurviveARestartAndTheStartRebuildsTheirEffects) {
    // The purchases below pay for themselves, so this amount is what the save file must hold.
    // Levels start at 1, hence 5, 1 and 2 purchases give 6, 2 and 3.
    currency().AddCurrency(5'300);
    Buy(capacity(), 5);
    Buy(range(), 1);
    Buy(speed(), 2);
    const auto cartsBought = CartState();
    const int unlocked = capacity().unlockedCarts();
    const int capacitySteps = capacity().currentCartCapacity();
    ASSERT_GE(carts().GetEnabledCartAmount(), 2) << "the purchases reach past the first cart";

    world().SetApplicationPaused(true);
    // The records as the save file holds them, under the entities' identifiers and the type names.
    std::ifstream file(SavePath(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto root = engine::nrbf::Read(bytes, SaveSchema());
    ASSERT_TRUE(root.ok());
    const engine::nrbf::Map& entities = *root.value().AsMap();
    // A missing entity or type is reported and yields an empty value, so the comparison fails with
    // a message instead of following a null pointer.
    auto record = [&](const char* entity, const char* type) {
        const engine::nrbf::Value* state = engine::nrbf::Find(entities, entity);
        EXPECT_NE(state, nullptr) << entity;
        const engine::nrbf::Value* found = state ? engine::nrbf::Find(*state->AsMap(), type) : nullptr;
        EXPECT_NE(found, nullptr) << entity << " " << type;
        return found ? *found : engine::nrbf::Value();
    };
    EXPECT_EQ(record("currency", "Corvel.Currency.CurrencyManager"), engine::nrbf::Value(5'300));
    EXPECT_EQ(record("upgrade-range", "RangeUpgradeManager"), engine::nrbf::Value(2));
    EXPECT_EQ(record("upgrade-speed", "SpeedUpgradeManager"), engine::nrbf::Value(3));
    EXPECT_EQ(
        record("upgrade-capacity", "CapacityUpgradeManager"),
        engine::nrbf::Value(engine::nrbf::Record{
            "CapacityUpgradeManager+SaveData",
            {{"currentLevel", 6}, {"unlockedCarts", unlocked}, {"currentCartHayCount", capacitySteps}}}));

    Restart();
    LoadLevel(1);
    int events = 0;
    // Subscribed before the first frame so that a grant made at the start would be counted; a
    // restored amount must suppress it.
    currency().onCurrencyUpdated.Subscribe([&](int, int) { ++events; });
    Frame();
    EXPECT_EQ(events, 0) << "no grant over a saved amount";
    EXPECT_EQ(currency().GetCurrency(), 5'300);
    EXPECT_TRUE(currency().stateRestored());
    EXPECT_EQ(Label(), "$5.3k") << "shown at once, no count-up";
    EXPECT_EQ(capacity().currentLevel(), 6);
    EXPECT_EQ(capacity().unlockedCarts(), unlocked);
    EXPECT_EQ(capacity().currentCartCapacity(), capacitySteps);
    EXPECT_EQ(CartState(), cartsBought) << "the replay rebuilds the carts bought";
    EXPECT_EQ(range().currentLevel(), 2);
    EXPECT_TRUE(harvesters().harvesters.at(1)->gameObject().activeSelf());
    EXPECT_FALSE(harvesters().harvesters.at(0)->gameObject().activeSelf());
    EXPECT_EQ(speed().currentLevel(), 3);
    EXPECT_FLOAT_EQ(Find<PlayerMovement>().GetMovementSpeed(), sceneSpeed() + speed().speedInterval * 3);
    EXPECT_EQ(Row(capacity()).levelText->text, "Level 6");
}

// Every purchase builds a cart step, and the top level is reached with the whole chain open: carts
// authored with more than one bale top out below the slots-per-cart count.
TEST_F(EconomyUpgradesTest, EveryCapacityPurchaseBuildsAStepUpToTheWholeChainAndAReloadBuildsTheSame) {
    currency().AddCurrency(100'000'000);
    CapacityUpgradeManager& track = capacity();
    ASSERT_LE(track.maxLevels(), carts().GetMaxCapacityPerCart() * (carts().GetMaxCartAmount() - 1) + 2);
    while (!track.IsMaxed()) {
        const int room = Room();
        // Each purchase must add room. The assertion also ends the loop when a purchase does
        // nothing, for instance once the money runs out, so it cannot spin forever.
        track.Upgrade();
        ASSERT_GT(Room(), room) << "purchase to level " << track.currentLevel() << " built nothing";
    }
    const auto bought = CartState();
    for (size_t i = 0; i < bought.size(); ++i)
        EXPECT_EQ(bought[i], std::make_pair(true, carts().carts.at(i)->GetMaxCapacity())) << "cart " << i;
    // Despite its name this is the balance left over, which a purchase at the top level must not
    // touch.
    const int spent = currency().GetCurrency();
    const int top = track.currentLevel();
    track.Upgrade();
    EXPECT_EQ(currency().GetCurrency(), spent) << "nothing more for sale";

    SaveAndRelaunch();
    EXPECT_EQ(capacity().currentLevel(), top);
    EXPECT_EQ(CartState(), bought);

    // A saved level past the top (kept from carts that held fewer bales) rebuilds the whole chain
    // and stops there.
    EXPECT_EQ(SaveableEntity::SavedRecordOf(capacity())
                  ->Restore(capacity(),
                            engine::nrbf::Record{
                                "CapacityUpgradeManager+SaveData",
                                {{"currentLevel", 30}, {"unlockedCarts", 9}, {"currentCartHayCount", 1}}}),
              "");
    // Restore() put the oversized record into the live track, so this save writes it to the file
    // and the relaunch has to cope with level 30.
    SaveAndRelaunch();
    EXPECT_EQ(CartState(), bought);
    EXPECT_TRUE(capacity().IsMaxed());
}

TEST_F(EconomyUpgradesTest, ThePanelSlidesInWhileTheVehicleStandsInTheStationAndItsButtonsBuy) {
    UpgradesStation& station = upgradesStation();
    engine::RectTransform& panel = *station.upgradesPanel;
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(panel.anchoredPosition().y, station.panelCloseY);

    ParkIn(station);
    Run(0.1f);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    Run(0.5f);
    EXPECT_EQ(panel.anchoredPosition().y, station.panelOpenY);

    // The buy button is bound to the track's purchase in the scene.
    currency().AddCurrency(150);
    // The tap goes through the UI rather than calling Upgrade(), so it covers the button's
    // binding, and it needs the panel fully open.
    Tap(*Row(speed()).buyButton->gameObject().GetComponent<engine::RectTransform>());
    EXPECT_EQ(speed().currentLevel(), 2);
    EXPECT_EQ(currency().GetCurrency(), 0);

    ParkAway();
    Run(0.3f);
    EXPECT_TRUE(panel.gameObject().activeSelf()) << "still sliding out";
    Run(0.3f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(panel.anchoredPosition().y, station.panelCloseY);
}

TEST_F(EconomyUpgradesTest, DrivingBackInDuringTheSlideOutKeepsThePanelShown) {
    UpgradesStation& station = upgradesStation();
    engine::RectTransform& panel = *station.upgradesPanel;
    ParkIn(station);
    Run(0.6f);
    ParkAway();
    Run(0.2f);
    ParkIn(station);
    // Longer than either slide, so a leftover end of the interrupted slide out would have had time
    // to hide the panel.
    Run(1.0f);
    EXPECT_TRUE(panel.gameObject().activeSelf()) << "the slide out's end no longer hides it";
    EXPECT_EQ(panel.anchoredPosition().y, station.panelOpenY);

    // Only the harvester in front of the vehicle reaching in changes nothing.
    ParkAway();
    Run(0.6f);
    ASSERT_FALSE(panel.gameObject().activeSelf());
    // Four units back along X, the vehicle itself stays outside the station while the harvester
    // ahead of it reaches in. The panel was confirmed hidden first, so showing up here could only
    // come from that contact.
    Park(station.transform().position() - engine::Vector3{4, 0, 0});
    Run(0.6f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

}  // namespace
