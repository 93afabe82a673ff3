/*
 * Ties the saving components to text names, so that scene data can create them, fill their fields
 * and call their methods by name. The strings are what the data is matched against: a C++ member
 * can be renamed freely, but a changed string no longer matches scenes written with the old one.
 */
#include "game/saving/SavingTypes.h"

#include "game/saving/PlayerPrefsManager.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/SavingSystem.h"
#include "game/saving/SavingWrapper.h"
#include "game/saving/VersionManager.h"

namespace hayride {

void RegisterSavingTypes(engine::TypeRegistry& r) {
    r.Register<SaveableEntity>("Corvel.Saving.SaveableEntity")
        .Field("uniqueIdentifier", &SaveableEntity::uniqueIdentifier);
    r.Register<SavingSystem>("Corvel.Saving.SavingSystem")
        .Field("wipeOnNewVersion", &SavingSystem::wipeOnNewVersion);
    // Exposes methods and no fields: the file name is a constant of the class, so an event can
    // call these without arguments.
    r.Register<SavingWrapper>("Corvel.Saving.SavingWrapper")
        .Method("Save", &SavingWrapper::Save)
        .Method("Load", &SavingWrapper::Load)
        .Method("Delete", &SavingWrapper::Delete);
    r.Register<PlayerPrefsManager>("Corvel.Managers.PlayerPrefsManager")
        .Field("playerNamePref", &PlayerPrefsManager::playerNamePref)
        .Field("playerRankPref", &PlayerPrefsManager::playerRankPref)
        .Field("playerScorePref", &PlayerPrefsManager::playerScorePref)
        .Field("currentVersionPref", &PlayerPrefsManager::currentVersionPref)
        .Field("defaultPlayerName", &PlayerPrefsManager::defaultPlayerName);
    r.Register<VersionManager>("Corvel.Managers.VersionManager")
        .Field("playerPrefsManager", &VersionManager::playerPrefsManager);
}

}  // namespace hayride
