/*
 * Plays a source's clip and its one-shots as voices on the world's audio device, and keeps those
 * voices in step with the source's settings. main_ holds the clip's voice and oneShots_ the
 * others, each stored with its device's serial. Live compares that serial with the current
 * device's, so after the world gets another device an old id is not used on it. A setter stores
 * its value and calls PushSettings, which reaches the voices already playing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    PushSettings();
}
void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    PushSettings();
}
void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    PushSettings();
}
void AudioSource::setMute(bool mute) {
    mute_ = mute;
    PushSettings();
}

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    AudioDevice* device = world().services().audio.get();
    if (!device) return;
    if (Live(main_)) device->Stop(main_.id);
    PlayRequest request = Request(clip, volume_);
    request.loop = loop_;
    // A refused request stores id 0, which Live reports as no voice.
    main_ = {device->serial(), device->Play(request), 1.0f};
}

void AudioSource::Stop() {
    AudioDevice* device = world().services().audio.get();
    if (device && Live(main_)) device->Stop(main_.id);
    main_ = {};
    for (const Voice& v : oneShots_)
        if (device && Live(v)) device->Stop(v.id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    AudioDevice* found = world().services().audio.get();
    if (!found) return;
    AudioDevice& device = *found;
    double now = world().clock().time;
    // Forget finished one-shots so the list stays as long as what is still sounding.
    std::erase_if(oneShots_, [&](const Voice& v) { return !Live(v) || !device.IsPlaying(v.id, now); });
    PlayRequest request = Request(oneShot, volume_ * volumeScale);
    request.oneShot = true;
    VoiceId id = device.Play(request);
    // The scale is kept so that a later volume change can be combined with it: started at volume
    // 0.5 and scale 0.5 the one-shot plays at 0.25, and setVolume(1) brings it to 0.5.
    if (id != 0) oneShots_.push_back({device.serial(), id, volumeScale});
}

bool AudioSource::isPlaying() const {
    // Live comes first because it also proves that the device exists before it is dereferenced.
    return Live(main_) && world().services().audio->IsPlaying(main_.id, world().clock().time);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + what + " on '" + gameObject().name() +
                 "': the source is not active and enabled");
    return false;
}

PlayRequest AudioSource::Request(const AudioClipRef& c, float volume) const {
    PlayRequest r;
    r.clip = c;
    r.volume = volume;
    r.pitch = pitch_;
    r.muted = mute_;
    r.time = world().clock().time;
    r.source = gameObject().name();
    return r;
}

bool AudioSource::Live(const Voice& v) const {
    const AudioDevice* device = world().services().audio.get();
    return v.id != 0 && device && v.device == device->serial();
}

void AudioSource::PushSettings() {
    if (main_.id == 0 && oneShots_.empty()) return;  // no voices (and perhaps no world yet: a load)
    AudioDevice* device = world().services().audio.get();
    if (!device) return;
    if (Live(main_)) device->SetVoice(main_.id, volume_, pitch_, loop_, mute_);
    // One-shots stay unlooped whatever loop_ says, or they would not end by themselves.
    for (const Voice& v : oneShots_)
        if (Live(v)) device->SetVoice(v.id, volume_ * v.scale, pitch_, false, mute_);
}

}  // namespace engine
