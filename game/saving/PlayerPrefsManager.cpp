#include "game/saving/PlayerPrefsManager.h"

#include "engine/core/Mathf.h"
#include "engine/io/Preferences.h"

namespace hayride {
namespace {
engine::Preferences& Prefs() {
    return engine::Preferences::Current();
}
}  // namespace

std::string PlayerPrefsManager::GetSavedVersion() const {
    return Prefs().GetString(currentVersionPref, "");
}
bool PlayerPrefsManager::HasSavedVersion() const {
    return Prefs().HasKey(currentVersionPref);
}

std::string PlayerPrefsManager::SetVersion(const std::string& version) {
    Prefs().SetString(currentVersionPref, version);
    return version;
}

std::string PlayerPrefsManager::GetName() const {
    return Prefs().GetString(playerNamePref, defaultPlayerName);
}
void PlayerPrefsManager::SetName(const std::string& name) {
    Prefs().SetString(playerNamePref, name);
}
int PlayerPrefsManager::GetRank(int defaultRank) const {
    return Prefs().GetInt(playerRankPref, defaultRank);
}
void PlayerPrefsManager::SetRank(int newRank) {
    Prefs().SetInt(playerRankPref, newRank);
}

int PlayerPrefsManager::AddScore(int score) {
    const int sum = engine::Mathf::AddSaturated(GetSavedScore(), score);
    Prefs().SetInt(playerScorePref, sum);
    return sum;
}

int PlayerPrefsManager::GetSavedScore() const {
    return Prefs().GetInt(playerScorePref, 0);
}

}  // namespace hayride
