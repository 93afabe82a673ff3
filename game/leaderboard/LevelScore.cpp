#include "game/leaderboard/LevelScore.h"

#include "engine/core/Mathf.h"
#include "engine/scene/World.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/leaderboard/LeaderboardManager.h"

namespace hayride {

void LevelScore::Awake() {
    if (!leaderboardManager) leaderboardManager = world().FindObjectOfType<LeaderboardManager>(true);
    currency_ = world().FindObjectOfType<CurrencyManager>(true);
    gameplay_ = world().FindObjectOfType<GameplayManager>(true);
    profile_ = world().FindObjectOfType<PlayerPrefsManager>(true);
    if (currency_)
        currencySubscription_ = currency_->onCurrencyUpdated.Subscribe([this](int oldAmount, int newAmount) {
            if (gameplay_ && gameplay_->IsGameRunning() && newAmount > oldAmount)
                earnings_ = engine::Mathf::AddSaturated(earnings_, newAmount - oldAmount);
        });
    if (gameplay_) completedSubscription_ = gameplay_->onGameCompleted.Subscribe([this] { OnCompleted(); });
}

void LevelScore::OnDestroy() {
    if (CurrencyManager* c = currency_.get()) c->onCurrencyUpdated.Unsubscribe(currencySubscription_);
    if (GameplayManager* g = gameplay_.get()) g->onGameCompleted.Unsubscribe(completedSubscription_);
}

void LevelScore::OnCompleted() {
    if (profile_) profile_->AddScore(earnings_);
    if (LeaderboardManager* board = leaderboardManager.get()) {
        // The rows show the score as it now stands.
        board->DrawLeaderboard();
        board->ToggleLeaderboard(true, true);
    }
}

}  // namespace hayride
