/*
 * Builds immutable mono clips from float or 16-bit samples and converts them back. Both factories
 * end in the private constructor, so the sample rate check covers every clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
    // length() divides by the rate, so zero must not get through. The message reads name_ because
    // the parameter has already been moved from.
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate,
                                                std::vector<float> samples) {
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return FromFloat(std::move(name), sampleRate, std::move(f));
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        float s = samples_[i];
        // NaN fails both range comparisons below and would reach the integer cast, where its
        // result is undefined.
        if (std::isnan(s)) s = 0.0f;
        float scaled = std::round(s * 32768.0f);
        // Full scale is lopsided: 1.0 scales to 32768, one more than int16_t holds, and becomes
        // 32767, while -1.0 gives -32768 and fits.
        if (scaled > 32767.0f) scaled = 32767.0f;
        if (scaled < -32768.0f) scaled = -32768.0f;
        out[i] = static_cast<int16_t>(scaled);
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    // std::max keeps p when the comparison with NaN is false, so NaN samples are passed over; an
    // empty clip peaks at 0.
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace engine
