/*
 * Decides the player's rank and climb, and passes them with the stored name and score to the view.
 * Awake finds the preferences and the view, DrawLeaderboard fixes the numbers, and a later toggle
 * can store the new rank and start the climb. The climb uses the numbers of the last draw, so a
 * draw has to come first.
 */
#include "game/leaderboard/LeaderboardManager.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/saving/PlayerPrefsManager.h"

namespace hayride {

void LeaderboardManager::Awake() {
    playerPrefsManager_ = world().FindObjectOfType<PlayerPrefsManager>();
    leaderboardUI_ = gameObject().GetComponent<LeaderboardUI>();
}

void LeaderboardManager::Start() {
    if (drawLeaderboardOnStart) DrawLeaderboard();
}

int LeaderboardManager::GetRandomInitialRank() const {
    return world().random().Range(initialRankConstraints.minInitialRank,
                                  initialRankConstraints.maxInitialRank);
}

int LeaderboardManager::GetRandomRankChange() const {
    return world().random().Range(rankChangeConstraints.minRankChange, rankChangeConstraints.maxRankChange);
}

void LeaderboardManager::DrawLeaderboard() {
    // Drawn even when a stored rank exists, as it is passed along as the fallback.
    const int initialRank = GetRandomInitialRank();
    currentPlayerRank_ = playerPrefsManager_->GetRank(initialRank);
    randomChangeAmount_ = GetRandomRankChange();
    const std::string name = playerPrefsManager_->GetName();
    const int score = playerPrefsManager_->GetSavedScore();
    leaderboardUI_->Draw(randomChangeAmount_, currentPlayerRank_, name, score);
}

void LeaderboardManager::ToggleLeaderboard(bool isActive, bool isDrawing) {
    StartRoutine(ToggleLeaderboardRoutine(isActive, isDrawing));
}

engine::Routine LeaderboardManager::ToggleLeaderboardRoutine(bool toggle, bool scrollToTop) {
    co_await engine::WaitForSeconds{secondsToToggleLeaderboard};
    // Comes before the climb because showing the view also scrolls it to the player, which is
    // where the climb starts.
    leaderboardUI_->ToggleUI(toggle);
    if (scrollToTop) ScrollPlayerToTop();
}

// Rank 100 with a climb of 30 stores 74. currentPlayerRank_ keeps the old rank until the next
// DrawLeaderboard, so a repeated call stores 74 again instead of climbing further.
void LeaderboardManager::ScrollPlayerToTop() {
    const int newScore = playerPrefsManager_->GetSavedScore();
    // A stored rank at an end of the int range stays there rather than wrapping to the other end.
    const int newRank =
        engine::Mathf::ClampToInt(static_cast<long long>(currentPlayerRank_) - randomChangeAmount_ + 4);
    playerPrefsManager_->SetRank(newRank);
    leaderboardUI_->ScrollPlayerToTop(newScore, newRank);
}

}  // namespace hayride
