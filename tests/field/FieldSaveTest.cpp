// The field's record through the save file: sold items come back harvested, carried ones stand
// again, a completed level played again starts full, and the restore rules on the real field.

#include "engine/io/AppVersion.h"
#include "engine/io/Preferences.h"
#include "engine/nrbf/Reader.h"
#include "game/flow/LevelManager.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/SavingWrapper.h"
#include "tests/field/FieldFixture.h"

using namespace hayride;

namespace {

class FieldSaveTest : public hayride::testing::FieldFixture {
protected:
    engine::nrbf::IntList SavedIndices() {
        std::ifstream in(SavePath(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto root = engine::nrbf::Read(bytes, SaveSchema());
        EXPECT_TRUE(root.ok());
        if (!root.ok()) return {};
        const engine::nrbf::Value* entity = engine::nrbf::Find(*root.value().AsMap(), kFieldEntity);
        EXPECT_NE(entity, nullptr);
        const engine::nrbf::Value* record =
            entity ? engine::nrbf::Find(*entity->AsMap(), "FieldManager") : nullptr;
        EXPECT_TRUE(record && record->AsIntList());
        return record && record->AsIntList() ? *record->AsIntList() : engine::nrbf::IntList{};
    }
    // The field's declared record restored as the save front does it; empty, or why it did not fit.
    std::string Restore(const engine::nrbf::Value& record) {
        return SaveableEntity::SavedRecordOf(field())->Restore(field(), record);
    }
    // Cuts `count` crops of row 0 through the active harvester (direct touches; the tilt runs out).
    void Cut(int firstColumn, int count) {
        HarvestersManager& h = harvesters();
        for (int c = firstColumn; c < firstColumn + count; ++c)
            h.Harvest(h.harvesters[0]->transform(), crop(c));
        Run(0.6f);
    }
};

TEST_F(FieldSaveTest, SoldItemsAreSavedAndRestoredWhileCarriedOnesStandAgain) {
    LoadFirstLevel();
    carts().AddLastCartCapacity();
    Cut(0, 10);
    harvesters().SellHay();
    Cut(10, 7);  // carried, never sold
    ASSERT_EQ(field().harvestedIndices.size(), 10u);
    engine::nrbf::IntList sold = field().harvestedIndices;
    world().SetApplicationPaused(true);
    EXPECT_EQ(SavedIndices(), sold) << "the record is the list of sibling indices in recording order";

    Restart();
    LoadFirstLevel();
    EXPECT_EQ(field().harvestedIndices, sold);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(crops().GetChild(i)->gameObject().activeSelf(), i >= 10) << "crop " << i;
    EXPECT_EQ(inactiveCrops(), 10);
    EXPECT_FLOAT_EQ(fill(), 10.0f / kCrops);
    EXPECT_EQ(field().GetRemainingCount(), kCrops - 10);
}

TEST_F(FieldSaveTest, ACompletedLevelPlayedAgainStartsWithAFullFieldAndIsMarkedUncompleted) {
    LoadFirstLevel();
    WriteFieldRecord(AllBut({}));
    Find<LevelManager>().SaveCompletedLevel();
    ASSERT_TRUE(Find<LevelManager>().HasPlayedLevel());
    Restart();
    LoadFirstLevel();

    EXPECT_TRUE(field().harvestedIndices.empty());
    EXPECT_EQ(inactiveCrops(), 0) << "every crop stands";
    EXPECT_EQ(field().GetRemainingCount(), kCrops);
    EXPECT_EQ(world().services().prefs().GetInt("completed_level_1", -1), 0);
    EXPECT_FALSE(Find<LevelManager>().HasPlayedLevel());

    // The replay's own progress is kept from now on.
    carts().AddLastCartCapacity();
    Cut(0, 10);
    harvesters().SellHay();
    world().SetApplicationPaused(true);
    Restart();
    LoadFirstLevel();
    EXPECT_EQ(field().harvestedIndices.size(), 10u);
    EXPECT_EQ(inactiveCrops(), 10);
}

// A whole field sold means the level was completed. When its completion mark is gone (a replay
// that cleared it ended before its first save; the preferences were lost after the level), the
// record would leave nothing to cut and a level without an end: the field is played again.
TEST_F(FieldSaveTest, AWholeFieldRecordWithoutItsCompletionMarkIsPlayedAgain) {
    enum class Lost { ReplayEndedBeforeItsSave, PreferencesAfterTheLevel };
    for (Lost lost : {Lost::ReplayEndedBeforeItsSave, Lost::PreferencesAfterTheLevel}) {
        world().services().prefs().DeleteAll();
        world().services().prefs().SetString("current_version", engine::AppVersion());
        LoadFirstLevel();
        WriteFieldRecord(AllBut({}));
        Find<LevelManager>().SaveCompletedLevel();
        Restart();
        if (lost == Lost::ReplayEndedBeforeItsSave) {
            LoadFirstLevel();  // the replay clears the mark, and ends with no save
            ASSERT_FALSE(Find<LevelManager>().HasPlayedLevel());
        } else {
            world().services().prefs().DeleteAll();
        }
        Restart();
        LoadFirstLevel();

        EXPECT_EQ(inactiveCrops(), 0) << "every crop stands";
        EXPECT_EQ(field().GetRemainingCount(), kCrops);
        EXPECT_TRUE(field().harvestedIndices.empty());
        Restart();
    }
}

// The field's declared record restored on the woken field (as the save front does it): which crops go and
// what the bar shows.
struct RestoreCase {
    const char* name;
    int entries;   // the first `entries` crops are recorded
    int inactive;  // crops deactivated afterwards
    float fill;    // the bar afterwards (the authored fill is 0)
};

class FieldRestoreTest : public FieldSaveTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(FieldRestoreTest, AppliesTheRecord) {
    const RestoreCase& c = GetParam();
    LoadFirstLevel();
    engine::nrbf::IntList list;
    for (int i = 0; i < c.entries; ++i) list.push_back(kCrops - 1 - i);
    EXPECT_EQ(Restore(list), "");
    EXPECT_EQ(field().harvestedIndices, list);
    EXPECT_EQ(inactiveCrops(), c.inactive);
    for (int i = 0; i < c.entries; ++i)
        EXPECT_FALSE(crops().GetChild(kCrops - 1 - i)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fill(), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Records, FieldRestoreTest,
                         ::testing::Values(RestoreCase{"Empty", 0, 0, 0.0f},
                                           RestoreCase{"Some", 425, 425, 0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FieldSaveTest, ARecordOfAnotherShapeOrOutsideTheFieldIsRefusedAndChangesNothing) {
    LoadFirstLevel();
    field().SaveHarvestable(crop(3));
    for (const engine::nrbf::Value& bad :
         {engine::nrbf::Value(std::int32_t{4}), engine::nrbf::Value(engine::nrbf::StringList{"1"}),
          engine::nrbf::Value(engine::nrbf::IntList{1, kCrops}),
          engine::nrbf::Value(engine::nrbf::IntList{-1})}) {
        EXPECT_NE(Restore(bad), "") << engine::nrbf::KindName(bad.kind());
        EXPECT_EQ(field().harvestedIndices, (engine::nrbf::IntList{3}));
        EXPECT_TRUE(crops().GetChild(1)->gameObject().activeSelf());
    }
}

TEST_F(FieldSaveTest, RecordingIsOncePerItemAndRemainingCountsCarriedItems) {
    LoadFirstLevel();
    carts().AddLastCartCapacity();
    for (int i = 0; i < 12; ++i) field().SaveHarvestable(crop(i));
    field().SaveHarvestable(crop(5));
    EXPECT_EQ(field().harvestedIndices.size(), 12u);
    EXPECT_FLOAT_EQ(fill(), 12.0f / kCrops);
    Cut(20, 3);
    EXPECT_EQ(field().GetRemainingCount(), kCrops - 12 - 3);
    EXPECT_FLOAT_EQ(fill(), 12.0f / kCrops) << "cutting refreshes the bar but does not move it";
}

}  // namespace
