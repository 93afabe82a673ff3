// The end of a level in the real first level: the completion and fail sequences, their screens, the
// reports to the publisher SDK, and the level label.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/io/Preferences.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfetti.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/CompletionCard.h"
#include "game/player/FreeJoystick.h"
#include "game/settings/SoundManager.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;

namespace {

// An in-memory store that notes, for every key written, whether the save file existed by then.
class WatchedPreferences : public engine::Preferences {
public:
    explicit WatchedPreferences(std::function<bool()> saveExists) : saveExists_(std::move(saveExists)) {}
    // The values live only in memory, so there is nothing to flush and success is the only result.
    bool Save() override { return true; }
    std::map<std::string, bool> savedBeforeWrite;  // key -> the save file existed when it was written

protected:
    // The pointer leads into the map's own node: it stays valid until that key is erased, and a
    // later Store to the same key changes the value behind it.
    const Value* Find(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }
    void Store(std::string_view key, Value value) override {
        // Asked at the moment of the write. A second write to the same key replaces the first
        // answer, so the map describes the latest one.
        savedBeforeWrite[std::string(key)] = saveExists_();
        values_[std::string(key)] = std::move(value);
    }
    // The key must be present, since the end iterator that find gives for an unknown key may not
    // be erased.
    void Erase(std::string_view key) override { values_.erase(values_.find(key)); }
    void EraseAll() override { values_.clear(); }
    bool Empty() const override { return values_.empty(); }

private:
    std::function<bool()> saveExists_;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values_;
};

// Runs the real level over a watched preference store and records what reaches the analytics, so
// the tests can check the order of preferences, save file, report and screen as well as the
// results.
class LevelEndTest : public hayride::testing::LevelFixture {
protected:
    void SetUp() override {
        // The flag and the store go in before the base SetUp runs, so the base already finds them
        // there.
        keepPreferences_ = true;
        auto prefs =
            std::make_unique<WatchedPreferences>([this] { return std::filesystem::exists(SavePath()); });
        // Taken before the move: preferences_ owns the store from then on, and this plain pointer
        // gives access to savedBeforeWrite.
        prefs_ = prefs.get();
        preferences_ = std::move(prefs);
        LevelFixture::SetUp();
        // A recorder needs its analytics object at construction, so it is built in place here,
        // after the base SetUp, rather than with the fixture.
        sdk_.emplace(*analytics_);
    }

    // Loads the level and starts it with a finger on the joystick, still held and steering.
    void StartDriving(int buildIndex = 1) {
        // Press and drag get a frame each, so they arrive as separate inputs. A failed ASSERT in
        // here leaves only this helper, and the calling test runs on.
        LoadLevel(buildIndex);
        Frame();
        Down(540, 700);
        Frame();
        Move(540, 1000);
        Frame();
        ASSERT_TRUE(Find<GameplayManager>().IsGameRunning());
        ASSERT_GT(Find<FreeJoystick>().Direction().magnitude(), 0.0f);
    }
    // Returns copies, so clearing the recorder later does not affect the result.
    std::vector<engine::AnalyticsEvent> Completions() const {
        std::vector<engine::AnalyticsEvent> out;
        for (const auto& e : sdk_->events())
            if (e.name == "mission_complete") out.push_back(e);
        return out;
    }

    // Plays of the named clip so far.
    long Plays(const std::string& clip) const {
        const auto& plays = audio_->plays();
        return std::count_if(plays.begin(), plays.end(),
                             [&](const engine::PlayedSound& p) { return p.clip == clip; });
    }

    WatchedPreferences* prefs_ = nullptr;
    std::optional<engine::RecordingAnalytics> sdk_;
};

TEST_F(LevelEndTest, CompletionRecordsSavesReleasesReportsAndPopsTheScreen) {
    StartDriving();
    auto& game = Find<GameplayManager>();
    auto& ui = Find<UIManager>();
    auto& joystick = Find<FreeJoystick>();
    engine::GameObject& screen = *ui.completeUI;
    ASSERT_FALSE(screen.activeSelf());
    ASSERT_FLOAT_EQ(screen.transform().localScale().x, 0.0f) << "authored closed";

    // Both handlers append to one list, so the steps can be compared as a single sequence. A step
    // at the wrong moment adds an entry or changes its text, and the comparison fails.
    std::vector<std::string> order;
    game.onGameEnded.Subscribe([&] {
        order.push_back(game.IsGameRunning() ? "ended while running" : "ended");
        // The end event comes before any progress is stored, so its listeners still see the
        // preferences as they were.
        if (prefs().HasKey("completed_level_1")) order.push_back("level recorded too early");
    });
    auto id = world().services().sdk().AddListener([&](const engine::AnalyticsEvent& e) {
        if (e.name != "mission_complete") return;
        order.push_back(std::filesystem::exists(SavePath()) ? "reported after the save"
                                                            : "reported before the save");
        if (screen.activeSelf()) order.push_back("screen shown before the report");
    });
    game.CompleteGame();
    // The listener refers to locals of this test and would outlive them if it stayed subscribed.
    world().services().sdk().RemoveListener(id);

    EXPECT_EQ(order, (std::vector<std::string>{"ended", "reported after the save"}));
    EXPECT_FALSE(game.IsGameRunning());
    EXPECT_EQ(prefs().GetInt("completed_level_1"), 1);
    // The index names the level just finished, while the number has already moved on to 2, the
    // value the level label shows next.
    EXPECT_EQ(prefs().GetInt("last_completed_level_index"), 1);
    EXPECT_EQ(prefs().GetInt("last_completed_level_number"), 2);
    for (const auto* key : {"completed_level_1", "last_completed_level_index", "last_completed_level_number"})
        EXPECT_FALSE(prefs_->savedBeforeWrite.at(key)) << key << " is written before the save file";
    EXPECT_TRUE(std::filesystem::exists(SavePath()));

    EXPECT_FALSE(joystick.gameObject().activeSelf());
    // StartDriving left the finger down and nothing lifted it, so the zero comes from the
    // completion itself.
    EXPECT_EQ(joystick.Direction().magnitude(), 0.0f) << "released as if the finger were lifted";

    auto completions = Completions();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].fields["parameters"], (nlohmann::json{{"LevelComplete", "1"}}));

    EXPECT_TRUE(screen.activeSelf());
    EXPECT_EQ(Plays("complete"), 1) << "the screen plays its jingle as it opens";
    for (auto& hidden : ui.objectsToHideOnEnd) EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    // The pop is past half size after 0.25 s and has reached full size by 0.55 s.
    Run(0.25f);
    EXPECT_GT(screen.transform().localScale().x, 0.5f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(screen.transform().localScale().x, 1.0f);
}

TEST_F(LevelEndTest, ASecondEndChangesNothing) {
    StartDriving();
    auto& game = Find<GameplayManager>();
    auto& ui = Find<UIManager>();
    int ended = 0;
    game.onGameEnded.Subscribe([&] { ++ended; });
    game.CompleteGame();
    Run(0.6f);
    // With the save file and the list of written keys removed, anything a second end does would
    // show up as new.
    std::filesystem::remove(SavePath());
    prefs_->savedBeforeWrite.clear();

    game.CompleteGame();
    game.FailGame();
    Run(0.1f);
    EXPECT_EQ(ended, 1);
    // A second increment would make this 3.
    EXPECT_EQ(prefs().GetInt("last_completed_level_number"), 2) << "no second level increment";
    EXPECT_TRUE(prefs_->savedBeforeWrite.empty()) << "no preference written";
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "no second save";
    EXPECT_EQ(Completions().size(), 1u) << "no second report";
    EXPECT_EQ(Plays("complete"), 1);
    EXPECT_FALSE(ui.failUI->activeSelf());
}

TEST_F(LevelEndTest, NeitherEndRunsBeforeTheFirstTouch) {
    LoadLevel(1);
    Frame();
    auto& game = Find<GameplayManager>();
    // The level is loaded but no finger has touched the screen, so the game is not running and
    // both calls are ignored.
    game.CompleteGame();
    game.FailGame();
    Frame();
    EXPECT_FALSE(Find<UIManager>().completeUI->activeSelf());
    EXPECT_FALSE(Find<UIManager>().failUI->activeSelf());
    EXPECT_FALSE(prefs().HasKey("last_completed_level_number"));
    EXPECT_TRUE(Completions().empty());
}

TEST_F(LevelEndTest, AFailedLevelShowsItsScreenAndRecordsNothing) {
    StartDriving();
    auto& ui = Find<UIManager>();
    // Drops whatever loading and starting the level wrote, so that only writes made by the failure
    // would appear.
    prefs_->savedBeforeWrite.clear();
    Find<GameplayManager>().FailGame();
    EXPECT_TRUE(ui.failUI->activeSelf());
    EXPECT_FALSE(ui.completeUI->activeSelf());
    for (auto& hidden : ui.objectsToHideOnEnd) EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    EXPECT_FALSE(Find<FreeJoystick>().gameObject().activeSelf());
    EXPECT_TRUE(prefs_->savedBeforeWrite.empty());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(Completions().empty());

    ui.failUI->GetComponentInChildren<engine::Button>()->Press();
    Frame();
    EXPECT_EQ(manager().GetActiveScene()->buildIndex(), 1) << "the retry button reloads the level";
}

// Pressed before the card had the next level read ahead, or after: the same next level starts, and
// nothing of it woke before the press (its SDK setup comes after).
TEST_F(LevelEndTest, TheCompletionScreenLeadsOnAndEachLevelReportsItsIndex) {
    // At 0.6 s the card has popped but nothing is read ahead yet, so preparedIndex is -1; at 3 s
    // the next level, index 1, is ready.
    for (float shown : {0.6f, 3.0f}) {
        SCOPED_TRACE("pressed " + std::to_string(shown) + " s after the card showed");
        prefs().DeleteAll();  // a first launch each time: no progress in the preferences or the folder
        for (const auto& file : std::filesystem::directory_iterator(dataDir_))
            std::filesystem::remove_all(file);
        Restart();
        StartDriving(5);
        // Removes the events sent while level 5 loaded and started, leaving the completion as the
        // only one below.
        sdk_->Clear();
        Find<GameplayManager>().CompleteGame();
        auto completions = Completions();
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].fields["parameters"], (nlohmann::json{{"LevelComplete", "5"}}));
        Run(shown);
        EXPECT_EQ(manager().preparedIndex(), shown > 2 ? 1 : -1) << "read ahead once the card stands still";
        EXPECT_EQ(sdk_->names(), (std::vector<std::string>{"mission_complete"}));

        sdk_->Clear();
        Find<UIManager>().completeUI->GetComponentInChildren<engine::Button>()->Press();
        Frame();
        EXPECT_EQ(manager().GetActiveScene()->buildIndex(), 1)
            << "next after the last level wraps to the first";
        // The switch uses up the prepared level, so the index is back at -1 in both rounds.
        EXPECT_EQ(manager().preparedIndex(), -1);
        // The first frame changes the scene and the new level has reported after the second, so
        // the names are read only now.
        Frame();
        ASSERT_EQ(sdk_->names(), (std::vector<std::string>{"setup", "mission_started"}));
        EXPECT_EQ(sdk_->events()[1].fields,
                  (nlohmann::json{{"missionNumber", 1}, {"parameters", {{"StartGame", "PlayScene"}}}}));
        // The label follows the stored number, not the build index: one completion from fresh
        // preferences gives 2, although the level loaded is the first.
        EXPECT_EQ(Find<UIManager>().levelText->text, "Level 2");
    }
}

// The card's own additions: the backdrop fades in over the whole screen while the card pops, the
// level's sales count up on the card, confetti flies in front of it, and none of it takes the tap
// meant for the card's button.
TEST_F(LevelEndTest, TheCompletionCardFadesInShowsTheEarningsAndStaysTappable) {
    StartDriving();
    // Lifts the finger StartDriving left down, so the tap at the end is a press of its own.
    Up(540, 1000);
    // Two sales' worth (the currency is what the card's earnings follow).
    for (int price : {60, 1174}) Find<CurrencyManager>().AddCurrency(price);
    auto& ui = Find<UIManager>();
    auto& card = *ui.completeUI->GetComponent<CompletionCard>();
    engine::Image& backdrop = *card.backdrop;
    // Read before the level ends, because the fade changes this same alpha.
    const float authored = backdrop.color.a;
    ASSERT_FALSE(backdrop.gameObject().activeSelf());
    Find<GameplayManager>().CompleteGame();
    Frame();
    Frame();

    EXPECT_TRUE(backdrop.gameObject().activeInHierarchy());
    EXPECT_LT(ui.completeUI->transform().localScale().x, 0.5f) << "the card is still popping";
    EXPECT_FLOAT_EQ(backdrop.transform().localScale().x, 1.0f) << "the backdrop does not grow with it";
    EXPECT_GT(backdrop.color.a, 0.0f);
    EXPECT_LT(backdrop.color.a, authored) << "it fades in";
    auto& confetti = *card.confetti->GetComponent<engine::UiConfetti>();
    EXPECT_FALSE(confetti.flakes().empty());
    EXPECT_GT(confetti.canvas()->effectiveSortingOrder(),
              ui.completeUI->GetComponentInParent<engine::Canvas>()->sortingOrder)
        << "drawn in front of the card";

    Run(2.0f);
    EXPECT_FLOAT_EQ(backdrop.color.a, authored);
    // 60 + 1174 = 1234, shown with a comma group.
    EXPECT_EQ(card.earningsText->text, "$1,234");
    // A whole flake lifetime on top of the 2 s already run, enough for the last flake of the
    // opening burst.
    Run(confetti.lifetime);
    EXPECT_TRUE(confetti.flakes().empty()) << "every flake ends";

    // A tap on the button through the event system, confetti and backdrop above and below it.
    auto& next = *ui.completeUI->GetComponentInChildren<engine::Button>();
    // The pointer form of the cast gives null for another transform type, which the next line
    // turns into a failure.
    auto* rect = dynamic_cast<engine::RectTransform*>(&next.transform());
    ASSERT_NE(rect, nullptr);
    // The first burst has died out by now, so a new one puts flakes over the button and the tap
    // has to pass through them.
    confetti.Burst();
    // Down and Up take screen positions, so the centre of the button is converted from its local
    // rectangle first.
    const engine::Vector2 at = rect->LocalToScreenPoint(rect->rect().center());
    Down(at.x, at.y);
    Frame();
    Up(at.x, at.y);
    Frame();
    Frame();
    EXPECT_EQ(manager().GetActiveScene()->buildIndex(), 2);
}

TEST(CompletionCardText, MoneyHasCommaGroups) {
    // 999 and 1000 lie on either side of the first comma, and a negative amount has its minus sign
    // before the dollar sign.
    for (auto [amount, text] : {std::pair{0, "$0"}, std::pair{999, "$999"}, std::pair{1000, "$1,000"},
                                std::pair{1234567, "$1,234,567"}, std::pair{-4500, "-$4,500"}})
        EXPECT_EQ(CompletionCard::MoneyText(amount), text) << amount;
}

TEST_F(LevelEndTest, TheLabelShowsTheStoredLevelNumber) {
    // For 0 the key is not written at all, so the first pair checks the label a fresh player gets.
    for (auto [stored, label] : {std::pair{0, "Level 1"}, std::pair{12, "Level 12"}}) {
        prefs().DeleteAll();
        if (stored) prefs().SetInt("last_completed_level_number", stored);
        // Comes after the preferences change, so the level is loaded with the new number in place.
        Restart();
        LoadLevel(1);
        Frame();
        EXPECT_EQ(Find<UIManager>().levelText->text, label);
    }
}

TEST_F(LevelEndTest, TheReservedEventSystemStaysOffWhileTheLevelHasOne) {
    LoadLevel(1);
    Frame();
    EXPECT_FALSE(Find<UIManager>().EventSystem()->gameObject().activeSelf());
    // The current event system exists while the reserved one is inactive, so input is served by
    // the level's own.
    EXPECT_NE(engine::EventSystemComponent::current(world()), nullptr);
}

}  // namespace

TEST_F(LevelEndTest, TheCompletionJingleKeepsQuietWhileSoundIsOff) {
    for (bool soundOn : {true, false}) {
        // Each round starts the level anew, because a level that has ended ignores a second
        // CompleteGame.
        Restart();
        StartDriving();
        Find<SoundManager>().ToggleSound(soundOn);
        Find<GameplayManager>().CompleteGame();
        Run(0.1f);
        const auto& plays = audio_->plays();
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().clip, "complete");
        // The jingle is recorded in both rounds: switching sound off mutes it but does not drop
        // the play, unlike the collect sound, which is then not played at all.
        EXPECT_EQ(plays.back().muted, !soundOn) << "sound " << (soundOn ? "on" : "off");
    }
}
