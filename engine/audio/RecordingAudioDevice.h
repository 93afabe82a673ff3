#pragma once
// A null device that also records every play request, for tests and the simulator's transcript.

#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/Event.h"

namespace engine {

// One recorded play.
struct PlayedSound {
    std::string clip;     // the clip's name
    float volume = 1.0f;  // requested gain (the source's volume times any one-shot scale)
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
    bool oneShot = false;
    double time = 0.0;   // game-clock seconds of the request
    std::string source;  // the requesting object's name
};

class RecordingAudioDevice : public NullAudioDevice {
public:
    const char* name() const override { return "recording"; }
    VoiceId Play(const PlayRequest& request) override;

    // Every play that started a voice, in order.
    const std::vector<PlayedSound>& plays() const { return plays_; }
    void Clear() { plays_.clear(); }

    // Raised for each recorded play, after it is recorded.
    Event<const PlayedSound&> onPlay;

private:
    std::vector<PlayedSound> plays_;
};

}  // namespace engine
