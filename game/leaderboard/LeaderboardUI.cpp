/*
 * Builds the leaderboard's rows and animates the player's climb through them. Draw fills the
 * scroll content with generated rows around the player's, and ToggleUI shows the list scrolled to
 * that row. For the climb, the player's row is lifted out of the content and held still on screen
 * while the list glides past, then put back at its new place with its new rank. playerScoreRow_
 * links these steps, and without it the scrolling and climbing do nothing.
 */
#include "game/leaderboard/LeaderboardUI.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/leaderboard/LeaderboardData.h"
#include "game/leaderboard/LeaderboardScore.h"

namespace hayride {
namespace {

// Moves a UI object under a new parent so that its pivot stays where it is on screen.
void ReparentKeepingScreenPosition(engine::RectTransform& row, engine::RectTransform& parent,
                                   int siblingIndex) {
    // Taken before SetParent, because afterwards the same local point lies elsewhere on screen. If
    // the conversion back fails, the row stays where SetParent left it.
    const engine::Vector2 screen = row.LocalToScreenPoint({0, 0});
    row.SetParent(&parent, false);
    if (siblingIndex >= 0) row.SetSiblingIndex(siblingIndex);
    engine::Vector2 local;
    if (parent.ScreenToLocalPoint(screen, local)) row.setAnchoredPosition(row.AnchoredPositionFor(local));
}

}  // namespace

void LeaderboardUI::Awake() {
    leaderboardData_ = gameObject().GetComponent<LeaderboardData>();
}

LeaderboardScore* LeaderboardUI::playerScoreRow() const {
    return playerScoreRow_.get();
}

engine::RectTransform* LeaderboardUI::content() const {
    engine::ScrollRect* scroll = scrollRect.get();
    return scroll ? scroll->content.get() : nullptr;
}

LeaderboardScore* LeaderboardUI::GetLeaderboardRow(int index) const {
    engine::RectTransform* c = content();
    if (!c || index < 0 || index >= c->childCount()) return nullptr;
    return c->GetChild(index)->gameObject().GetComponent<LeaderboardScore>();
}

void LeaderboardUI::RemoveAllRows() {
    engine::RectTransform* c = content();
    if (!c) return;
    // Counts upwards against a live childCount, so it relies on Destroy leaving the children
    // attached during the loop.
    for (int i = 0; i < c->childCount(); ++i) world().Destroy(c->GetChild(i)->gameObject());
}

void LeaderboardUI::Draw(int randomChangeAmount, int playerCurrentRank, const std::string& playerName,
                         int playerScore) {
    RemoveAllRows();
    // Cleared first, so an early return below leaves no link to a removed row.
    playerScoreRow_ = nullptr;
    engine::RectTransform* c = content();
    // Offsets and ranks in 64 bits: the rows around a rank at an end of the int range saturate.
    const long long above = randomChangeAmount;
    // With a climb of 30, maxRowsInView 9 and playerRowPosition 5, there are 30 rows above the
    // player and 4 below. At rank 100 the list runs from 70 to 104.
    const long long below = static_cast<long long>(maxRowsInView) - playerRowPosition;
    if (!c || !leaderboardScoreTemplate || above + below + 1 < 1) return;
    for (long long i = -above; i <= below; ++i) {
        engine::GameObject& row = leaderboardScoreTemplate.prefab->Instantiate(scene(), c);
        LeaderboardScore* score = row.GetComponent<LeaderboardScore>();
        if (!score) continue;
        if (i != 0) {
            LeaderboardScoreData data = leaderboardData_
                                            ? leaderboardData_->GetRandomScoreData(world().random())
                                            : LeaderboardScoreData{};
            score->Setup(engine::Mathf::ClampToInt(playerCurrentRank + i), data.flag, data.name);
        } else {
            playerScoreRow_ = score;
            score->SetupPlayerRow(playerCurrentRank, playerName, playerScore, playerNameColor);
        }
    }
}

void LeaderboardUI::ToggleUI(bool toggle) {
    if (uiHolder) uiHolder->SetActive(toggle);
    if (toggle) ScrollToPlayer();
}

void LeaderboardUI::ScrollToPlayer() {
    engine::RectTransform* c = content();
    LeaderboardScore* player = playerScoreRow_.get();
    auto* view =
        scrollRect ? engine::ComponentCast<engine::RectTransform>(&scrollRect->transform()) : nullptr;
    if (!c || !player || !view) return;
    // Fresh rows have to be laid out before their positions are measured.
    engine::VerticalLayoutGroup::LayoutAll(world());
    engine::Vector2 cl, pl;
    auto* row = engine::ComponentCast<engine::RectTransform>(&player->transform());
    if (!row || !view->ScreenToLocalPoint(c->LocalToScreenPoint({0, 0}), cl) ||
        !view->ScreenToLocalPoint(row->LocalToScreenPoint({0, 0}), pl))
        return;
    // The difference is the row's offset from the content, so the current scroll cancels out.
    // Content at y 120, row at -380 and scrollOffset 50 give 120 + 380 + 50 = 550.
    c->setAnchoredPosition({cl.x - pl.x, cl.y - pl.y + scrollOffset});
}

void LeaderboardUI::ScrollPlayerToTop(int newScore, int newRank) {
    StartRoutine(ScrollPlayerToTopRoutine(newScore, newRank));
}

engine::Routine LeaderboardUI::ScrollPlayerToTopRoutine(int newScore, int newRank) {
    co_await engine::WaitForSeconds{scrollDelay};
    // Looked up after the wait, as a Draw in the meantime replaces the rows.
    LeaderboardScore* player = playerScoreRow_.get();
    engine::RectTransform* c = content();
    if (!player || !c) co_return;
    player->UpdateScore(newScore);
    auto* row = engine::ComponentCast<engine::RectTransform>(&player->transform());
    // Under the viewport the row no longer moves with the content.
    if (engine::RectTransform* viewport = c->parentRect(); row && viewport)
        ReparentKeepingScreenPosition(*row, *viewport, -1);
    // Each frame covers a share of the remaining way: scrollSpeed 2 and a 0.05 s frame take y from
    // 500 to 450. The clamp stops a long frame from overshooting. The steps shrink, so the loop
    // ends within 1 unit of the top, and scrollSpeed must be above 0 for it to end at all.
    while (c->anchoredPosition().y > 1.0f) {
        const float t = std::clamp(scrollSpeed * world().clock().delta(), 0.0f, 1.0f);
        c->setAnchoredPosition(c->anchoredPosition() + (engine::Vector2{0, 0} - c->anchoredPosition()) * t);
        co_await engine::NextFrame{};
    }
    RepositionPlayerRow(newRank);
}

// Puts the player's row back into the list and makes room in the numbering. In the example of
// ranks from 70 and playerRowPosition 5, the player enters at index 4 with rank 74; the generated
// row that had 74 slides to index 5 and becomes 75. A list too short for that index takes the
// player at its end.
void LeaderboardUI::RepositionPlayerRow(int newRank) {
    LeaderboardScore* player = playerScoreRow_.get();
    engine::RectTransform* c = content();
    if (!player || !c) return;
    player->SetRankNumber(newRank);
    if (auto* row = engine::ComponentCast<engine::RectTransform>(&player->transform()))
        ReparentKeepingScreenPosition(*row, *c, std::min(playerRowPosition - 1, c->childCount()));
    // Only the rows in view move down a rank, and only those that exist: a short list (a climb under
    // playerRowPosition - 1) has fewer than maxRowsInView rows.
    const int last = std::min(maxRowsInView - 1, c->childCount() - 1);
    for (int k = playerRowPosition; k <= last; ++k)
        if (LeaderboardScore* r = GetLeaderboardRow(k)) r->IncreaseRankNumber();
}

}  // namespace hayride
