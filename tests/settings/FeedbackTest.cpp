// The cut feedback of the level: the collect sound's cool-down and the light haptic's spacing, each
// switched off by its setting.

#include <algorithm>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/services/RecordingHaptics.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationsManager.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;

namespace {

// Starts each test in level 1 after one 0.125 s tick and counts feedback from the recording
// devices, so a test compares totals before and after a request.
class FeedbackTest : public hayride::testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadLevel(1);
        world().Tick(0.125f);  // Start: the settings apply, the sound timer is set
    }

    // Collect sounds of the sound manager so far.
    long CollectSounds() const {
        const auto& plays = audio_->plays();
        // Clip, source and one-shot flag must all match, so the same clip played from another
        // source is not counted.
        return std::count_if(plays.begin(), plays.end(), [](const engine::PlayedSound& p) {
            return p.clip == "collect" && p.source == "Sound" && p.oneShot;
        });
    }
    size_t Taps() const { return haptics_->impacts().size(); }
};

TEST_F(FeedbackTest, CollectSoundKeepsItsCoolDown) {
    auto& sound = Find<SoundManager>();
    ASSERT_FLOAT_EQ(sound.audioCooldown, 0.5f);
    sound.PlayCollectSound();
    EXPECT_EQ(CollectSounds(), 0) << "none during the first cool-down after start";

    // 0.6 s outlasts the 0.5 s cool-down that began at start.
    Run(0.6f);
    sound.PlayCollectSound();
    EXPECT_EQ(CollectSounds(), 1);
    Run(0.3f);
    sound.PlayCollectSound();
    EXPECT_EQ(CollectSounds(), 1) << "0.3 s later the request is dropped";
    // Now 0.6 s have passed since the last sound that played. Had the dropped request restarted
    // the timer, only 0.3 s would count and the total would stay at 1.
    Run(0.3f);
    sound.PlayCollectSound();
    EXPECT_EQ(CollectSounds(), 2) << "dropped requests do not restart the timer";
    sound.PlayPlaceSound();
    EXPECT_EQ(CollectSounds(), 2);
    EXPECT_GT(sound.audioTimer(), 0.4f) << "both clips share the one timer";
}

TEST_F(FeedbackTest, SoundSwitchedOffPlaysNothingAndLeavesTheTimer) {
    auto& sound = Find<SoundManager>();
    // Lets the start cool-down run out, so that only the switch can silence the next request.
    Run(0.6f);
    sound.ToggleSound(false);
    sound.PlayCollectSound();
    EXPECT_EQ(CollectSounds(), 0);
    EXPECT_FLOAT_EQ(sound.audioTimer(), 0.0f) << "an unplayed sound starts no cool-down";
    sound.ToggleSound(true);
    sound.PlayCollectSound();
    // Plays without any wait, because the request made while switched off left the timer at 0.
    EXPECT_EQ(CollectSounds(), 1);
}

TEST_F(FeedbackTest, LightHapticKeepsItsDelay) {
    auto& vibrations = Find<VibrationsManager>();
    vibrations.delay = 0.25f;  // frames of 0.125 s keep the clock's arithmetic exact
    const float start = vibrations.lastVibrationTime();
    ASSERT_EQ(start, 0.0f);

    vibrations.HapticLight();
    EXPECT_EQ(Taps(), 0u) << "no tap while the clock is below the delay";
    while (world().clock().now() < 1.0f) world().Tick(0.125f);

    vibrations.HapticLight();
    // The call before it stored the current time as the last tap, so this one finds no time
    // elapsed.
    vibrations.HapticLight();
    EXPECT_EQ(Taps(), 1u) << "two calls in one frame give one tap";
    EXPECT_EQ(haptics_->impacts()[0].impact, engine::HapticImpact::Light);
    const float first = vibrations.lastVibrationTime();

    world().Tick(0.125f);
    vibrations.HapticLight();
    EXPECT_EQ(Taps(), 1u) << "half the delay later";
    world().Tick(0.125f);
    // Exact comparison works because these times are multiples of 0.125. It makes sure the next
    // call tests the boundary itself, where an elapsed time equal to the delay is enough.
    ASSERT_EQ(world().clock().now() - first, 0.25f);
    vibrations.HapticLight();
    EXPECT_EQ(Taps(), 2u) << "exactly the delay later";

    vibrations.ToggleVibration(false);
    const float last = vibrations.lastVibrationTime();
    // Twice the delay passes, so spacing cannot be what holds back the next tap.
    world().Tick(0.5f);
    vibrations.HapticLight();
    EXPECT_EQ(Taps(), 2u);
    EXPECT_EQ(vibrations.lastVibrationTime(), last) << "switched off, the last tap time stays";
}

}  // namespace
