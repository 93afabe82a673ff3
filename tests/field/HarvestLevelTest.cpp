// The first level driven into its field: crops that the active harvester touches are cut (they tilt,
// then go), every bale-size cuts make a bale in the carts, full carts only bend crops and show the
// sign, and each sale records the items of the bale that leaves.

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/services/RecordingHaptics.h"
#include "tests/field/FieldFixture.h"

using namespace hayride;
using engine::Vector3;

namespace {

class HarvestLevelTest : public hayride::testing::FieldFixture {};

TEST_F(HarvestLevelTest, DrivingIntoTheFieldCutsCropsIntoABaleThenFullCartsOnlyBendThem) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    ASSERT_EQ(h.requiredHarvestablePerHay, 10);
    ASSERT_FALSE(carts().IsFull());
    ASSERT_FALSE(h.maxedIndicator->activeSelf());

    DriveForward();
    ASSERT_TRUE(RunUntil([&] { return h.GetCurrentCarriedHarvestablesAmount() > 0; }, 2.0f));
    Harvestable& first = *h.currentCarriedHarvestables().front();
    EXPECT_TRUE(h.harvestParticles->isPlaying());
    Run(0.25f);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_FALSE(Upright(first.transform())) << "tilts toward the harvester";
    Run(0.3f);
    EXPECT_FALSE(first.gameObject().activeSelf()) << "gone 0.5 s after the cut";

    // Up to full carts, the counter and the bales follow the carried list cut by cut.
    const int room = cart(0).GetCurrentCapacity();
    const int full = 10 * room;
    ASSERT_TRUE(RunUntil([&] { return carts().IsFull(); }, 8.0f,
                         [&] {
                             int carried = h.GetCurrentCarriedHarvestablesAmount();
                             ASSERT_EQ(h.currentHarvestableCount(), carried % 10);
                             ASSERT_EQ(baleCount(), carried / 10);
                         }));
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), full);
    EXPECT_EQ(h.currentHarvestableCount(), 0);
    EXPECT_EQ(cart(0).CollectedHayCount(), room) << "the bales fill the first cart's open slots";
    EXPECT_EQ(field().GetRemainingCount(), kCrops - full);
    EXPECT_FLOAT_EQ(fill(), 0.0f) << "the bar moves only when bales are sold";

    // Full: touched crops bend and stand again; nothing more is counted.
    std::vector<Harvestable*> bent;
    h.harvestParticles->Clear();
    h.harvestParticles->Stop();
    Run(1.0f);
    StopDriving();
    Frame();
    for (engine::Transform* c : crops().children())
        if (c->gameObject().activeSelf() && !Upright(*c))
            bent.push_back(c->gameObject().GetComponent<Harvestable>());
    EXPECT_GT(bent.size(), 10u);
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), full);
    EXPECT_EQ(baleCount(), room);
    EXPECT_TRUE(h.maxedIndicator->activeSelf());
    EXPECT_FALSE(h.harvestParticles->isPlaying());
    // Lifted off the field, the vehicle touches none: a crop it stopped on stands again too.
    h.transform().setPosition(h.transform().position() + engine::Vector3{0, 50, 0});
    Run(2.0f);
    for (Harvestable* item : bent) {
        EXPECT_TRUE(item->gameObject().activeSelf());
        EXPECT_TRUE(Upright(item->transform())) << "back at (0, -90, 0)";
    }
    EXPECT_EQ(inactiveCrops(), full);
}

TEST_F(HarvestLevelTest, ASecondCartTakesABaleForEveryTenCutsOnceTheFirstIsFull) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    carts().AddCart(false);
    DriveForward();
    ASSERT_TRUE(RunUntil([&] { return carts().IsFull(); }, 10.0f,
                         [&] {
                             int carried = h.GetCurrentCarriedHarvestablesAmount();
                             ASSERT_EQ(baleCount(), carried / 10);
                         }));
    const int room = cart(0).GetCurrentCapacity() + cart(1).GetCurrentCapacity();
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), 10 * room);
    EXPECT_EQ(cart(0).CollectedHayCount(), cart(0).GetCurrentCapacity());
    EXPECT_EQ(cart(1).CollectedHayCount(), cart(1).GetCurrentCapacity());
    StopDriving();
}

TEST_F(HarvestLevelTest, SquashRunsOnceForCutsInQuickSuccessionAndRestoresTheScale) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    engine::Transform& body = *h.vehicle;
    Vector3 scale = body.localScale();
    engine::Transform& harvester = h.harvesters[0]->transform();
    carts().AddLastCartCapacity();

    h.Harvest(harvester, crop(CropIndex(0, 0)));
    EXPECT_TRUE(h.isScaling());
    Run(0.05f);
    h.Harvest(harvester, crop(CropIndex(0, 1)));
    Run(0.1f);
    EXPECT_LT(body.localScale().x, scale.x);
    Run(0.07f);  // 0.22 s after the first cut: a second squash would still run
    EXPECT_FALSE(h.isScaling());
    EXPECT_EQ(body.localScale(), scale);
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), 2);
}

TEST_F(HarvestLevelTest, SetHarvesterSwitchesTheActiveVolume) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    ASSERT_EQ(h.GetHarvestersAmount(), 3);
    auto active = [&] {
        std::vector<bool> on;
        for (auto& v : h.harvesters) on.push_back(v->gameObject().activeSelf());
        return on;
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false})) << "the first is authored active";
    h.SetHarvester(3);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(h.currentHarvester(), 2);
    h.SetHarvester(4);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true})) << "beyond the count: nothing changes";
    h.SetHarvester(2);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
}

// Crops under the vehicle's path: rows 16 and 17 (of 25 columns) lie on the
// start line, columns 0 to 12 in front.
std::vector<int> CropsAhead(int count) {
    std::vector<int> ahead;
    for (int column = 0; static_cast<int>(ahead.size()) < count; ++column)
        for (int row : {16, 17})
            if (static_cast<int>(ahead.size()) < count) ahead.push_back(row * 25 + column);
    return ahead;
}

// 25 items left with a bale size of 10: bales of 10, 10 and 5, the size lowered after the second.
// Each sale records the items of the bale that leaves, whether the player sells after every bale
// or carries all three and sells them last-in first-out; the cleared field shows a full bar.
class LastBalesTest : public HarvestLevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastBalesTest, EverySoldItemIsRecordedAndTheClearedFieldIsFull) {
    const bool sellAfterEveryBale = GetParam();
    LaunchWithFieldRecord(AllBut(CropsAhead(25)));
    HarvestersManager& h = harvesters();
    ASSERT_EQ(field().GetRemainingCount(), 25);
    ASSERT_EQ(h.requiredHarvestablePerHay, 10);
    if (!sellAfterEveryBale) {
        carts().AddLastCartCapacity();
        carts().AddLastCartCapacity();
    }

    std::vector<size_t> recordedPerSale;
    auto sell = [&] {
        size_t before = field().harvestedIndices.size();
        h.SellHay();
        recordedPerSale.push_back(field().harvestedIndices.size() - before);
    };
    int bales = 0, shown = 0;
    DriveForward();
    RunUntil([&] { return field().GetRemainingCount() == 0 && h.currentHarvestableCount() == 0; }, 6.0f,
             [&] {
                 if (baleCount() > shown) {
                     ++bales;
                     if (sellAfterEveryBale) sell();
                 }
                 shown = baleCount();
             });
    StopDriving();
    Run(0.6f);  // the last cut crops finish their tilt
    EXPECT_EQ(bales, 3);
    EXPECT_EQ(h.requiredHarvestablePerHay, 5);
    while (carts().HasHay()) sell();

    std::vector<size_t> expected =
        sellAfterEveryBale ? std::vector<size_t>{10, 10, 5} : std::vector<size_t>{5, 10, 10};
    EXPECT_EQ(recordedPerSale, expected);
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), 0);
    EXPECT_EQ(field().GetRemainingCount(), 0);
    EXPECT_EQ(static_cast<int>(field().harvestedIndices.size()), kCrops);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_EQ(inactiveCrops(), kCrops);
}

INSTANTIATE_TEST_SUITE_P(SaleOrder, LastBalesTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "SoldOneByOne" : "SoldTogether"; });

TEST_F(HarvestLevelTest, SellingFromEmptyCartsRecordsNothing) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    carts().AddLastCartCapacity();
    h.Harvest(h.harvesters[0]->transform(), crop(CropIndex(0, 0)));
    h.Harvest(h.harvesters[0]->transform(), crop(CropIndex(0, 1)));
    h.SellHay();  // no bale yet: the two cut items stay carried
    EXPECT_TRUE(field().harvestedIndices.empty());
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), 2);
}

// Weaving through the field sweeps the harvester back over crops that are still tilting: each is
// counted once, so the carried count matches the crops that leave the field.
TEST_F(HarvestLevelTest, WeavingCountsEveryCutCropOnce) {
    LoadFirstLevel();
    HarvestersManager& h = harvesters();
    for (int i = 0; i < 5; ++i) carts().AddCart(false);
    for (auto& c : carts().carts) c->currentCapacity = c->GetMaxCapacity();
    h.SetHarvester(3);
    Down(540, 700);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Move(540 + 400 * std::sin(frame * 0.12f), 1000);
        Frame();
    }
    StopDriving();
    Run(0.6f);
    std::set<uint32_t> unique;
    for (auto& item : h.currentCarriedHarvestables()) unique.insert(item.id().index);
    ASSERT_GT(h.GetCurrentCarriedHarvestablesAmount(), 10);
    EXPECT_EQ(unique.size(), static_cast<size_t>(h.GetCurrentCarriedHarvestablesAmount()));
    EXPECT_EQ(inactiveCrops(), h.GetCurrentCarriedHarvestablesAmount());
    EXPECT_EQ(field().GetRemainingCount(), kCrops - inactiveCrops());

    Harvestable& gone = *h.currentCarriedHarvestables().back();
    h.Harvest(h.harvesters[2]->transform(), gone);
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), static_cast<int>(unique.size()));
}

class CutFeedbackTest : public HarvestLevelTest {
protected:
    long CollectSounds() const {
        const auto& plays = audio_->plays();
        return std::count_if(plays.begin(), plays.end(),
                             [](const engine::PlayedSound& p) { return p.clip == "collect"; });
    }
};

TEST_F(CutFeedbackTest, CountedCutsPlayTheCollectSoundAndALightTapTouchesOnFullCartsNone) {
    LoadFirstLevel();
    cart(0).currentCapacity = 1;  // one bale fills the carts
    HarvestersManager& h = harvesters();
    engine::Transform& harvester = h.harvesters[0]->transform();
    Run(0.6f);  // past the sound's start-up cool-down
    for (int i = 0; i < 10; ++i) {
        h.Harvest(harvester, crop(CropIndex(0, i)));
        EXPECT_EQ(CollectSounds(), i + 1);
        EXPECT_EQ(haptics_->impacts().size(), static_cast<size_t>(i + 1));
        Run(0.6f);
    }
    ASSERT_TRUE(carts().IsFull());
    h.harvestParticles->Stop();
    h.harvestParticles->Clear();
    h.Harvest(harvester, crop(CropIndex(0, 10)));
    EXPECT_EQ(CollectSounds(), 10);
    EXPECT_EQ(haptics_->impacts().size(), 10u);
    EXPECT_FALSE(h.harvestParticles->isPlaying());
    EXPECT_FALSE(h.isScaling());
    EXPECT_EQ(h.GetCurrentCarriedHarvestablesAmount(), 10);
}

}  // namespace
