#pragma once
// The clips scene data may name, keyed by clip name. The app (or a test) fills the process-wide
// library before it loads scenes; an AudioClipRef field in scene data is a clip name string (or
// null) resolved here when the scene is read, and an unknown name is a load error.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
public:
    // The library scene loading resolves clip names through; lives as long as the process.
    static AudioClipLibrary& Global();

    // Adds the clip under its name, replacing any clip of that name. An empty reference is ignored.
    void Add(AudioClipRef clip);
    // The clip of that name, or empty.
    AudioClipRef Find(std::string_view name) const;
    // Removes the name; sources that hold the clip keep it. True when it was present.
    bool Remove(std::string_view name);
    void Clear() { clips_.clear(); }
    size_t size() const { return clips_.size(); }
    // Every clip name, sorted.
    std::vector<std::string> names() const;

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

// An audio clip field: a clip name from the global library, or null for none.
template <>
struct FieldCodec<AudioClipRef> {
    static void Read(const nlohmann::json& j, AudioClipRef& v, FieldContext& ctx);
    static nlohmann::json Write(const AudioClipRef& v, FieldWriter&);
};

}  // namespace engine
