#pragma once
// The level's result: the currency earned while the level runs (sales; the start grant and purchases
// do not count) and the time it has been played (running, from the first touch). Both are part of the
// saved state, so a reload mid-level carries on counting; they belong to the level number that was
// playing, and a record of another level number (the one before, or this scene's last round) reads as
// nothing earned yet. When the level is completed the earnings are added to the profile's score, the
// leaderboard is shown with the player's climb, and the time is kept as the scene's best when it is
// one.
//
// Saved record: a List<int> {level number, earnings, milliseconds played} (RegisterLeaderboardTypes).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class CurrencyManager;
class GameplayManager;
class LeaderboardManager;
class LevelManager;
class PlayerPrefsManager;

class LevelScore : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LevelScore, engine::Component);
    engine::Handle<LeaderboardManager> leaderboardManager;  // the scene's single one when unset
    std::string bestTimePrefix = "best_time_level_";        // + build index: best milliseconds (int)

    void Awake() override;
    // Takes a restored record when it is this level number's.
    void Start() override;
    // Counts the time played while the level runs.
    void Update() override;
    void OnDestroy() override;

    // Currency earned in this level so far.
    int earnings() const { return earnings_; }
    // Milliseconds the level has been running, over every session of it.
    int playedMilliseconds() const { return playedMs_; }
    // The stored best of this scene in milliseconds, 0 when there is none. Read before the completion
    // stores a new one.
    int StoredBestMilliseconds() const;
    // Whether the time played now beats the stored best (or there is none).
    bool IsNewBest() const;

    // The saved record and its restore (through Start, when the level number is known for sure).
    std::vector<std::int32_t> SavedRecord() const;
    void AdoptSaved(const std::vector<std::int32_t>& record);
    // Why a saved record cannot be a level's result (empty when it can).
    std::string SavedMisfit(const engine::nrbf::Value& record) const;

    // "m:ss" of whole seconds, rounded down ("1:12"; "61:05" past an hour).
    static std::string TimeText(int milliseconds);

private:
    void OnCompleted();
    std::string BestKey() const;
    int LevelNumber() const;

    engine::Handle<CurrencyManager> currency_;
    engine::Handle<GameplayManager> gameplay_;
    engine::Handle<PlayerPrefsManager> profile_;
    engine::Handle<LevelManager> levels_;
    engine::SubscriptionId currencySubscription_ = 0, completedSubscription_ = 0;
    int earnings_ = 0;
    int playedMs_ = 0;
    double playedSeconds_ = 0;  // the running sum, whose whole milliseconds are playedMs_
    int levelNumber_ = 0;       // the level number this scene plays, taken on start
    std::vector<std::int32_t> restored_;
};

}  // namespace hayride
