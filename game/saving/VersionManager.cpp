/*
 * Keeps the stored app version in step with the running one, going through PlayerPrefsManager for
 * the stored text.
 */
#include "game/saving/VersionManager.h"

#include "engine/io/AppVersion.h"
#include "game/saving/PlayerPrefsManager.h"

namespace hayride {

// SavingWrapper loads, version check included, before any Start, so that check still sees the old
// stored version; storing the new one in Awake could hide the change from it.
void VersionManager::Start() {
    UpdateVersion();
}

bool VersionManager::HasSavedVersion() const {
    return playerPrefsManager->HasSavedVersion();
}

bool VersionManager::IsNewer() const {
    std::string current;
    return IsNewer(current);
}

// Any difference counts, so going back from 1.2 to 1.1 also gives true. The running version is
// handed out so that UpdateVersion stores the very text compared here.
bool VersionManager::IsNewer(std::string& currentVersion) const {
    std::string saved = playerPrefsManager->GetSavedVersion();
    currentVersion = GetCurrentVersion();
    return saved != currentVersion;
}

std::string VersionManager::GetCurrentVersion() const {
    return engine::AppVersion();
}

void VersionManager::UpdateVersion() {
    std::string current;
    if (IsNewer(current)) playerPrefsManager->SetVersion(current);
}

}  // namespace hayride
