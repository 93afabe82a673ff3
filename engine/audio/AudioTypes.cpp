#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// A field read into a value and handed to a setter.
template <class V>
std::function<void(AudioSource&, const nlohmann::json&, FieldContext&)> Setter(void (AudioSource::*set)(V)) {
    return [set](AudioSource& s, const nlohmann::json& j, FieldContext& ctx) {
        V value{};
        FieldCodec<V>::Read(j, value, ctx);
        (s.*set)(value);
    };
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", Setter(&AudioSource::setVolume))
        .Field("pitch", Setter(&AudioSource::setPitch))
        .Field("loop", Setter(&AudioSource::setLoop))
        .Field("mute", Setter(&AudioSource::setMute))
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
