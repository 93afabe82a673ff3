// The store on a real level: rows from the catalogue, buying with the price through the currency,
// an unaffordable row that changes nothing, "Use" putting the look on the vehicle's body and
// surviving a restart, and the purchases through the save file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/anim/MeshRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/io/Preferences.h"
#include "engine/nrbf/Reader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyManager.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SaveableEntity.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreData.h"
#include "game/store/StoreItemUI.h"
#include "game/store/StoreUI.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

// Drives the store through its rows: tests find a row by its shown name, press its button and read
// back labels, currency, body colour, preferences and the save file. SetUp loads the level and
// runs a frame, so the rows stand before a test starts. A press can redraw the rows, so the
// helpers look them up afresh on each call, and a row pointer should not be kept across a press.
class StoreTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadLevel();
        Frame();
    }
    // Opens the store screen as its HUD button does.
    void Open() {
        store().gameObject().GetComponent<ToggleableUI>()->Toggle(true);
        Run(0.6f);
    }

    StoreUI& store() { return Find<StoreUI>(); }
    // The rows standing now, in order.
    std::vector<StoreItemUI*> Rows() {
        // Children of the holder without a StoreItemUI are skipped, so an index here is a row
        // number and not always a child index.
        std::vector<StoreItemUI*> rows;
        engine::Transform& holder = *store().storeItemsHolder;
        for (int i = 0; i < holder.childCount(); ++i)
            if (auto* row = holder.GetChild(i)->gameObject().GetComponent<StoreItemUI>()) rows.push_back(row);
        return rows;
    }
    StoreItemUI& Row(const std::string& name) {
        for (StoreItemUI* row : Rows())
            if (row->nameText->text == name) return *row;
        // An unknown name fails the test but lets it run on with the first row, so that a
        // reference can still be returned; this needs at least one row to stand.
        ADD_FAILURE() << "no row " << name;
        return *Rows().front();
    }
    std::string Label(const std::string& name) { return Row(name).buttonText->text; }
    void Press(const std::string& name) {
        Row(name).GetButton()->Press();
        Frame();  // the rows of the previous draw go at the end of the frame
    }
    engine::Color BodyColor() { return store().vehicleBody.front()->material().color; }
    // Walks the saved tree from the entity's key to the component's type name to its list. The two
    // bracketed results are not item names, so a comparison fails with the cause in its message
    // instead of reading through a null pointer.
    engine::nrbf::StringList SavedPurchases() {
        std::ifstream in(SavePath(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto root = engine::nrbf::Read(bytes, SaveSchema());
        if (!root.ok()) return {"(unreadable)"};
        const engine::nrbf::Value* entity = engine::nrbf::Find(*root.value().AsMap(), "store");
        const engine::nrbf::Value* record =
            entity ? engine::nrbf::Find(*entity->AsMap(), "Corvel.Store.StoreUI") : nullptr;
        return record && record->AsStringList() ? *record->AsStringList()
                                                : engine::nrbf::StringList{"(none)"};
    }
};

TEST_F(StoreTest, RowsFollowTheCatalogueWithTheDefaultLookInUse) {
    std::vector<StoreItemUI*> rows = Rows();
    // Stops the test when rows are lacking, as the lines below index into the list.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows.size(), store().storeData->GetAllItems().size());
    EXPECT_EQ(rows[0]->nameText->text, "Harvest Red");
    EXPECT_EQ(rows[0]->buttonText->text, "Using");
    EXPECT_FALSE(rows[0]->GetButton()->interactable);
    // Starts at 1 because row 0 is the default look, labelled "Using" instead of with a price.
    // Rows and catalogue items are matched by index, so this also checks their order.
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->nameText->text);
        const StoreItem& item = *store().storeData->GetAllItems()[i];
        EXPECT_EQ(rows[i]->buttonText->text, std::to_string(item.GetPrice()));
        EXPECT_EQ(rows[i]->image->sprite, item.GetImage());
        EXPECT_TRUE(rows[i]->currencyIcon->gameObject().activeSelf());
        EXPECT_FALSE(rows[i]->GetButton()->interactable);  // nothing is affordable at $0
    }
}

TEST_F(StoreTest, BuyingWithExactlyThePriceLeavesNothingAndAnUnaffordableRowChangesNothing) {
    Open();
    CurrencyManager& currency = Find<CurrencyManager>();
    currency.AddCurrency(600);
    // No frame runs after AddCurrency, so the buttons have to change within that call.
    EXPECT_TRUE(Row("Meadow Green").GetButton()->interactable);  // the buttons follow the currency
    EXPECT_FALSE(Row("Sky Blue").GetButton()->interactable);

    // Presses the button from code although it is not interactable; the balance and the list must
    // both stay as they were.
    Press("Sky Blue");
    EXPECT_EQ(currency.GetCurrency(), 600);
    EXPECT_EQ(store().purchasedItems, (std::vector<std::string>{"Harvest Red"}));

    Press("Meadow Green");
    EXPECT_EQ(currency.GetCurrency(), 0);
    EXPECT_EQ(store().purchasedItems, (std::vector<std::string>{"Harvest Red", "Meadow Green"}));
    // The test neither saves nor pauses the app before this, so the purchase itself must reach the
    // file by the end of the press's frame.
    EXPECT_EQ(SavedPurchases(), store().purchasedItems);
    EXPECT_EQ(Label("Meadow Green"), "Use");
    EXPECT_FALSE(Row("Meadow Green").currencyIcon->gameObject().activeSelf());
    // A row left over from the draw before the purchase would make this count too high.
    EXPECT_EQ(Rows().size(), store().storeData->GetAllItems().size());
}

TEST_F(StoreTest, UseDressesTheVehicleAndSurvivesARestart) {
    Open();
    Find<CurrencyManager>().AddCurrency(1200);
    Press("Sky Blue");
    const auto& plays = audio_->plays();
    // Counted after the purchase, so a sound made by buying is left out and the second press must
    // add exactly one.
    const size_t before = plays.size();
    Press("Sky Blue");  // now "Use"
    EXPECT_EQ(Label("Sky Blue"), "Using");
    EXPECT_EQ(Label("Harvest Red"), "Use");
    EXPECT_EQ(BodyColor(), *engine::Color::FromHex("#1E88E5"));
    EXPECT_EQ(world().services().prefs().GetString(store().itemInUsePref), "Sky Blue");
    ASSERT_EQ(plays.size(), before + 1);
    EXPECT_EQ(plays.back().clip, "use");

    // The purchases are read from the save file and the look in use from the preferences, so a
    // restart has to bring back both. The store is fetched anew after loading, as store() searches
    // on each call.
    Restart();
    LoadLevel();
    Frame();
    EXPECT_EQ(store().purchasedItems, (std::vector<std::string>{"Harvest Red", "Sky Blue"}));
    EXPECT_EQ(Label("Sky Blue"), "Using");
    EXPECT_EQ(BodyColor(), *engine::Color::FromHex("#1E88E5"));
}

// Hands values straight to the saved record, with no file between. Restore returns an error text,
// empty when the value was accepted.
TEST_F(StoreTest, RestoredListsKeepUnknownNamesAndANullListOwnsNothing) {
    const engine::SavedRecord& record = *SaveableEntity::SavedRecordOf(store());
    EXPECT_EQ(record.Restore(store(), engine::nrbf::StringList{"Sunflower", "Retired Look"}), "");
    // The label is read from a row, so a frame runs first to let the rows follow the restored
    // list.
    Frame();
    EXPECT_EQ(Label("Sunflower"), "Use");
    // "Retired Look" has no row to show it, yet it must be written out again, or the next save
    // would drop it from the player's purchases.
    EXPECT_EQ(record.Capture(store()),
              engine::nrbf::Value(engine::nrbf::StringList{"Sunflower", "Retired Look"}));
    EXPECT_EQ(Label("Harvest Red"), "Using");  // the default look, owned or not

    EXPECT_EQ(record.Restore(store(), engine::nrbf::Null{}), "");
    EXPECT_TRUE(store().purchasedItems.empty());
    EXPECT_NE(record.Restore(store(), engine::nrbf::IntList{1}), "");  // another shape is refused
    EXPECT_TRUE(store().purchasedItems.empty());
}

}  // namespace
}  // namespace hayride::testing
