#pragma once
// The numbers of the on-device leaderboard: the player's stored rank (a fresh draw from the initial
// range until the first climb stores one), the climb drawn for each showing, and the toggles that
// show the view and start the climb. The view and the data sit on the same object.

#include "engine/scene/Component.h"

namespace hayride {

class LeaderboardUI;
class PlayerPrefsManager;

struct InitialRankConstraints {
    int minInitialRank = 0;  // inclusive
    int maxInitialRank = 0;  // exclusive
};

struct RankChangeConstraints {
    int minRankChange = 0;  // inclusive
    int maxRankChange = 0;  // exclusive
};

class LeaderboardManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LeaderboardManager, engine::Component);
    float secondsToToggleLeaderboard = 1;
    bool drawLeaderboardOnStart = true;
    // Rank Settings
    InitialRankConstraints initialRankConstraints;
    RankChangeConstraints rankChangeConstraints;  // the scene keeps minRankChange >= playerRowPosition - 1

    void Awake() override;
    void Start() override;

    // Draws the rank and the climb and has the view rebuild its rows; stores nothing.
    void DrawLeaderboard();
    // After secondsToToggleLeaderboard shows or hides the view; isDrawing also starts the climb.
    void ToggleLeaderboard(bool isActive, bool isDrawing);

    int randomChangeAmount() const { return randomChangeAmount_; }
    int currentPlayerRank() const { return currentPlayerRank_; }

private:
    engine::Routine ToggleLeaderboardRoutine(bool toggle, bool scrollToTop);
    // Stores the new rank at once, then starts the view's climb.
    void ScrollPlayerToTop();
    int GetRandomInitialRank() const;
    int GetRandomRankChange() const;

    engine::Handle<PlayerPrefsManager> playerPrefsManager_;
    engine::Handle<LeaderboardUI> leaderboardUI_;
    int randomChangeAmount_ = 0;
    int currentPlayerRank_ = 0;
};

}  // namespace hayride
