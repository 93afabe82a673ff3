#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioDevice::Play(const PlayRequest& request) {
    if (!request.clip || request.clip->sampleCount() == 0) return 0;
    // Sweep only now and then, so a burst of one-shots stays cheap.
    if (voices_.size() >= 64) Sweep(request.time);
    float pitch = std::max(request.pitch, kMinimumPitch);
    VoiceId id = ++nextVoice_;
    if (id == 0) id = ++nextVoice_;
    voices_[id] = {request.time, request.clip->length(), request.clip->length() / pitch, request.loop};
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

bool NullAudioDevice::IsPlaying(VoiceId voice, double now) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || now < it->second.start + it->second.length;
}

void NullAudioDevice::SetVoice(VoiceId voice, float /*volume*/, float pitch, bool loop, bool /*muted*/) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Without the current time the whole voice is re-timed at the new rate: close enough for a
    // device whose only duty is to say when a sound would have ended.
    it->second.length = it->second.clipLength / std::max(pitch, kMinimumPitch);
    it->second.loop = loop;
}

void NullAudioDevice::Sweep(double now) {
    std::erase_if(voices_, [now](const auto& entry) {
        const Voice& v = entry.second;
        return !v.loop && now >= v.start + v.length;
    });
}

}  // namespace engine
