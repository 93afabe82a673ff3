#pragma once
// The player's profile (name, leaderboard rank, score) and the stored app version, in the
// preferences store under the keys these fields name.

#include <string>

#include "engine/scene/Component.h"

namespace hayride {

class PlayerPrefsManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlayerPrefsManager, engine::Component);
    std::string playerNamePref = "player_name";
    std::string playerRankPref = "player_rank";
    std::string playerScorePref = "player_score";
    std::string currentVersionPref = "current_version";
    std::string defaultPlayerName = "you";

    std::string GetSavedVersion() const;
    bool HasSavedVersion() const;
    // Stores version and returns it.
    std::string SetVersion(const std::string& version);
    std::string GetName() const;
    void SetName(const std::string& name);
    int GetRank(int defaultRank) const;
    void SetRank(int newRank);
    // Adds score to the stored score and returns the sum, which stops at the ends of the int range.
    int AddScore(int score);
    int GetSavedScore() const;
};

}  // namespace hayride
