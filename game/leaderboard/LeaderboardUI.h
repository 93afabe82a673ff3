#pragma once
// The leaderboard view: rows built from a template inside a scroll view's content (laid out top to
// bottom), shown scrolled to the player's row, and the climb: after scrollDelay the list glides to
// its top while the player's row stays put on screen, then the row drops into its new place and the
// rows below it in view move one rank down.

#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace hayride {

class LeaderboardData;
class LeaderboardScore;

class LeaderboardUI : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LeaderboardUI, engine::Component);
    // Components
    engine::Handle<engine::GameObject> uiHolder;  // shown and hidden as a whole
    engine::PrefabRef leaderboardScoreTemplate;   // a row: carries a LeaderboardScore
    engine::Handle<engine::ScrollRect> scrollRect;
    // Settings
    int maxRowsInView = 7;
    int playerRowPosition = 5;  // 1-based row of the player after the climb
    engine::Color playerNameColor = engine::Color::white();
    // Scroll Settings
    float scrollDelay = 1;   // seconds before the climb
    float scrollOffset = 0;  // canvas units, added upward when scrolling to the player
    float scrollSpeed = 3;   // fraction factor of the smoothing step, per second

    void Awake() override;

    // Replaces every row: R generated rows above the player's, maxRowsInView - playerRowPosition below.
    void Draw(int randomChangeAmount, int playerCurrentRank, const std::string& playerName, int playerScore);
    // Shows (and scrolls to the player's row) or hides the view.
    void ToggleUI(bool toggle);
    // Starts the climb on this component.
    void ScrollPlayerToTop(int newScore, int newRank);
    engine::Routine ScrollPlayerToTopRoutine(int newScore, int newRank);

    LeaderboardScore* playerScoreRow() const;
    // The row at child index `index` of the content, or nullptr.
    LeaderboardScore* GetLeaderboardRow(int index) const;

private:
    engine::RectTransform* content() const;
    void RemoveAllRows();
    void ScrollToPlayer();
    void RepositionPlayerRow(int newRank);

    engine::Handle<LeaderboardData> leaderboardData_;
    engine::Handle<LeaderboardScore> playerScoreRow_;
};

}  // namespace hayride
