/*
 * Keeps shared clips by name and translates between clip references and the names written in scene
 * data. Reading a field looks its name up in the global library, so clips must be added before the
 * scene is read. Writing needs only the clip itself, which carries its name.
 */
#include "engine/audio/AudioClipLibrary.h"

namespace engine {

AudioClipLibrary& AudioClipLibrary::Global() {
    static AudioClipLibrary library;
    return library;
}

void AudioClipLibrary::Add(AudioClipRef clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

AudioClipRef AudioClipLibrary::Find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Remove(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    clips_.erase(it);
    return true;
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

void FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& v, FieldContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) detail::FailType(ctx, "an audio clip name or null", j);
    const std::string& name = j.get_ref<const std::string&>();
    // The field is overwritten before the check, so an unknown name leaves it empty when the
    // failure is reported.
    v = AudioClipLibrary::Global().Find(name);
    if (!v) ctx.Fail("unknown audio clip '" + name + "'");
}

nlohmann::json FieldCodec<AudioClipRef>::Write(const AudioClipRef& v, FieldWriter&) {
    // A default-constructed json value is null, which Read turns back into an empty reference.
    return v ? nlohmann::json(v->name()) : nlohmann::json();
}

}  // namespace engine
