#pragma once
// One row of the leaderboard: rank "#N", flag, name and score labels.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace hayride {

class LeaderboardScore : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LeaderboardScore, engine::Component);
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Image> flagImage;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> scoreText;

    int GetRank() const { return currentRank_; }
    // A generated row; the score label keeps the template's text. An empty flag hides the flag image.
    void Setup(int rank, const std::string& flag, const std::string& name);
    // The player's row: no flag, the name in playerNameColor, the score in digits.
    void SetupPlayerRow(int rank, const std::string& name, int score, engine::Color playerNameColor);
    // One rank lower down the list; a rank at the top of the int range stays there.
    void IncreaseRankNumber();
    void SetRankNumber(int rank);
    void UpdateScore(int newScore);

private:
    int currentRank_ = 0;
};

}  // namespace hayride
