/*
 * Fills one leaderboard row's labels and remembers its rank as a number. Both setups and the later
 * rank changes go through SetRankNumber, which keeps the number and the "#N" text in step; an
 * unset label is skipped.
 */
#include "game/leaderboard/LeaderboardScore.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hayride {

void LeaderboardScore::Setup(int rank, const std::string& flag, const std::string& name) {
    SetRankNumber(rank);
    if (engine::Image* image = flagImage.get()) {
        image->sprite = flag;
        // Set both ways, so a row given a flag after an empty one shows its image again.
        image->setEnabled(!flag.empty());
    }
    if (nameText) nameText->text = name;
}

void LeaderboardScore::SetupPlayerRow(int rank, const std::string& name, int score,
                                      engine::Color playerNameColor) {
    SetRankNumber(rank);
    if (flagImage) flagImage->setEnabled(false);
    if (nameText) {
        nameText->text = name;
        nameText->color = playerNameColor;
    }
    UpdateScore(score);
}

void LeaderboardScore::IncreaseRankNumber() {
    SetRankNumber(engine::Mathf::AddSaturated(currentRank_, 1));
}

// The number is kept even without a rank label, so GetRank and IncreaseRankNumber still work.
void LeaderboardScore::SetRankNumber(int rank) {
    currentRank_ = rank;
    if (rankText) rankText->text = "#" + std::to_string(rank);
}

void LeaderboardScore::UpdateScore(int newScore) {
    if (scoreText) scoreText->text = std::to_string(newScore);
}

}  // namespace hayride
