/*
 * Binds AudioSource to its scene-data type name: volume, pitch, loop and mute go through a getter
 * and setter pair, while clip and playOnAwake are given as one member pointer each.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {
void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, &AudioSource::setVolume)
        .Field("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .Field("loop", &AudioSource::loop, &AudioSource::setLoop)
        .Field("mute", &AudioSource::mute, &AudioSource::setMute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
