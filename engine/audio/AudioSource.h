#pragma once
// A component that plays clips through its world's audio device: its own clip (Play, Stop, loop) and
// any number of overlapping one-shots. Sounds are not positioned. Disabling or deactivating the
// source stops its sounds; enabling it plays its clip when playOnAwake is set.

#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ENGINE_COMPONENT_TYPE(AudioSource, Component);
    // The clip Play() plays (shared; scene data names it from the clip library).
    AudioClipRef clip;
    // Play the clip whenever the source becomes active and enabled.
    bool playOnAwake = true;

    // Gain 0..1 of the clip and, times their scale, of one-shots; changes reach a playing clip at once.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Playback-rate multiplier (1 = as recorded).
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // A muted source still plays, silently.
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Starts the clip from its beginning, ending the clip's previous play (one-shots go on). Nothing
    // without a clip; a warning when the source is not active and enabled.
    void Play();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Plays clip once over whatever is playing, at volume() × volumeScale; does not change `clip`.
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);
    // Whether the clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        uint64_t device = 0;  // serial of the device it plays on
        VoiceId id = 0;
        float scale = 1.0f;  // a one-shot's volume scale
    };

    bool CanPlay(const char* what) const;
    PlayRequest Request(const AudioClipRef& clip, float volume) const;
    bool Live(const Voice& v) const;
    void PushSettings();

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
