#pragma once
// The sound card through OpenAL (1.1 core API only, so the web build's OpenAL serves too). Clips are
// uploaded once as 16-bit mono buffers and kept while any reference to the clip lives; voices come
// from a fixed pool of sources, and a request finding every source busy is dropped.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlAudioDevice {
public:
    // Most voices sounding at once.
    static constexpr int kMaxVoices = 32;

    // Opens the default output device; nullptr (with a logged warning) when there is none or it cannot
    // make a context, so the caller runs silent on a NullAudioDevice. Always nullptr in a build without
    // OpenAL. The sound libraries' own error lines (OpenAL's, ALSA's) are silenced first, so that one
    // warning is all a machine without a sound card prints; ALSOFT_LOGLEVEL set by the user still
    // turns OpenAL's on.
    static std::unique_ptr<AudioDevice> Open();
};

}  // namespace engine
