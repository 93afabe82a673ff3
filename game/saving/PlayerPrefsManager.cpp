/*
 * Each getter and setter goes straight to the preferences store of the component's world, so
 * nothing is cached here and two managers in one world with equal key fields see the same values.
 */
#include "game/saving/PlayerPrefsManager.h"

#include "engine/core/Mathf.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"

namespace hayride {
namespace {
engine::Preferences& Prefs(const engine::Component& c) {
    return c.world().services().prefs();
}
}  // namespace

std::string PlayerPrefsManager::GetSavedVersion() const {
    return Prefs(*this).GetString(currentVersionPref, "");
}
// Tells a missing version from one stored as an empty string; GetSavedVersion returns "" for both.
bool PlayerPrefsManager::HasSavedVersion() const {
    return Prefs(*this).HasKey(currentVersionPref);
}

std::string PlayerPrefsManager::SetVersion(const std::string& version) {
    Prefs(*this).SetString(currentVersionPref, version);
    return version;
}

std::string PlayerPrefsManager::GetName() const {
    return Prefs(*this).GetString(playerNamePref, defaultPlayerName);
}
void PlayerPrefsManager::SetName(const std::string& name) {
    Prefs(*this).SetString(playerNamePref, name);
}
int PlayerPrefsManager::GetRank(int defaultRank) const {
    return Prefs(*this).GetInt(playerRankPref, defaultRank);
}
void PlayerPrefsManager::SetRank(int newRank) {
    Prefs(*this).SetInt(playerRankPref, newRank);
}

int PlayerPrefsManager::AddScore(int score) {
    // A missing score counts as 0. The sum is held at the int limits instead of wrapping:
    // 2147483640 plus 10 stores 2147483647.
    const int sum = engine::Mathf::AddSaturated(GetSavedScore(), score);
    Prefs(*this).SetInt(playerScorePref, sum);
    return sum;
}

int PlayerPrefsManager::GetSavedScore() const {
    return Prefs(*this).GetInt(playerScorePref, 0);
}

}  // namespace hayride
