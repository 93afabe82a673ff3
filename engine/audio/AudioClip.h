#pragma once
// A mono sound held in memory: PCM samples at a sample rate, and the name scene data refers to it by
// (see AudioClipLibrary). Clips are immutable once made and shared: sources, the library and the
// device's playing voices each hold a reference.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A clip of float samples, nominally in [-1, 1] (beyond is clipped at playback). Throws
    // std::invalid_argument for a sample rate that is not positive.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, std::vector<float> samples);
    // A clip of signed 16-bit samples (full scale 32768).
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int sampleRate,
                                                const std::vector<int16_t>& samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  // samples per second
    int channels() const { return 1; }
    size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    // The samples as floats; valid as long as the clip.
    const std::vector<float>& samples() const { return samples_; }
    // The samples as signed 16-bit PCM, clipped to full scale (NaN reads as 0); FromPcm16 of the
    // result gives back the same samples.
    std::vector<int16_t> ToPcm16() const;
    // The largest absolute sample value.
    float peak() const;

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

// A shared, read-only reference to a clip; empty for "no clip".
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
