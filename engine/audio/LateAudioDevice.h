#pragma once
// A device whose sound card is opened late, when Open is called: a browser lets audio start only
// after the player's first touch, click or key, and making its audio context before then is a long,
// silent wait at start-up. Until Open, voices play on a NullAudioDevice, which keeps their time as
// the card would; once it opens, the looping voices still playing move to it with their current
// volume, pitch and mute (a loop is the sound that would otherwise stay missing), while one-shots
// finish silently on their own time. The pause and the master volume set before carry over. Voice
// ids are the late device's own, so a voice keeps its id across the move.

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {

class LateAudioDevice : public AudioDevice {
public:
    // Makes the card's device; nullptr when there is none (the game then stays silent).
    using Opener = std::function<std::unique_ptr<AudioDevice>()>;

    explicit LateAudioDevice(Opener opener) : opener_(std::move(opener)) {}

    // The card's device's name once it opened, "null" until then or when none opened.
    const char* name() const override { return card_ ? card_->name() : silent_.name(); }
    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice, double now) const override;
    void SetVoice(VoiceId voice, float volume, float pitch, bool loop, bool muted) override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // Opens the card (once; later calls do nothing) at game time now.
    void Open(double now);
    bool opened() const { return opened_; }
    // The card's device, once it opened.
    AudioDevice* card() const { return card_.get(); }

private:
    struct Voice {
        bool onCard;         // played by the card, else by the silent device
        VoiceId inner;       // its id there
        PlayRequest looped;  // a silent loop's request as now set, to start it on the card
    };

    AudioDevice& DeviceOf(const Voice& v) const;
    // Forgets voices that have ended by game time now.
    void Sweep(double now);

    Opener opener_;
    mutable NullAudioDevice silent_;
    std::unique_ptr<AudioDevice> card_;
    bool opened_ = false, paused_ = false;
    float masterVolume_ = 1.0f;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 0;
};

}  // namespace engine
