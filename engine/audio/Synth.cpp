/*
 * Turns tone recipes into float samples and the finished samples into a clip. Render makes one
 * tone by running an oscillator through a low-pass filter, then scaling by volume and envelope;
 * Sequence renders each note and adds it to one signal with MixInto. Samples may go beyond [-1, 1]
 * while they are being mixed, and are limited only in ToClip, so call Normalize before it to avoid
 * clipping. The same recipe gives the same samples, as the noise depends only on the tone's seed.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::synth {
namespace {

// The envelope's level at time t of a note held for `hold` seconds.
float EnvelopeLevel(const Envelope& e, float hold, float t) {
    // The level while the note is held. With attack 0.002, decay 0.02 and sustain 0.6, time 0.012
    // is halfway through the decay and gives 1 - 0.4 × 0.5 = 0.8. An attack or decay of 0 fails
    // its comparison, so nothing is divided by zero.
    auto held = [&](float time) {
        if (time < e.attack) return time / e.attack;
        time -= e.attack;
        if (time < e.decay) return 1.0f + (e.sustain - 1.0f) * (time / e.decay);
        return e.sustain;
    };
    if (t < hold) return held(t);
    if (e.release <= 0.0f) return 0.0f;
    // A release that starts mid-attack falls from the level reached, not from the sustain.
    float from = held(hold);
    float r = (t - hold) / e.release;
    return r >= 1.0f ? 0.0f : from * (1.0f - r);
}

// xorshift32: a tiny deterministic noise source per tone.
uint32_t NextNoise(uint32_t& state) {
    // A state of 0 would stay 0 for ever, which is why Render replaces a zero seed with 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

float MidiFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

float Signal::peak() const {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

Signal Render(const Tone& tone, int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("synth: sample rate must be positive");
    Signal out;
    out.sampleRate = sampleRate;
    const float hold = std::max(tone.duration, 0.0f);
    const float release = std::max(tone.envelope.release, 0.0f);
    // A duration of 0.15 and a release of 0.05 at 22050 Hz make 4410 samples.
    const auto count = static_cast<size_t>(std::lround((hold + release) * static_cast<float>(sampleRate)));
    out.samples.resize(count);

    const float rate = static_cast<float>(sampleRate);
    // The sweep divides by the start frequency and by the hold, so both must be above 0.
    const bool sweep = tone.endFrequency > 0.0f && tone.frequency > 0.0f && hold > 0.0f;
    const float sweepRatio = sweep ? tone.endFrequency / tone.frequency : 1.0f;
    // The share of the gap to the input that the filter closes at each sample; 1 closes it all,
    // which means no filtering.
    const float lowPassCoefficient =
        tone.lowPass > 0.0f ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * tone.lowPass / rate) : 1.0f;
    uint32_t noiseState = tone.seed != 0 ? tone.seed : 1u;
    // Maps the 32-bit state to -1..1 by dividing by 2^31 and subtracting 1.
    auto drawNoise = [&] { return static_cast<float>(NextNoise(noiseState)) / 2147483648.0f - 1.0f; };
    const bool noise = tone.wave == Wave::Noise;
    float noiseValue = noise ? drawNoise() : 0.0f;
    double phase = 0.0;  // cycles, wrapped to [0, 1); double so long notes keep their pitch
    float filtered = 0.0f;

    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate;
        // Equal times give equal ratios: a sweep from 500 to 900 Hz is near 671 Hz halfway, not
        // 700. The min keeps the end frequency through the release.
        float frequency =
            sweep ? tone.frequency * std::pow(sweepRatio, std::min(t, hold) / hold) : tone.frequency;
        auto p = static_cast<float>(phase);
        float value = 0.0f;
        switch (tone.wave) {
            case Wave::Sine:
                value = std::sin(2.0f * std::numbers::pi_v<float> * p);
                break;
            case Wave::Square:
                value = p < tone.duty ? 1.0f : -1.0f;
                break;
            case Wave::Triangle: {
                // Shifted a quarter period so it starts at 0, as the sine does.
                float q = p + 0.25f;
                // Phase 0 gives 0, phase 0.25 gives 1 and phase 0.75 gives -1.
                value = 1.0f - 4.0f * std::fabs(q - std::floor(q) - 0.5f);
                break;
            }
            case Wave::Saw:
                value = 2.0f * p - 1.0f;
                break;
            case Wave::Noise:
                value = noiseValue;
                break;
        }
        double next = phase + static_cast<double>(frequency) / rate;
        // Noise takes a new value at each turn of its phase: `frequency` sets how rough it sounds.
        if (noise && next >= 1.0) noiseValue = drawNoise();
        phase = next - std::floor(next);
        filtered += lowPassCoefficient * (value - filtered);
        out.samples[i] = filtered * tone.volume * EnvelopeLevel(tone.envelope, hold, t);
    }
    return out;
}

void MixInto(Signal& dest, const Signal& source, float atSeconds, float gain) {
    if (dest.sampleRate != source.sampleRate)
        throw std::invalid_argument("synth: mixing different sample rates");
    // A negative start counts as 0, so the offset cannot wrap round as an unsigned value.
    auto offset =
        static_cast<size_t>(std::lround(std::max(atSeconds, 0.0f) * static_cast<float>(dest.sampleRate)));
    if (dest.samples.size() < offset + source.samples.size())
        dest.samples.resize(offset + source.samples.size());
    for (size_t i = 0; i < source.samples.size(); ++i) dest.samples[offset + i] += source.samples[i] * gain;
}

Signal Sequence(const std::vector<Note>& notes, int sampleRate) {
    Signal out;
    out.sampleRate = sampleRate;
    for (const Note& n : notes) MixInto(out, Render(n.tone, sampleRate), n.start);
    return out;
}

void Normalize(Signal& signal, float peak) {
    float current = signal.peak();
    // An empty or silent signal has peak 0 and would otherwise be divided by it.
    if (current <= 0.0f) return;
    float scale = peak / current;
    for (float& s : signal.samples) s *= scale;
}

std::shared_ptr<AudioClip> ToClip(std::string name, Signal signal) {
    for (float& s : signal.samples) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::FromFloat(std::move(name), signal.sampleRate, std::move(signal.samples));
}

}  // namespace engine::synth
