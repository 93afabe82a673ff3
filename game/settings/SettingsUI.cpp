/*
 * Keeps three switches, the preferences store and the components they govern in step. Start wires
 * each switch, and Wire pushes the stored value through the same handler a tap uses, so both take
 * one path: find the component, apply the value, store it. OnDestroy ends the subscriptions, whose
 * lambdas hold this.
 */
#include "game/settings/SettingsUI.h"

#include "engine/scene/World.h"
#include "game/settings/JoystickSetting.h"
#include "game/settings/PlayerPrefsBool.h"
#include "game/settings/SoundManager.h"
#include "game/settings/Toggle.h"
#include "game/settings/VibrationsManager.h"

namespace hayride {

void SettingsUI::Awake() {
    ToggleableUI::Awake();
    Joystick();
    vibrationManager_ = world().FindObjectOfType<VibrationsManager>();
    soundManager_ = world().FindObjectOfType<SoundManager>();
}

void SettingsUI::Start() {
    Wire(joystickToggle, joystick_pref_key, &SettingsUI::OnJoystickToggle, joystickSubscription_);
    Wire(vibrationToggle, vibration_pref_key, &SettingsUI::OnVibrationToggle, vibrationSubscription_);
    Wire(soundToggle, sound_pref_key, &SettingsUI::OnSoundToggle, soundSubscription_);
}

void SettingsUI::OnDestroy() {
    Unwire(joystickToggle, joystickSubscription_);
    Unwire(vibrationToggle, vibrationSubscription_);
    Unwire(soundToggle, soundSubscription_);
}

void SettingsUI::Wire(const engine::Handle<hayride::Toggle>& toggle, const char* key,
                      void (SettingsUI::*handler)(bool), engine::SubscriptionId& subscription) {
    // Subscribing comes first because SetState raises onToggle, which already runs the handler.
    // With no stored key GetBool gives true, the switch shows on, and the handler runs with true
    // twice.
    subscription = toggle->onToggle.Subscribe([this, handler](bool state) { (this->*handler)(state); });
    const bool state = PlayerPrefsBool::GetBool(world().services().prefs(), key, true);
    toggle->SetState(state);
    // Once more directly, so the setting is applied and stored whatever listens to the switch.
    (this->*handler)(state);
}

void SettingsUI::Unwire(const engine::Handle<hayride::Toggle>& toggle, engine::SubscriptionId subscription) {
    // An id of 0 means Wire never ran for this switch, as when the panel is destroyed before
    // Start.
    if (toggle && subscription != 0) toggle->onToggle.Unsubscribe(subscription);
}

// JoystickSetting is an interface, so the handle holds the engine::Component and each call casts
// across to it. While none is found the handle stays empty and the next call searches again.
JoystickSetting* SettingsUI::Joystick() {
    if (!joystick_) joystick_ = dynamic_cast<engine::Component*>(world().FindObjectOfType<JoystickSetting>());
    return dynamic_cast<JoystickSetting*>(joystick_.get());
}

void SettingsUI::OnJoystickToggle(bool toggle) {
    if (JoystickSetting* joystick = Joystick()) joystick->ToggleJoystick(toggle);
    SaveSetting(joystick_pref_key, toggle);
}

void SettingsUI::OnVibrationToggle(bool toggle) {
    // A manager missing at Awake is looked for again; the setting is stored even if there is still
    // none.
    if (!vibrationManager_) vibrationManager_ = world().FindObjectOfType<VibrationsManager>();
    if (vibrationManager_) vibrationManager_->ToggleVibration(toggle);
    SaveSetting(vibration_pref_key, toggle);
}

void SettingsUI::OnSoundToggle(bool toggle) {
    if (!soundManager_) soundManager_ = world().FindObjectOfType<SoundManager>();
    if (soundManager_) soundManager_->ToggleSound(toggle);
    SaveSetting(sound_pref_key, toggle);
}

void SettingsUI::SaveSetting(const char* key, bool toggle) {
    PlayerPrefsBool::SetBool(world().services().prefs(), key, toggle);
}

}  // namespace hayride
