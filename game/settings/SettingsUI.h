#pragma once
// The settings panel: a pop-up panel with three switches (joystick shown, vibration, sound). Each
// setting lives in the preferences store as int 1 (on) or 0 (off), absent meaning on; on start the
// panel shows every stored setting on its switch, applies it to the component it governs and writes
// it back. A tap on a switch applies and stores the change at once.

#include "engine/scene/Event.h"
#include "game/settings/ToggleableUI.h"

namespace hayride {

class JoystickSetting;
class SoundManager;
class Toggle;
class VibrationsManager;

class SettingsUI : public ToggleableUI {
public:
    ENGINE_COMPONENT_TYPE(SettingsUI, ToggleableUI);
    static constexpr const char* joystick_pref_key = "joystick_settings";
    static constexpr const char* vibration_pref_key = "vibration_setting";
    static constexpr const char* sound_pref_key = "sound_settings";

    // Components (scene data)
    engine::Handle<hayride::Toggle> joystickToggle;
    engine::Handle<hayride::Toggle> vibrationToggle;
    engine::Handle<hayride::Toggle> soundToggle;

    // The panel's own wake, then finds the joystick, the vibrations manager and the sound manager.
    void Awake() override;
    // Subscribes to the switches, then shows, applies and stores each stored setting.
    void Start() override;
    void OnDestroy() override;

private:
    void OnJoystickToggle(bool toggle);
    void OnVibrationToggle(bool toggle);
    void OnSoundToggle(bool toggle);
    void SaveSetting(const char* key, bool toggle);
    // Subscribes handler to the switch's onToggle, then applies the stored setting through both.
    void Wire(const engine::Handle<hayride::Toggle>& toggle, const char* key,
              void (SettingsUI::*handler)(bool), engine::SubscriptionId& subscription);
    void Unwire(const engine::Handle<hayride::Toggle>& toggle, engine::SubscriptionId subscription);

    // The scene's single joystick setting (a component that implements JoystickSetting).
    JoystickSetting* Joystick();

    engine::Handle<engine::Component> joystick_;
    engine::Handle<VibrationsManager> vibrationManager_;
    engine::Handle<SoundManager> soundManager_;
    engine::SubscriptionId joystickSubscription_{};
    engine::SubscriptionId vibrationSubscription_{};
    engine::SubscriptionId soundSubscription_{};
};

}  // namespace hayride
