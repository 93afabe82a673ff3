/*
 * Keeps a running result for the level and hands it over on completion. Awake looks up the
 * managers and subscribes to currency changes and to the completion event; Start merges a record
 * left by AdoptSaved if it is for the current level number. While the game runs, currency gains
 * add to the earnings and Update adds frame time. Completion passes the earnings to the profile,
 * stores a new best time in the preferences and then shows the leaderboard.
 */
#include "game/leaderboard/LevelScore.h"

#include <climits>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/LevelManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/saving/PlayerPrefsManager.h"

namespace hayride {

void LevelScore::Awake() {
    if (!leaderboardManager) leaderboardManager = world().FindObjectOfType<LeaderboardManager>(true);
    currency_ = world().FindObjectOfType<CurrencyManager>(true);
    gameplay_ = world().FindObjectOfType<GameplayManager>(true);
    profile_ = world().FindObjectOfType<PlayerPrefsManager>(true);
    levels_ = world().FindObjectOfType<LevelManager>(true);
    if (currency_)
        currencySubscription_ = currency_->onCurrencyUpdated.Subscribe([this](int oldAmount, int newAmount) {
            // A drop in currency is ignored rather than subtracted: going from 50 to 80 adds 30,
            // and going from 80 to 20 adds nothing.
            if (gameplay_ && gameplay_->IsGameRunning() && newAmount > oldAmount)
                earnings_ = engine::Mathf::AddSaturated(earnings_, newAmount - oldAmount);
        });
    if (gameplay_) completedSubscription_ = gameplay_->onGameCompleted.Subscribe([this] { OnCompleted(); });
}

void LevelScore::Start() {
    // The level number is read here rather than at restore: the level progress a restore may still
    // take from the save (lost preferences) is in place by now.
    levelNumber_ = LevelNumber();
    // Saved earnings are added to any counted since Awake, while the time is replaced. The seconds
    // sum is seeded too, because Update derives the milliseconds from it: 72500 saved continues
    // from 72.5.
    if (restored_.size() == 3 && restored_[0] == levelNumber_) {
        earnings_ = engine::Mathf::AddSaturated(earnings_, restored_[1]);
        playedMs_ = restored_[2];
        playedSeconds_ = playedMs_ / 1000.0;
    }
    restored_.clear();
}

void LevelScore::Update() {
    if (!gameplay_ || !gameplay_->IsGameRunning()) return;
    playedSeconds_ += world().clock().delta();
    // The fraction stays in playedSeconds_, so frames shorter than a millisecond still add up. The
    // cap comes before the cast, since converting a double beyond the int range is undefined.
    const double ms = std::floor(playedSeconds_ * 1000.0);
    playedMs_ = ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void LevelScore::OnDestroy() {
    if (CurrencyManager* c = currency_.get()) c->onCurrencyUpdated.Unsubscribe(currencySubscription_);
    if (GameplayManager* g = gameplay_.get()) g->onGameCompleted.Unsubscribe(completedSubscription_);
}

int LevelScore::LevelNumber() const {
    return levels_ ? levels_->GetCurrentLevelNumber() : 1;
}

std::vector<std::int32_t> LevelScore::SavedRecord() const {
    // Before Start (a save during the scene's first frame) the level number is the one playing.
    return {levelNumber_ > 0 ? levelNumber_ : LevelNumber(), earnings_, playedMs_};
}

void LevelScore::AdoptSaved(const std::vector<std::int32_t>& record) {
    restored_ = record;
}

std::string LevelScore::SavedMisfit(const engine::nrbf::Value& record) const {
    // Expects a record already known to hold an int list. The level number is not judged here, as
    // Start simply ignores a record of another level.
    const std::vector<std::int32_t>& items = *record.AsIntList();
    if (items.size() != 3)
        return "a level's result holds 3 numbers (level, earnings, milliseconds), not " +
               std::to_string(items.size());
    if (items[1] < 0 || items[2] < 0) return "earnings and time played must not be negative";
    return {};
}

std::string LevelScore::BestKey() const {
    return bestTimePrefix + std::to_string(scene().buildIndex());
}

int LevelScore::StoredBestMilliseconds() const {
    const int best = world().services().prefs().GetInt(BestKey(), 0);
    return best > 0 ? best : 0;
}

bool LevelScore::IsNewBest() const {
    const int best = StoredBestMilliseconds();
    // An equal time is not a new best.
    return best == 0 || playedMs_ < best;
}

std::string LevelScore::TimeText(int milliseconds) {
    // For example, 65900 gives 65 seconds and so "1:05"; a negative time gives "0:00".
    const int seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void LevelScore::OnCompleted() {
    if (profile_) profile_->AddScore(earnings_);
    // At least 1 is stored, because a stored 0 reads as no best at all.
    if (IsNewBest()) world().services().prefs().SetInt(BestKey(), playedMs_ > 0 ? playedMs_ : 1);
    if (LeaderboardManager* board = leaderboardManager.get()) {
        // The rows show the score as it now stands.
        board->DrawLeaderboard();
        board->ToggleLeaderboard(true, true);
    }
}

}  // namespace hayride
