#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LateAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

PlayRequest Request(AudioClipRef clip, double time = 0.0, float pitch = 1.0f, bool loop = false) {
    PlayRequest r;
    r.clip = std::move(clip);
    r.time = time;
    r.pitch = pitch;
    r.loop = loop;
    return r;
}

AudioClipRef Clip(float seconds) {
    synth::Tone tone;
    tone.duration = seconds;
    // The release tail is added after the duration, so it must be zero for the clip to last
    // exactly `seconds`.
    tone.envelope.release = 0.0f;
    return synth::ToClip("tone", synth::Render(tone));
}

TEST(AudioDevice, NullDeviceKeepsTimeOfEachVoice) {
    NullAudioDevice device;
    AudioClipRef clip = Clip(0.5f);
    // A voice ends at start + length / pitch, and the end itself counts as finished. Voice a: 1.0
    // + 0.5 / 1 = 1.5, so 1.49 is playing and 1.5 is not. Voice b: 1.0 + 0.5 / 0.5 = 2.0.
    VoiceId a = device.Play(Request(clip, 1.0));
    VoiceId b = device.Play(Request(clip, 1.0, 0.5f));
    VoiceId looped = device.Play(Request(clip, 1.0, 1.0f, true));
    EXPECT_NE(a, b);
    EXPECT_TRUE(device.IsPlaying(a, 1.49));
    EXPECT_FALSE(device.IsPlaying(a, 1.5));
    EXPECT_TRUE(device.IsPlaying(b, 1.99));  // half speed: twice as long
    EXPECT_TRUE(device.IsPlaying(looped, 100.0));
    device.Stop(looped);
    EXPECT_FALSE(device.IsPlaying(looped, 1.0));

    EXPECT_EQ(device.Play({}), 0u);
    EXPECT_EQ(device.Play(Request(AudioClip::FromFloat("empty", 100, {}))), 0u);
}

TEST(AudioDevice, NullDeviceForgetsFinishedVoices) {
    NullAudioDevice device;
    AudioClipRef clip = Clip(0.1f);
    // Each 0.1 s voice is over long before the next starts a second later. The bound of 100 lets
    // the device drop finished voices in batches.
    for (int i = 0; i < 1000; ++i) device.Play(Request(clip, i * 1.0));
    EXPECT_LT(device.voiceCount(), 100u);
}

// Before the card opens the late device keeps time as the null one; on opening, the loops still
// sounding move to the card as now set (and keep their ids), one-shots end silently on their time.
TEST(AudioDevice, LateDeviceMovesItsLoopsToTheCardWhenItOpens) {
    RecordingAudioDevice* card = nullptr;
    LateAudioDevice device([&card] {
        auto made = std::make_unique<RecordingAudioDevice>();
        card = made.get();
        return made;
    });
    EXPECT_STREQ(device.name(), "null");
    AudioClipRef clip = Clip(0.5f);
    const VoiceId shot = device.Play(Request(clip, 1.0));
    const VoiceId hum = device.Play(Request(clip, 1.0, 1.0f, true));
    const VoiceId stopped = device.Play(Request(clip, 1.0, 1.0f, true));
    const VoiceId ended = device.Play(Request(clip, 0.0, 1.0f, true));
    device.SetVoice(ended, 1.0f, 1.0f, false, false);  // no longer a loop: ended by 1.2
    device.SetVoice(hum, 0.3f, 2.0f, true, true);
    device.Stop(stopped);
    device.SetMasterVolume(0.25f);
    device.SetPaused(true);
    EXPECT_EQ(device.Play({}), 0u);
    EXPECT_TRUE(device.IsPlaying(shot, 1.2));

    device.Open(1.2);
    ASSERT_NE(card, nullptr);
    EXPECT_STREQ(device.name(), "recording");
    ASSERT_EQ(card->plays().size(), 1u);
    const PlayedSound& moved = card->plays()[0];
    EXPECT_TRUE(moved.loop && moved.muted);
    EXPECT_FLOAT_EQ(moved.volume, 0.3f);
    EXPECT_FLOAT_EQ(moved.pitch, 2.0f);
    EXPECT_DOUBLE_EQ(moved.time, 1.2);
    EXPECT_TRUE(card->paused());
    EXPECT_FLOAT_EQ(card->masterVolume(), 0.25f);

    EXPECT_TRUE(device.IsPlaying(hum, 100.0));  // on the card now
    EXPECT_TRUE(device.IsPlaying(shot, 1.49));  // still timed silently
    EXPECT_FALSE(device.IsPlaying(shot, 1.5));
    EXPECT_FALSE(device.IsPlaying(stopped, 1.2));
    EXPECT_FALSE(device.IsPlaying(ended, 1.2));

    // New voices go to the card; ids never repeat; pause and volume reach it; a second Open is nothing.
    const VoiceId next = device.Play(Request(clip, 2.0));
    EXPECT_NE(next, 0u);
    EXPECT_NE(next, hum);
    EXPECT_NE(next, shot);
    EXPECT_EQ(card->plays().size(), 2u);
    device.SetPaused(false);
    device.SetMasterVolume(1.0f);
    EXPECT_FALSE(card->paused());
    EXPECT_FLOAT_EQ(card->masterVolume(), 1.0f);
    device.Stop(hum);
    EXPECT_FALSE(device.IsPlaying(hum, 100.0));
    device.Open(3.0);
    EXPECT_EQ(card->plays().size(), 2u);
}

// No card: the late device stays the silent one, voices and all.
TEST(AudioDevice, LateDeviceWithoutACardStaysSilent) {
    LateAudioDevice device([] { return std::unique_ptr<AudioDevice>(); });
    AudioClipRef clip = Clip(0.5f);
    const VoiceId hum = device.Play(Request(clip, 0.0, 1.0f, true));
    device.Open(0.1);
    EXPECT_TRUE(device.opened());
    EXPECT_EQ(device.card(), nullptr);
    EXPECT_STREQ(device.name(), "null");
    EXPECT_TRUE(device.IsPlaying(hum, 10.0));
    const VoiceId shot = device.Play(Request(clip, 1.0));
    EXPECT_TRUE(device.IsPlaying(shot, 1.4));
    EXPECT_FALSE(device.IsPlaying(shot, 1.5));
    for (int i = 0; i < 1000; ++i) device.Play(Request(clip, 2.0 + i));
    EXPECT_TRUE(device.IsPlaying(hum, 2000.0));  // forgetting finished voices keeps the loop
}

// The test binaries run with ALSOFT_DRIVERS=null, so OpenAL opens its null back end here.
TEST(AudioDevice, OpenAlDevicePlaysWhereADeviceOpens) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The null check comes first because building a std::string from a null pointer is undefined.
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    std::unique_ptr<AudioDevice> device = OpenAlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->name(), "openal");

    AudioClipRef clip = Clip(2.0f);
    VoiceId voice = device->Play(Request(clip));
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice, 0.0));
    device->SetVoice(voice, 0.2f, 1.5f, true, false);
    device->SetPaused(true);
    EXPECT_TRUE(device->IsPlaying(voice, 0.0));
    device->SetPaused(false);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice, 0.0));

    // Every voice busy: the next request is dropped, not queued.
    std::vector<VoiceId> voices;
    // All kMaxVoices fit only if the voice stopped above gave its slot back.
    for (int i = 0; i < OpenAlAudioDevice::kMaxVoices; ++i) voices.push_back(device->Play(Request(clip)));
    EXPECT_EQ(std::count(voices.begin(), voices.end(), 0u), 0);
    EXPECT_EQ(device->Play(Request(clip)), 0u);
    device->Stop(voices[3]);
    EXPECT_NE(device->Play(Request(clip)), 0u);
}

// OpenAL reads its driver list once per process, so this runs in a fresh child process. An unknown
// driver list leaves OpenAL without any back end, as on a machine with no sound card.
TEST(AudioDeviceDeathTest, NoOpenAlDeviceMeansTheNullDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            bool silent = OpenAlAudioDevice::Open() == nullptr &&
                          std::string(AudioSystem::OpenDefaultDevice()->name()) == "null";
            std::exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "running silent");
}

// Opens the OpenAL device with only its ALSA back end and OpenAL's own log level unset, and returns
// what it wrote to stderr meanwhile (fd 2, where both libraries write). For a child process.
std::string StderrOfOpeningAlsa(bool& opened) {
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    unsetenv("ALSOFT_LOGLEVEL");
    char path[] = "/tmp/hayride-audio-stderr-XXXXXX";
    const int captured = mkstemp(path);
    const int saved = dup(2);
    std::fflush(stderr);
    dup2(captured, 2);
    opened = OpenAlAudioDevice::Open() != nullptr;
    std::fflush(stderr);
    dup2(saved, 2);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

// Without a sound card OpenAL's ALSA back end fails to open; the libraries' own error lines (ALSA's
// "ALSA lib ..." and OpenAL's "AL lib: (EE) ...") stay silent and our one warning is printed. On a
// machine with a card the device opens and nothing is printed either.
TEST(AudioDeviceDeathTest, SoundLibrariesPrintNothingOfTheirOwn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool opened = false;
            const std::string lines = StderrOfOpeningAlsa(opened);
            std::fprintf(stderr, "%s", lines.c_str());
            const bool theirs =
                lines.find("ALSA lib") != std::string::npos || lines.find("AL lib") != std::string::npos;
            std::exit(!theirs && (opened || lines.find("running silent") != std::string::npos) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioClip, Pcm16RoundTripsAndClipsFullScale) {
    std::vector<int16_t> pcm = {0, 1, -1, 32767, -32768, 12345};
    auto clip = AudioClip::FromPcm16("pcm", 8000, pcm);
    EXPECT_EQ(clip->ToPcm16(), pcm);
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / 8000.0f);

    // Out-of-range samples saturate at the 16-bit limits instead of wrapping, and NaN becomes
    // silence.
    auto loud = AudioClip::FromFloat("loud", 8000, {2.0f, -2.0f, std::nanf("")});
    EXPECT_EQ(loud->ToPcm16(), (std::vector<int16_t>{32767, -32768, 0}));
    EXPECT_THROW(AudioClip::FromFloat("bad", 0, {}), std::invalid_argument);
}

TEST(AudioClipLibrary, FindsByNameAndReplaces) {
    AudioClipLibrary library;
    auto a = AudioClip::FromFloat("a", 100, {0.1f});
    auto a2 = AudioClip::FromFloat("a", 100, {0.2f});
    library.Add(a);
    library.Add(AudioClip::FromFloat("b", 100, {}));
    // Same name as the first clip, so it takes that entry over and names() still lists "a" once.
    library.Add(a2);
    EXPECT_EQ(library.Find("a"), a2);
    EXPECT_EQ(library.Find("c"), nullptr);
    EXPECT_EQ(library.names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(library.Remove("b"));
    EXPECT_FALSE(library.Remove("b"));
}

}  // namespace
