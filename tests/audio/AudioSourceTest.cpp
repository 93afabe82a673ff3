/*
 * Checks what an AudioSource asks of the audio device and when it counts as playing. The fixture
 * puts a recording device into the world's services, so a play on the source becomes an entry in
 * device.plays() that the tests read back. Tests move game time with world.Tick, so clip ends are
 * reached without waiting or a sound card. The last test gets its source from scene JSON, through
 * a type registry and the global clip library.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

using namespace engine;

namespace {

// With no release tail the clip lasts just the given time: 0.2 s at 1000 Hz is 200 samples.
AudioClipRef Beep(const std::string& name, float seconds) {
    synth::Tone tone;
    tone.duration = seconds;
    tone.envelope.release = 0.0f;
    return synth::ToClip(name, synth::Render(tone, 1000));
}

// A world with one scene, the recording device installed, and a source on an object "speaker".
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : recording_(std::make_shared<RecordingAudioDevice>()), device(*recording_) {
        world.services().audio = recording_;
        Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
        speaker = &scene.CreateObject("speaker");
        source = &speaker->AddComponent<AudioSource>();
    }

    // Must stay declared before device: members are initialised in declaration order, and device
    // binds to *recording_.
    std::shared_ptr<RecordingAudioDevice> recording_;
    RecordingAudioDevice& device;
    World world{StandardSystems()};
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
    AudioClipRef collect = Beep("collect", 0.2f);
    AudioClipRef place = Beep("place", 0.2f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndRecordVolumeAndGameTime) {
    source->setVolume(0.5f);
    world.Tick(0.1f);
    double firstTime = world.clock().time;
    source->PlayOneShot(collect, 0.8f);
    world.Tick(0.1f);
    source->PlayOneShot(place);
    source->PlayOneShot(collect, 2.0f);

    ASSERT_EQ(device.plays().size(), 3u);
    const PlayedSound& first = device.plays()[0];
    EXPECT_EQ(first.clip, "collect");
    // The source's volume times the one-shot's own scale: 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_TRUE(first.oneShot);
    EXPECT_EQ(first.source, "speaker");
    // Stamped with the clock at the call, so the later tick does not change it.
    EXPECT_DOUBLE_EQ(first.time, firstTime);
    EXPECT_GT(world.clock().time, firstTime);
    EXPECT_EQ(device.plays()[1].clip, "place");
    EXPECT_FLOAT_EQ(device.plays()[1].volume, 0.5f);
    EXPECT_DOUBLE_EQ(device.plays()[1].time, world.clock().time);
    EXPECT_DOUBLE_EQ(device.plays()[2].time, world.clock().time);
    // One-shots leave the source's own clip alone.
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthAtItsPitchAndStopEndsIt) {
    source->clip = collect;  // 0.2 s
    source->setPitch(2.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.Tick(0.05f);
    EXPECT_TRUE(source->isPlaying());
    world.Tick(0.06f);  // 0.11 s > 0.2 s / 2
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(true);
    source->Play();
    // Pitch is still 2, so one pass takes 0.1 s and this second of ticks covers about ten.
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeReplaysOnEveryEnableAndDisablingStops) {
    // Deferred birth holds the start back until Spawn, so clip and loop are already set when the
    // source plays by itself.
    GameObject& jingle = world.activeScene()->CreateObject("jingle", nullptr, ObjectBirth::Deferred);
    auto& s = jingle.AddComponent<AudioSource>();
    s.clip = collect;
    s.setLoop(true);
    world.activeScene()->Spawn(jingle);
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_TRUE(s.isPlaying());

    jingle.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    jingle.SetActive(true);
    EXPECT_EQ(device.plays().size(), 2u);
    EXPECT_TRUE(device.plays()[1].loop);
}

TEST_F(AudioSourceTest, InactiveSourceAndMissingClipPlayNothing) {
    source->Play();  // no clip
    source->PlayOneShot(nullptr);
    speaker->SetActive(false);
    // The clip is valid here; the inactive object alone keeps it from playing.
    source->PlayOneShot(collect);
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(AudioSourceTest, MutedSourceStillPlaysAndIsRecordedAsMuted) {
    source->setMute(true);
    source->PlayOneShot(collect);
    // Muting marks the play instead of dropping it.
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_TRUE(device.plays()[0].muted);
}

TEST_F(AudioSourceTest, ReplacingTheDeviceForgetsVoicesOfTheOldOne) {
    source->clip = collect;
    source->setLoop(true);
    source->Play();
    auto other = std::make_shared<RecordingAudioDevice>();
    world.services().audio = other;
    // The new device has a voice with the same id, which is not this source's.
    PlayRequest request;
    request.clip = collect;
    request.loop = true;
    // This looping voice would make a check by id alone answer true, so the source must also know
    // which device its voice belongs to.
    other->Play(request);
    EXPECT_FALSE(source->isPlaying());
    world.services().audio = recording_;
    // The loop was never stopped on the first device, and the source finds it again once that
    // device is back.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, SceneDataNamesClipsFromTheLibrary) {
    TypeRegistry registry;
    RegisterAudioTypes(registry);
    // The clip must be in the library before loading, since the loader resolves the name "collect"
    // to this very clip.
    AudioClipLibrary::Global().Add(collect);
    const char* good = R"({"name": "s", "objects": [{"name": "sound", "components": [
        {"type": "AudioSource", "clip": "collect", "volume": 0.25, "pitch": 1.5, "loop": true,
         "mute": false, "playOnAwake": false}]}]})";
    SceneLoadResult loaded = SceneLoader(registry).LoadText(good, "good.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    auto* s = world.AddScene(std::move(loaded).value()).roots()[0]->gameObject().GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, collect);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->loop());
    // playOnAwake is false in the data, so joining the world starts nothing despite the clip.
    EXPECT_TRUE(device.plays().empty());

    const char* bad = R"({"name": "s", "objects": [{"name": "sound", "components": [
        {"type": "AudioSource", "clip": "no-such-clip"}]}]})";
    // An unknown clip name fails the whole load and is named in the error, rather than leaving a
    // source without a clip.
    SceneLoadResult failed = SceneLoader(registry).LoadText(bad, "bad.json");
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().Lines()[0].find("unknown audio clip 'no-such-clip'"), std::string::npos)
        << failed.error().Lines()[0];
    // The registry is local while the world belongs to the fixture, so the components must go
    // before this function returns.
    world.UnloadAll();  // the loaded components name their types from this registry
    // The library is shared by the whole process; later tests should not find this clip.
    AudioClipLibrary::Global().Clear();
}

}  // namespace
