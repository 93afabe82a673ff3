#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

VoiceId RecordingAudioDevice::Play(const PlayRequest& request) {
    VoiceId voice = NullAudioDevice::Play(request);
    if (voice == 0) return 0;
    plays_.push_back({request.clip->name(), request.volume, request.pitch, request.loop, request.muted,
                      request.oneShot, request.time, request.source});
    // A copy: a subscriber may play again and grow the list.
    PlayedSound played = plays_.back();
    onPlay.Raise(played);
    return voice;
}

}  // namespace engine
