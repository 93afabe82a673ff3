/*
 * Tells the type registry how scene data names the settings components, their fields and the
 * methods its events may call. RegisterSettingsTypes fills the clip library first, then registers
 * the components one by one; the two panel types share a helper template for the fields that come
 * from ToggleableUI. The registered strings are what scene data refers to, so changing one breaks
 * the scenes that use it.
 */
#include "game/settings/SettingsTypes.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/settings/GameSounds.h"
#include "game/settings/ProgressRow.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/SoundManager.h"
#include "game/settings/Toggle.h"
#include "game/settings/ToggleableUI.h"
#include "game/settings/VibrationsManager.h"

namespace hayride {
namespace {

// panel, toggleRaycastTarget, fullScale and the Toggle method, for ToggleableUI and derived panels.
template <class T>
engine::TypeBuilder<T>& RegisterToggleableFields(engine::TypeBuilder<T>&& b) {
    // The reference returned is to the caller's builder, which may be a temporary, so further
    // calls must be chained in the same statement and the reference not kept.
    return b.Field("panel", &ToggleableUI::panel)
        .Field("toggleRaycastTarget", &ToggleableUI::toggleRaycastTarget)
        .Field("fullScale", &ToggleableUI::fullScale)
        .Method("Toggle", &ToggleableUI::Toggle);
}

}  // namespace

void RegisterSettingsTypes(engine::TypeRegistry& r) {
    // Scene data names the clips when it is read, so they must be in the library before any load.
    RegisterGameSounds(engine::AudioClipLibrary::Global());

    r.Register<Toggle>("Toggle")
        .Field("onParent", &Toggle::onParent)
        .Field("offParent", &Toggle::offParent)
        .Field("isOn", &Toggle::isOn)
        .Method("SetState", &Toggle::SetState)
        .Method("ToggleState", &Toggle::ToggleState);
    RegisterToggleableFields(r.Register<ToggleableUI>("ToggleableUI"));
    // The member pointers belong to ToggleableUI while T is SettingsUI here: the inherited fields
    // are registered on the derived type as well, and its own three switches are chained after
    // them.
    RegisterToggleableFields(r.Register<SettingsUI>("Corvel.UI.SettingsUI"))
        .Field("joystickToggle", &SettingsUI::joystickToggle)
        .Field("vibrationToggle", &SettingsUI::vibrationToggle)
        .Field("soundToggle", &SettingsUI::soundToggle);
    r.Register<ProgressRow>("ProgressRow")
        .Field("message", &ProgressRow::message)
        .Method("BackUp", &ProgressRow::BackUp)
        .Method("Restore", &ProgressRow::Restore);
    // PlayRefuseSound is not registered, so it is called from C++ and not by name from scene data.
    r.Register<SoundManager>("Corvel.Managers.SoundManager")
        .Field("collectClip", &SoundManager::collectClip)
        .Field("placeClip", &SoundManager::placeClip)
        .Field("refuseClip", &SoundManager::refuseClip)
        .Field("audioCooldown", &SoundManager::audioCooldown)
        .Method("PlayCollectSound", &SoundManager::PlayCollectSound)
        .Method("PlayPlaceSound", &SoundManager::PlayPlaceSound)
        .Method("ToggleSound", &SoundManager::ToggleSound);
    r.Register<VibrationsManager>("Corvel.Managers.VibrationsManager")
        .Field("delay", &VibrationsManager::delay)
        .Method("HapticLight", &VibrationsManager::HapticLight)
        .Method("ToggleVibration", &VibrationsManager::ToggleVibration);
}

}  // namespace hayride
