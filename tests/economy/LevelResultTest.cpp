// The level's result on level 1: its earnings and its time survive a restart mid-level through the
// save file (an old save without them, or one of another level number, reads as nothing yet), the
// completion card shows the whole sum and sends it as the score, and the best time is kept per level
// in the preferences and shown on the card.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Value.h"
#include "engine/nrbf/Writer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/CompletionCard.h"
#include "game/leaderboard/LevelScore.h"
#include "game/saving/PlayerPrefsManager.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SaveableEntity.h"
#include "tests/economy/EconomyFixture.h"

using namespace hayride;

namespace {

// Replaces one component's record in the save file; a null record removes it (a save written before
// the record existed).
void RewriteRecord(const std::string& path, const std::string& entity, const std::string& component,
                   const engine::nrbf::Value& record) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::nrbf::Value root = engine::nrbf::Read(bytes, SaveSchema()).value();
    engine::nrbf::Value* state = root.AsMap()->Find(entity);
    ASSERT_TRUE(state && state->AsMap());
    engine::nrbf::Map rewritten;
    for (const engine::nrbf::MapEntry& e : *state->AsMap())
        if (e.key != component) rewritten.Set(e.key, e.value);
    if (!record.isNull()) rewritten.Set(component, record);
    root.AsMap()->Set(entity, engine::nrbf::Value(std::move(rewritten)));
    const std::vector<std::uint8_t> out = engine::nrbf::Write(root, SaveSchema()).value();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

class LevelResultTest : public hayride::testing::EconomyFixture {
protected:
    void Begin() {
        Find<GameplayManager>().StartGame();
        Frame();
    }
    // Cuts and sells `bales` bales at the shed; returns what they earned.
    int Sell(int bales) {
        const int before = currency().GetCurrency();
        BuyCartCapacity(bales);
        const int afterPurchases = currency().GetCurrency();
        HarvestBales(bales);
        ParkIn(sellingStation());
        for (int i = 0; i < 600 && carts().HasHay(); ++i) Frame();
        ParkAway();
        Frame();
        EXPECT_FALSE(carts().HasHay());
        (void)before;
        return currency().GetCurrency() - afterPurchases;
    }
    void PauseAndRelaunch() {
        world().SetApplicationPaused(true);
        Launch();
    }
    LevelScore& score() { return Find<LevelScore>(); }
    CompletionCard& Card() { return *Find<UIManager>().completeUI->GetComponent<CompletionCard>(); }
    // Completes the level and lets the card's count and flourish finish.
    void Complete() {
        Find<GameplayManager>().CompleteGame();
        Run(2.5f);
    }
};

TEST_F(LevelResultTest, EarningsAndTimeSurviveARestartMidLevelAndTheCardShowsTheirSum) {
    Begin();
    const int first = Sell(2);
    ASSERT_GT(first, 0);
    Run(3.0f);
    EXPECT_EQ(score().earnings(), first);
    const int played = score().playedMilliseconds();
    EXPECT_GT(played, 3000);

    PauseAndRelaunch();
    EXPECT_EQ(score().earnings(), first) << "restored from the save";
    EXPECT_EQ(score().playedMilliseconds(), played);
    Run(1.0f);
    EXPECT_EQ(score().playedMilliseconds(), played) << "the clock waits for the first touch";

    Begin();
    const int second = Sell(1);
    const int scoreBefore = Find<PlayerPrefsManager>().GetSavedScore();
    Complete();
    EXPECT_EQ(Card().earningsText->text, CompletionCard::MoneyText(first + second));
    EXPECT_EQ(Find<PlayerPrefsManager>().GetSavedScore(), scoreBefore + first + second);
}

TEST_F(LevelResultTest, ARecordOfNoLevelOrAnotherLevelNumberReadsAsNothingEarned) {
    struct Case {
        const char* what;
        engine::nrbf::Value record;  // nullptr-like Null: no record at all
        int earnings;
    };
    const std::vector<Case> cases = {
        {"an old save without the record", engine::nrbf::Null{}, 0},
        {"this level number", engine::nrbf::Value(std::vector<std::int32_t>{1, 540, 20000}), 540},
        {"the level before's last save", engine::nrbf::Value(std::vector<std::int32_t>{0, 540, 20000}), 0},
        {"a later round of this scene", engine::nrbf::Value(std::vector<std::int32_t>{6, 540, 20000}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        // The save as a player's file would hold it: every other record as the game wrote it.
        world().SetApplicationPaused(true);
        auto* entity = score().gameObject().GetComponent<SaveableEntity>();
        ASSERT_NE(entity, nullptr);
        ASSERT_EQ(entity->uniqueIdentifier, "level-score");
        RewriteRecord(SavePath(), "level-score", "LevelScore", c.record);
        Launch();
        EXPECT_EQ(score().earnings(), c.earnings);
        EXPECT_EQ(score().playedMilliseconds(), c.earnings ? 20000 : 0);
    }
}

TEST_F(LevelResultTest, TheBestTimeIsKeptPerLevelAndShownOnTheCard) {
    const std::string key = "best_time_level_1";
    engine::Preferences& prefs = world().services().prefs();
    ASSERT_FALSE(prefs.HasKey(key));
    Begin();
    Run(72.5f);
    Complete();
    engine::Text& line = *Card().bestTimeText;
    EXPECT_EQ(line.text, "New best 1:12!");
    EXPECT_EQ(line.color, Card().newBestColor);
    EXPECT_FLOAT_EQ(line.transform().localScale().x, 1.0f) << "its pop has ended";
    const int best = prefs.GetInt(key, 0);
    EXPECT_GE(best, 72500);
    EXPECT_LT(best, 72600);

    // A slower round shows the best it did not beat and keeps it; a faster one takes its place.
    const struct {
        float seconds;
        const char* text;
    } rounds[] = {{80.0f, "Best 1:12"}, {65.2f, "New best 1:05!"}};
    for (const auto& round : rounds) {
        Launch();
        Begin();
        Run(round.seconds);
        Complete();
        EXPECT_EQ(Card().bestTimeText->text, round.text);
    }
    EXPECT_LT(prefs.GetInt(key, 0), 65300);
    EXPECT_EQ(LevelScore::TimeText(3661000), "61:01");
}

}  // namespace
