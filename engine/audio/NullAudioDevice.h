#pragma once
// A device that makes no sound but keeps time: a voice counts as playing from its request's game
// time until its clip's length (divided by its pitch) has passed, or for ever when it loops. The app
// runs on it when no sound device opens, and headless runs use it.

#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice, double now) const override;
    void SetVoice(VoiceId voice, float volume, float pitch, bool loop, bool muted) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    bool paused() const { return paused_; }
    float masterVolume() const { return masterVolume_; }
    // Voices not yet known to be finished (finished ones are dropped as new ones start).
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        double start;
        double clipLength;  // seconds at pitch 1
        double length;      // seconds at the voice's pitch
        bool loop;
    };

    // Forgets voices that have ended by game time now.
    void Sweep(double now);

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 0;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
