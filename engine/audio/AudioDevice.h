#pragma once
// Where sounds go: the contract every audio back end meets (OpenAL, null, recording). A device plays
// voices: one clip each, started by Play and identified by the VoiceId it returns. Sounds are not
// positioned: every voice plays at the listener. Main thread only.

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playing (or finished) voice of one device; 0 is never a voice.
using VoiceId = uint32_t;

// What to play and how.
struct PlayRequest {
    AudioClipRef clip;    // required; the device holds it while the voice plays
    float volume = 1.0f;  // linear gain, 0 silent
    float pitch = 1.0f;   // playback-rate multiplier; devices clamp it to at least kMinimumPitch
    bool loop = false;
    bool muted = false;    // plays, silently
    bool oneShot = false;  // started by PlayOneShot (for records only)
    double time = 0.0;     // game-clock seconds of the request
    std::string source;    // name of the requesting object (for records only)
};

class AudioDevice {
public:
    static constexpr float kMinimumPitch = 0.01f;

    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A short name for logs ("openal", "null", "recording").
    virtual const char* name() const = 0;
    // Starts a voice; 0 when nothing could be played (no clip, an empty clip, no free voice).
    virtual VoiceId Play(const PlayRequest& request) = 0;
    // Ends a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Whether the voice is still sounding at game time now (a paused device's voices count).
    virtual bool IsPlaying(VoiceId voice, double now) const = 0;
    // Changes a playing voice's volume, pitch, loop and mute.
    virtual void SetVoice(VoiceId voice, float volume, float pitch, bool loop, bool muted) = 0;
    // Pauses or resumes every voice (app pause).
    virtual void SetPaused(bool paused) = 0;
    // The gain applied over every voice, 1 by default.
    virtual void SetMasterVolume(float volume) = 0;

    // Unique per device made in this process, so a voice id is never taken to another device.
    uint64_t serial() const { return serial_; }

private:
    uint64_t serial_;
};

}  // namespace engine
