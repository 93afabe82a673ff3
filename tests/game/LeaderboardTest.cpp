// The leaderboard on the first level: the worked climb, a short climb, an empty pool, the score the
// completed level adds, and ranks and scores at the ends of the int range.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/io/Preferences.h"
#include "engine/ui/Image.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/leaderboard/LeaderboardData.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/leaderboard/LeaderboardScore.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/LevelScore.h"
#include "game/saving/PlayerPrefsManager.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

class LeaderboardTest : public LevelFixture {
protected:
    std::vector<int> Ranks() {
        std::vector<int> ranks;
        for (int k = 0;; ++k) {
            LeaderboardScore* row = Find<LeaderboardUI>().GetLeaderboardRow(k);
            if (!row) break;
            if (!row->gameObject().isDestroying()) ranks.push_back(row->GetRank());
        }
        return ranks;
    }
    void Climb(int rank, int change) {
        LoadLevel();
        Find<PlayerPrefsManager>().SetRank(rank);
        auto& board = Find<LeaderboardManager>();
        board.rankChangeConstraints = {change, change};
        board.DrawLeaderboard();
        Frame();
        board.ToggleLeaderboard(true, true);
    }
};

TEST_F(LeaderboardTest, TheWorkedClimbStoresTheRankAtOnceAndRenumbersTheRowsInView) {
    Climb(500, 10);
    EXPECT_EQ(Ranks(), (std::vector<int>{490, 491, 492, 493, 494, 495, 496, 497, 498, 499, 500, 501, 502}));
    Run(1.1f);  // the toggle's delay: stored before the animation runs
    EXPECT_EQ(Find<PlayerPrefsManager>().GetRank(0), 494);
    EXPECT_TRUE(Find<LeaderboardUI>().uiHolder->activeSelf());
    Run(8);
    EXPECT_EQ(Ranks(), (std::vector<int>{490, 491, 492, 493, 494, 495, 496, 496, 497, 498, 499, 501, 502}));
    EXPECT_EQ(Find<LeaderboardUI>().GetLeaderboardRow(4), Find<LeaderboardUI>().playerScoreRow());
}

TEST_F(LeaderboardTest, AShortClimbRenumbersOnlyTheRowsThatExist) {
    Climb(50, 2);  // 2 above, the player, 2 below: fewer rows than the view holds
    Run(10);
    EXPECT_EQ(Find<PlayerPrefsManager>().GetRank(0), 52);
    // The player's row goes last (index 4 is past the others); no row after it to renumber.
    EXPECT_EQ(Ranks(), (std::vector<int>{48, 49, 51, 52, 52}));
    EXPECT_EQ(Find<LeaderboardUI>().GetLeaderboardRow(4), Find<LeaderboardUI>().playerScoreRow());
}

TEST_F(LeaderboardTest, AnEmptyPoolGivesNamelessRowsWithoutFlags) {
    LoadLevel();
    auto& data = Find<LeaderboardData>();
    data.names.clear();
    data.flags.clear();
    EXPECT_EQ(data.GetRandomScoreData(world().random()).name, "");
    Find<LeaderboardManager>().DrawLeaderboard();
    Frame();  // the rows of the start's draw go at the frame's end
    LeaderboardScore* top = Find<LeaderboardUI>().GetLeaderboardRow(0);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->flagImage->enabled());
}

TEST_F(LeaderboardTest, ACompletedLevelAddsItsEarningsToTheScoreBeforeTheClimb) {
    LoadLevel();
    auto& gameplay = Find<GameplayManager>();
    auto& currency = Find<CurrencyManager>();
    currency.AddCurrency(1000);  // before the start: not earned in the level
    gameplay.StartGame();
    currency.AddCurrency(350);
    currency.AddCurrency(-200);  // a purchase
    currency.AddCurrency(175);
    EXPECT_EQ(Find<LevelScore>().earnings(), 525);
    gameplay.CompleteGame();
    EXPECT_EQ(Find<PlayerPrefsManager>().GetSavedScore(), 525);
    Run(10);
    EXPECT_TRUE(Find<LeaderboardUI>().uiHolder->activeSelf());
    EXPECT_EQ(Find<LeaderboardUI>().GetLeaderboardRow(4), Find<LeaderboardUI>().playerScoreRow());
}

// A stored rank at an end of the int range stays there: the rows around it, the stored climb and the
// renumbered rows saturate instead of wrapping to the other end, so the list reads in order (after
// the climb, the rows in view: those beyond keep their numbers).
TEST_F(LeaderboardTest, RanksAtTheEndsOfTheIntRangeSaturate) {
    struct Case {
        int rank, change, stored;
    };
    const Case cases[] = {
        {INT_MAX, 2, INT_MAX},           // the climb's + 4 passes the top
        {INT_MAX - 1, 10, INT_MAX - 7},  // rows below the player pass the top
        {INT_MIN, 10, INT_MIN},          // rows above and the climb pass the bottom
        {INT_MIN + 3, 4, INT_MIN + 3},   // rows above pass the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rank << " climbing " << c.change);
        Restart();
        Climb(c.rank, c.change);
        std::vector<int> ranks = Ranks();
        EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end())) << ::testing::PrintToString(ranks);
        Run(10);
        EXPECT_EQ(Find<PlayerPrefsManager>().GetRank(0), c.stored);
        ranks = Ranks();
        ranks.resize(std::min(ranks.size(), static_cast<size_t>(Find<LeaderboardUI>().maxRowsInView)));
        EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end())) << ::testing::PrintToString(ranks);
    }
}

// Earnings past the top of the int range (sales, a purchase, more sales) and a stored score near it
// stop at the top.
TEST_F(LeaderboardTest, EarningsAndTheScoreStopAtTheTopOfTheIntRange) {
    LoadLevel();
    Find<PlayerPrefsManager>().AddScore(INT_MAX - 100);
    auto& gameplay = Find<GameplayManager>();
    auto& currency = Find<CurrencyManager>();
    gameplay.StartGame();
    currency.AddCurrency(2'000'000'000);
    currency.AddCurrency(-2'000'000'000);
    currency.AddCurrency(2'000'000'000);
    EXPECT_EQ(Find<LevelScore>().earnings(), INT_MAX);
    gameplay.CompleteGame();
    EXPECT_EQ(Find<PlayerPrefsManager>().GetSavedScore(), INT_MAX);
}

}  // namespace
}  // namespace hayride::testing
