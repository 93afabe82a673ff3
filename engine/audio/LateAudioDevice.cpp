/*
 * Routes each voice call to the silent device or to the card: voices_ maps the late device's own
 * id to the inner id and to the device that plays it. Pause and master volume go to both devices
 * and are also stored, so that Open can give them to a card made later.
 */
#include "engine/audio/LateAudioDevice.h"

namespace engine {

// onCard is set only while card_ exists, and card_ is not replaced after Open, so the dereference
// holds.
AudioDevice& LateAudioDevice::DeviceOf(const Voice& v) const {
    if (v.onCard) return *card_;
    return silent_;
}

VoiceId LateAudioDevice::Play(const PlayRequest& request) {
    // Sweep only now and then, so a burst of one-shots stays cheap.
    if (voices_.size() >= 64) Sweep(request.time);
    Voice v{card_ != nullptr, 0, {}};
    v.inner = DeviceOf(v).Play(request);
    if (v.inner == 0) return 0;
    if (!v.onCard && request.loop) v.looped = request;
    VoiceId id = ++nextVoice_;
    // After 4294967295 the counter wraps to 0, which means no voice, so that value is skipped.
    if (id == 0) id = ++nextVoice_;
    voices_[id] = std::move(v);
    return id;
}

void LateAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    DeviceOf(it->second).Stop(it->second.inner);
    voices_.erase(it);
}

bool LateAudioDevice::IsPlaying(VoiceId voice, double now) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && DeviceOf(it->second).IsPlaying(it->second.inner, now);
}

void LateAudioDevice::SetVoice(VoiceId voice, float volume, float pitch, bool loop, bool muted) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    DeviceOf(v).SetVoice(v.inner, volume, pitch, loop, muted);
    if (v.onCard) return;
    if (!loop) {
        // Forgetting the request also lets go of its clip, and Open will no longer move this
        // voice.
        v.looped = {};
        return;
    }
    if (!v.looped.clip) return;  // a one-shot turned into a loop keeps its silent course
    v.looped.volume = volume;
    v.looped.pitch = pitch;
    v.looped.muted = muted;
}

void LateAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    silent_.SetPaused(paused);
    if (card_) card_->SetPaused(paused);
}

void LateAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    silent_.SetMasterVolume(volume);
    if (card_) card_->SetMasterVolume(volume);
}

void LateAudioDevice::Open(double now) {
    if (opened_) return;
    opened_ = true;
    card_ = opener_ ? opener_() : nullptr;
    opener_ = nullptr;
    if (!card_) return;
    // Volume and pause are set before any loop starts, so none is heard at the wrong gain or
    // during a pause.
    card_->SetMasterVolume(masterVolume_);
    card_->SetPaused(paused_);
    for (auto& [id, v] : voices_) {
        if (v.onCard || !v.looped.clip || !silent_.IsPlaying(v.inner, now)) continue;
        PlayRequest request = std::move(v.looped);
        request.time = now;
        const VoiceId inner = card_->Play(request);
        if (inner == 0) continue;  // the card has no voice for it: it stays silent
        // Must run before v is overwritten, while v.inner is still the silent device's id.
        silent_.Stop(v.inner);
        v = {true, inner, {}};
    }
}

void LateAudioDevice::Sweep(double now) {
    std::erase_if(voices_, [&](const auto& entry) { return !IsPlaying(entry.first, now); });
}

}  // namespace engine
