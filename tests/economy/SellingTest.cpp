// The selling station in the first level: the sale rhythm, the count-down reset by a harvester
// leaving, the level's completion, and the pool of floating price texts.

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SaleFeedback.h"
#include "game/economy/SellingEffect.h"
#include "game/flow/GameplayManager.h"
#include "game/settings/SoundManager.h"
#include "tests/economy/EconomyFixture.h"

using namespace hayride;
using engine::Vector2;
using engine::Vector3;

namespace {

class EconomySellingTest : public hayride::testing::EconomyFixture {
protected:
    // Physics steps from the vehicle's arrival to its first sale, and between sales: the count-down
    // from sellingDuration by one step at a time, plus the step that finds it run out.
    int StepsPerSale() {
        float timer = sellingStation().sellingDuration;
        int steps = 1;
        for (; !(timer <= 0); ++steps) timer -= step();
        return steps;
    }

    // Records the physics time of every sale (every rise of the currency) into sales_.
    void RecordSales() {
        currency().onCurrencyUpdated.Subscribe([this](int from, int to) {
            if (to > from) sales_.push_back(fixedTime());
        });
    }

    void CutItem(int index) {
        HarvestersManager& manager = harvesters();
        manager.Harvest(
            manager.harvesters.at(0)->transform(),
            *field().harvestablesParent->GetChild(index)->gameObject().GetComponent<Harvestable>());
    }

    std::vector<double> sales_;
};

TEST_F(EconomySellingTest, SellsOneBalePerDurationPlusOneStepAndStopsWhenTheCartsAreEmpty) {
    BuyCartCapacity(3);
    HarvestBales(3);
    ASSERT_EQ(carts().carts.at(0)->CollectedHayCount(), 3);
    RecordSales();
    const int interval = StepsPerSale();
    EXPECT_GE(interval, 51);  // 1 s of 0.02 s steps, plus one

    SellingStation& station = sellingStation();
    const double arrival = fixedTime() + step();
    ParkIn(station);
    Run(4.0f);

    ASSERT_EQ(sales_.size(), 3u);
    for (size_t i = 0; i < sales_.size(); ++i)
        EXPECT_NEAR(sales_[i], arrival + static_cast<double>((i + 1) * interval) * step(), 1e-6)
            << "sale " << i;
    EXPECT_EQ(currency().GetCurrency(), 3 * station.pricePerHay);
    EXPECT_FALSE(carts().HasHay());
    EXPECT_EQ(station.sellingTimer(), station.sellingDuration) << "empty carts do not run the timer";
    EXPECT_EQ(field().harvestedIndices.size(), 30u) << "each sale records the items of its bale";
}

// Each sale chimes, taps, throws its bale from the cart into the shed and counts toward the level's
// earnings; with sound off it stays silent.
TEST_F(EconomySellingTest, EachSaleChimesTapsAndThrowsItsBaleIntoTheShed) {
    engine::RecordingHaptics* haptics = haptics_.get();
    Launch();
    auto chimes = [&] {
        const auto& plays = audio_->plays();
        return std::count_if(plays.begin(), plays.end(),
                             [](const engine::PlayedSound& p) { return p.clip == "sell"; });
    };
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 120 && !done(); ++i) Frame();
        return done();
    };
    SaleFeedback& feedback = Find<SaleFeedback>();
    HarvestBales(2);
    const size_t tapsBefore = haptics->impacts().size();
    ParkIn(sellingStation());
    Frame();
    const engine::Vector3 cartBale = carts().carts.at(0)->hayArray.at(1)->transform().position();
    ASSERT_TRUE(runUntil([&] { return currency().GetCurrency() > 0; }));
    EXPECT_EQ(chimes(), 1);
    EXPECT_EQ(haptics->impacts().size(), tapsBefore + 1);
    engine::Transform& flying = *feedback.flyingBales.at(0);
    EXPECT_TRUE(flying.gameObject().activeSelf());
    EXPECT_LT(Vector3::Distance(flying.position(), cartBale), 1.0f) << "starts where the sold bale stood";
    Run(feedback.baleFlight + 0.05f);
    EXPECT_FALSE(flying.gameObject().activeSelf()) << "gone into the shed";

    Find<SoundManager>().ToggleSound(false);
    ASSERT_TRUE(runUntil([&] { return !carts().HasHay(); }));
    EXPECT_EQ(chimes(), 1) << "sound off";
    EXPECT_EQ(currency().GetCurrency(), 2 * sellingStation().pricePerHay);
}

TEST_F(EconomySellingTest, AHarvesterLeavingStartsTheCountDownOverAndTheBodyAloneDoesNot) {
    HarvestBales(1);
    SellingStation& station = sellingStation();
    ParkIn(station);
    Run(0.5f);
    const float paused = station.sellingTimer();
    EXPECT_GT(paused, 0.4f);
    EXPECT_LT(paused, 0.6f);

    // The body leaves across the station's -X edge while the harvester in front of it still
    // reaches in: the count-down stops where it was.
    Park(station.transform().position() - Vector3{4.5f, 0, 0});
    Run(0.3f);
    EXPECT_EQ(station.sellingTimer(), paused);
    ParkIn(station);
    Run(0.1f);
    EXPECT_LT(station.sellingTimer(), paused) << "and resumes from there";

    // Now the harvester leaves too.
    ParkAway();
    Run(0.1f);
    EXPECT_EQ(station.sellingTimer(), station.sellingDuration);
    EXPECT_TRUE(carts().HasHay());
}

TEST_F(EconomySellingTest, TheLevelCompletesOnlyAfterTheSaleThatEmptiesTheCartsOfAClearedField) {
    GameplayManager& game = Find<GameplayManager>();
    int ended = 0;
    game.onGameEnded.Subscribe([&] { ++ended; });
    Down(540, 700);
    Frame();
    Up(540, 700);
    Frame();
    ASSERT_TRUE(game.IsGameRunning());

    // Two bales; meanwhile every other item but the last is sold elsewhere, so the second bale
    // leaves one item standing and the bale size drops to it.
    const int items = field().harvestablesParent->childCount();
    BuyCartCapacity(2);
    HarvestBales(1);
    for (int i = 20; i < items - 1; ++i) field().harvestedIndices.push_back(i);
    HarvestBales(1);
    ASSERT_EQ(field().GetRemainingCount(), 1);
    ASSERT_EQ(harvesters().requiredHarvestablePerHay, 1);

    RecordSales();
    ParkIn(sellingStation());
    Run(2.5f);
    ASSERT_EQ(sales_.size(), 2u);
    EXPECT_FALSE(carts().HasHay());
    EXPECT_TRUE(game.IsGameRunning()) << "the last bale is sold, but an item still stands";

    CutItem(items - 1);
    Run(0.6f);
    ASSERT_TRUE(carts().HasHay());
    EXPECT_EQ(field().GetRemainingCount(), 0);
    EXPECT_TRUE(game.IsGameRunning()) << "nothing completes before a sale";
    Run(1.2f);
    ASSERT_EQ(sales_.size(), 3u);
    EXPECT_FALSE(game.IsGameRunning());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(field().harvestedIndices.size(), static_cast<size_t>(items));
}

class EconomySellEffectTest : public hayride::testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        for (const auto& effect : Find<SellingEffectManager>().sellingEffectQueue()) {
            pool_.push_back(effect.get());
            rest_.push_back(effect->rectTransform->anchoredPosition());
        }
        ASSERT_EQ(pool_.size(), 3u);
    }

    void ExpectAllIdleAtRest() {
        for (size_t i = 0; i < pool_.size(); ++i) {
            SellingEffect& e = *pool_[i];
            EXPECT_TRUE(e.IsReady()) << i;
            EXPECT_FALSE(e.gameObject().activeSelf()) << i;
            EXPECT_EQ(e.rectTransform->anchoredPosition(), rest_[i]) << i;
            EXPECT_EQ(e.priceText->color.a, 1.0f) << i;
        }
    }

    Vector2 RestOf(const SellingEffect& effect) {
        for (size_t i = 0; i < pool_.size(); ++i)
            if (pool_[i] == &effect) return rest_[i];
        ADD_FAILURE() << "not in the pool";
        return {};
    }

    std::vector<SellingEffect*> pool_;
    std::vector<Vector2> rest_;
};

TEST_F(EconomySellEffectTest, TextsAreUsedInTurnAndEachComesBackHiddenOpaqueAndReady) {
    SellingEffectManager& manager = Find<SellingEffectManager>();
    ExpectAllIdleAtRest();
    for (int sale = 0; sale < 4; ++sale) {
        manager.ShowSellEffect(1500);
        SellingEffect& used = *pool_[static_cast<size_t>(sale % 3)];
        EXPECT_FALSE(used.IsReady()) << "sale " << sale;
        EXPECT_TRUE(used.gameObject().activeSelf());
        EXPECT_EQ(used.priceText->text, "$1500");
        Run(0.5f);
        EXPECT_GT(used.rectTransform->anchoredPosition().y, rest_[static_cast<size_t>(sale % 3)].y);
        EXPECT_LT(used.priceText->color.a, 1.0f);
        Run(0.6f);
        ExpectAllIdleAtRest();
    }
}

TEST_F(EconomySellEffectTest, ABusyTextRestartsFromItsRestingPlaceSoQuickSalesNeverDriftUp) {
    SellingEffectManager& manager = Find<SellingEffectManager>();
    for (int burst = 0; burst < 3; ++burst) {
        // Four sales 0.1 s apart: the fourth finds the next two texts both rising and takes the
        // second of them again.
        SellingEffect& reused = *manager.sellingEffectQueue().at(1);
        const Vector2 rest = RestOf(reused);
        for (int sale = 0; sale < 3; ++sale) {
            manager.ShowSellEffect(150);
            Run(0.1f);
        }
        ASSERT_GT(reused.rectTransform->anchoredPosition().y, rest.y);
        manager.ShowSellEffect(150);
        EXPECT_EQ(reused.rectTransform->anchoredPosition(), rest) << "restarted from rest, burst " << burst;
        EXPECT_EQ(reused.priceText->color.a, 1.0f);
        // Its first rise would have ended 0.2 s short of a full rise from here; it no longer hides
        // the text.
        Run(reused.duration - 0.1f);
        EXPECT_TRUE(reused.gameObject().activeSelf()) << "burst " << burst;
        EXPECT_FALSE(reused.IsReady());
        Run(0.3f);
        ExpectAllIdleAtRest();
    }
}

}  // namespace
