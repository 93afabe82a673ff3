#include "game/GameTypes.h"

#include "game/flow/ActionToStart.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/flow/VersionManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/MovementDirectionPointer.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/SavingSystem.h"
#include "game/saving/SavingWrapper.h"

namespace hayride {

namespace {

void RegisterFlow(engine::TypeRegistry& r) {
    r.Register<GameplayManager>("Corvel.Managers.GameplayManager")
        .Field("levelManager", &GameplayManager::levelManager)
        .Method("StartGame", &GameplayManager::StartGame);
    r.Register<ActionToStart>("Corvel.Gameplay.ActionToStart")
        .Field("hideOnStart", &ActionToStart::hideOnStart)
        .Method("StartGame", &ActionToStart::StartGame);
    r.Register<LevelManager>("Corvel.Managers.LevelManager")
        .Field("firstLevelSceneIndex", &LevelManager::firstLevelSceneIndex)
        .Field("completedIndexPrefix", &LevelManager::completedIndexPrefix)
        .Field("lastCompletedIndexPlayerPref", &LevelManager::lastCompletedIndexPlayerPref)
        .Field("lastCompletedNumberPlayerPref", &LevelManager::lastCompletedNumberPlayerPref)
        .Method("ReloadLevel", &LevelManager::ReloadLevel)
        .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Method("LoadUncompletedLevel", &LevelManager::LoadUncompletedLevel);
    r.Register<PlayerPrefsManager>("Corvel.Managers.PlayerPrefsManager")
        .Field("playerNamePref", &PlayerPrefsManager::playerNamePref)
        .Field("playerRankPref", &PlayerPrefsManager::playerRankPref)
        .Field("playerScorePref", &PlayerPrefsManager::playerScorePref)
        .Field("currentVersionPref", &PlayerPrefsManager::currentVersionPref)
        .Field("defaultPlayerName", &PlayerPrefsManager::defaultPlayerName);
    r.Register<VersionManager>("Corvel.Managers.VersionManager")
        .Field("playerPrefsManager", &VersionManager::playerPrefsManager);
}

void RegisterSaving(engine::TypeRegistry& r) {
    r.Register<SaveableEntity>("Corvel.Saving.SaveableEntity").Field("uniqueIdentifier", &SaveableEntity::uniqueIdentifier);
    r.Register<SavingSystem>("Corvel.Saving.SavingSystem").Field("wipeOnNewVersion", &SavingSystem::wipeOnNewVersion);
    r.Register<SavingWrapper>("Corvel.Saving.SavingWrapper")
        .Method("Save", &SavingWrapper::Save)
        .Method("Load", &SavingWrapper::Load)
        .Method("Delete", &SavingWrapper::Delete);
}

void RegisterPlayer(engine::TypeRegistry& r) {
    RegisterJoystickFields(r.Register<FreeJoystick>("FreeJoystick"))
        .Field("isJoystickOn", &FreeJoystick::isJoystickOn)
        .Method("ToggleJoystick", &FreeJoystick::ToggleJoystick)
        .Method("Activate", &FreeJoystick::Activate)
        .Method("Deactivate", &FreeJoystick::Deactivate);
    r.Register<PlayerController>("PlayerController");
    r.Register<PlayerMovement>("PlayerMovement")
        .Field("movementEffect", &PlayerMovement::movementEffect)
        .Field("movementSpeed", &PlayerMovement::movementSpeed)
        .Field("rotationSpeed", &PlayerMovement::rotationSpeed)
        .Field("relativeToCamera", &PlayerMovement::relativeToCamera)
        .Field("savePosition", &PlayerMovement::savePosition);
    r.Register<MovementDirectionPointer>("MovementDirectionPointer")
        .Field("pointer", &MovementDirectionPointer::pointer)
        .Field("isPointerUsed", &MovementDirectionPointer::isPointerUsed);
}

}  // namespace

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterFlow(registry);
    RegisterSaving(registry);
    RegisterPlayer(registry);
}

}  // namespace hayride
