// The three stored settings of the level's settings panel: written on start, applied to the
// components they govern, and changed by taps on the panel's switches.

#include "engine/io/Preferences.h"
#include "game/flow/GameplayManager.h"
#include "game/player/FreeJoystick.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/SoundManager.h"
#include "game/settings/Toggle.h"
#include "game/settings/VibrationsManager.h"
#include "tests/game/LevelFixture.h"
#include "tests/settings/UiTaps.h"

using namespace hayride;

namespace {

class SettingsTest : public hayride::testing::LevelFixture {
protected:
    // Loads level 1 and runs its first frame (the settings apply themselves on start).
    void StartLevel() {
        LoadLevel(1);
        Frame();
    }
    // These three ask the governed components themselves, so a setting that is stored but not
    // applied does not pass.
    bool JoystickOn() { return Find<FreeJoystick>().isJoystickOn; }
    bool VibrationOn() { return Find<VibrationsManager>().IsVibrationOn(); }
    bool SoundOn() { return Find<SoundManager>().IsSoundOn(); }
    // Which look the switch shows: +1 on, -1 off, 0 both or neither.
    static int Look(const Toggle& t) {
        bool on = t.onParent->activeSelf(), off = t.offParent->activeSelf();
        // Two equal flags give 0, so a switch showing both looks or neither fails a check for on
        // as well as one for off.
        return on == off ? 0 : (on ? 1 : -1);
    }
};

TEST_F(SettingsTest, FirstRunShowsEverySettingOnAndStoresIt) {
    StartLevel();
    auto& settings = Find<SettingsUI>();
    // The keys are spelled out as stored. Under a renamed key earlier settings would go unread,
    // and this loop would fail.
    for (const auto* key : {"joystick_settings", "vibration_setting", "sound_settings"}) {
        EXPECT_TRUE(prefs().HasKey(key)) << key;
        // The default of -1 tells a missing value from a stored 0 or 1.
        EXPECT_EQ(prefs().GetInt(key, -1), 1) << key;
    }
    EXPECT_TRUE(JoystickOn());
    EXPECT_TRUE(VibrationOn());
    EXPECT_TRUE(SoundOn());
    for (const auto* t : {&*settings.joystickToggle, &*settings.vibrationToggle, &*settings.soundToggle}) {
        EXPECT_TRUE(t->IsOn());
        EXPECT_EQ(Look(*t), 1);
    }
}

TEST_F(SettingsTest, AStoredValueOtherThanOneSwitchesItsComponentOffAtStart) {
    struct Case {
        const char* key;
        int stored;
    };
    // Only 1 counts as on, so the stored 2 also switches the sound off and comes back as 0. The
    // two keys not named in a case are absent and fall back to on.
    const Case cases[] = {
        {"joystick_settings", 0}, {"vibration_setting", 0}, {"sound_settings", 0}, {"sound_settings", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Each start stores all three settings. Without this, the joystick's 0 from the first case
        // would still be there in the second, where the joystick has to be on.
        prefs().DeleteAll();
        prefs().SetInt(c.key, c.stored);
        // The value is stored first, because the settings are read when the level starts.
        Restart();
        StartLevel();
        // As a std::string the comparisons below go by text; with const char* they would compare
        // addresses.
        const std::string key = c.key;
        EXPECT_EQ(JoystickOn(), key != "joystick_settings");
        EXPECT_EQ(VibrationOn(), key != "vibration_setting");
        EXPECT_EQ(SoundOn(), key != "sound_settings");
        auto& settings = Find<SettingsUI>();
        const Toggle& toggle = key == "joystick_settings"   ? *settings.joystickToggle
                               : key == "vibration_setting" ? *settings.vibrationToggle
                                                            : *settings.soundToggle;
        EXPECT_FALSE(toggle.IsOn());
        EXPECT_EQ(Look(toggle), -1);
        EXPECT_EQ(prefs().GetInt(c.key, -1), 0) << "written back as off";
    }
}

TEST_F(SettingsTest, TappingASwitchAppliesAndStoresTheChangeAtOnce) {
    StartLevel();
    auto& settings = Find<SettingsUI>();
    engine::GameObject* button = nullptr;
    for (auto* go : world().FindObjectsOfType<engine::RectTransform>())
        if (go->gameObject().name() == "Settings Button") button = &go->gameObject();
    ASSERT_NE(button, nullptr);

    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(*button));
    Run(0.6f);
    // The switches are tapped only once the panel is fully open, as their screen positions change
    // while it grows.
    ASSERT_TRUE(settings.IsOpen());

    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(settings.soundToggle->gameObject()));
    // No further frames run after the tap's own two, so the change cannot wait for the panel to
    // close.
    EXPECT_FALSE(SoundOn());
    EXPECT_EQ(prefs().GetInt("sound_settings", -1), 0);
    EXPECT_EQ(Look(*settings.soundToggle), -1);
    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(settings.vibrationToggle->gameObject()));
    EXPECT_FALSE(VibrationOn());
    EXPECT_EQ(prefs().GetInt("vibration_setting", -1), 0);
    EXPECT_TRUE(JoystickOn());
    EXPECT_FALSE(Find<GameplayManager>().IsGameRunning()) << "taps on the panel do not reach the joystick";

    // The next start shows and applies what was stored.
    Restart();
    // The settings reference belongs to the level before the restart, so the checks below look
    // their components up again.
    StartLevel();
    EXPECT_FALSE(SoundOn());
    EXPECT_FALSE(VibrationOn());
    EXPECT_TRUE(JoystickOn());
}

}  // namespace
