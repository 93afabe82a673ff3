/*
 * Tells the type registry which members of the leaderboard components scene data can set, and
 * under which names. The two StructFields specializations describe the small range structs that
 * LeaderboardManager holds, and RegisterLeaderboardTypes then registers each component with its
 * fields. Members worked out at run time are left unbound.
 */
#include "game/leaderboard/LeaderboardTypes.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/CompletionCard.h"
#include "game/leaderboard/LeaderboardData.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/leaderboard/LeaderboardScore.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/LevelScore.h"

namespace engine {

// Describes the struct's members by name so that it can be bound as one field. C++ needs an
// explicit specialization declared before the first use that would instantiate it, so it stands
// ahead of the registration function.
template <>
struct StructFields<hayride::InitialRankConstraints> {
    static const std::vector<StructField<hayride::InitialRankConstraints>>& Get() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const std::vector<StructField<hayride::InitialRankConstraints>> fields = {
            BindField("minInitialRank", &hayride::InitialRankConstraints::minInitialRank),
            BindField("maxInitialRank", &hayride::InitialRankConstraints::maxInitialRank),
        };
        return fields;
    }
};

// The same for the climb's range; a member added to the struct needs its own line here to be
// settable from data.
template <>
struct StructFields<hayride::RankChangeConstraints> {
    static const std::vector<StructField<hayride::RankChangeConstraints>>& Get() {
        static const std::vector<StructField<hayride::RankChangeConstraints>> fields = {
            BindField("minRankChange", &hayride::RankChangeConstraints::minRankChange),
            BindField("maxRankChange", &hayride::RankChangeConstraints::maxRankChange),
        };
        return fields;
    }
};

}  // namespace engine

namespace hayride {

// The strings are the names data refers to, separate from the C++ names: renaming a member leaves
// data working, while changing a string does not. backdropAlpha_ is not bound, since Awake takes
// it from the backdrop.
void RegisterLeaderboardTypes(engine::TypeRegistry& r) {
    r.Register<CompletionCard>("CompletionCard")
        .Field("backdrop", &CompletionCard::backdrop)
        .Field("confetti", &CompletionCard::confetti)
        .Field("earningsText", &CompletionCard::earningsText)
        .Field("bestTimeText", &CompletionCard::bestTimeText)
        .Field("newBestColor", &CompletionCard::newBestColor)
        .Field("fadeSeconds", &CompletionCard::fadeSeconds)
        .Field("countDelay", &CompletionCard::countDelay)
        .Field("countSeconds", &CompletionCard::countSeconds)
        .Field("prepareDelay", &CompletionCard::prepareDelay);
    r.Register<LeaderboardData>("Corvel.Leaderboard.LeaderboardData")
        .Field("names", &LeaderboardData::names)
        .Field("flags", &LeaderboardData::flags);
    // The two constraints are bound as whole structs. The rank and climb are absent because
    // DrawLeaderboard sets them anew.
    r.Register<LeaderboardManager>("Corvel.Leaderboard.LeaderboardManager")
        .Field("secondsToToggleLeaderboard", &LeaderboardManager::secondsToToggleLeaderboard)
        .Field("drawLeaderboardOnStart", &LeaderboardManager::drawLeaderboardOnStart)
        .Field("initialRankConstraints", &LeaderboardManager::initialRankConstraints)
        .Field("rankChangeConstraints", &LeaderboardManager::rankChangeConstraints);
    // The current rank is not bound; the row's setup supplies it.
    r.Register<LeaderboardScore>("Corvel.Leaderboard.LeaderboardScore")
        .Field("rankText", &LeaderboardScore::rankText)
        .Field("flagImage", &LeaderboardScore::flagImage)
        .Field("nameText", &LeaderboardScore::nameText)
        .Field("scoreText", &LeaderboardScore::scoreText);
    // The rows and the data component are not bound either: Draw creates the former and Awake
    // finds the latter.
    r.Register<LeaderboardUI>("Corvel.Leaderboard.LeaderboardUI")
        .Field("uiHolder", &LeaderboardUI::uiHolder)
        .Field("leaderboardScoreTemplate", &LeaderboardUI::leaderboardScoreTemplate)
        .Field("scrollRect", &LeaderboardUI::scrollRect)
        .Field("maxRowsInView", &LeaderboardUI::maxRowsInView)
        .Field("playerRowPosition", &LeaderboardUI::playerRowPosition)
        .Field("playerNameColor", &LeaderboardUI::playerNameColor)
        .Field("scrollDelay", &LeaderboardUI::scrollDelay)
        .Field("scrollOffset", &LeaderboardUI::scrollOffset)
        .Field("scrollSpeed", &LeaderboardUI::scrollSpeed);
    // Besides its fields, this type registers functions for its saved record: one to give it, one
    // to take it back and one to check it.
    r.Register<LevelScore>("LevelScore")
        .Field("leaderboardManager", &LevelScore::leaderboardManager)
        .Field("bestTimePrefix", &LevelScore::bestTimePrefix)
        .Saved(&LevelScore::SavedRecord, &LevelScore::AdoptSaved)
        .CheckSaved(&LevelScore::SavedMisfit);
}

}  // namespace hayride
