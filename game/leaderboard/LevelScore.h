#pragma once
// The player's score for the leaderboard: the currency earned while the level runs (sales; the
// start grant and purchases do not count) is added to the profile's score when the level is
// completed, and then the leaderboard is shown with the player's climb.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class CurrencyManager;
class GameplayManager;
class LeaderboardManager;
class PlayerPrefsManager;

class LevelScore : public engine::Component {
public:
    engine::Handle<LeaderboardManager> leaderboardManager;  // the scene's single one when unset

    void Awake() override;
    void OnDestroy() override;

    // Currency earned in this level so far.
    int earnings() const { return earnings_; }

private:
    void OnCompleted();

    engine::Handle<CurrencyManager> currency_;
    engine::Handle<GameplayManager> gameplay_;
    engine::Handle<PlayerPrefsManager> profile_;
    engine::SubscriptionId currencySubscription_ = 0, completedSubscription_ = 0;
    int earnings_ = 0;
};

}  // namespace hayride
