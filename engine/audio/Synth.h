#pragma once
// Sounds built in code from small recipes, so the game ships no sound files: oscillators (sine,
// square, triangle, saw, noise) with a pitch sweep, an ADSR envelope and an optional low-pass,
// mixed together or laid out as a sequence of notes, then turned into a clip.
//
//   synth::Tone pop(synth::Wave::Sine, 500.0f, 0.06f);
//   pop.endFrequency = 900.0f;
//   pop.envelope = {0.002f, 0.02f, 0.6f, 0.05f};
//   AudioClipLibrary::Global().Add(synth::ToClip("pop", synth::Render(pop)));
//
// Sections: recipes · signals · rendering and mixing · clips

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

// ---- recipes ----

// Samples per second of rendered sounds unless a call says otherwise: ample for short effects.
inline constexpr int kDefaultSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain the level (0..1) held from the end of the decay until
// the note is released.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// One note. Its sound lasts duration + envelope.release seconds.
struct Tone {
    Tone() = default;
    Tone(Wave w, float hz, float seconds) : wave(w), frequency(hz), duration(seconds) {}

    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz at the start; for Noise, how often the value changes
    float endFrequency = 0.0f;  // Hz reached at the end of the hold (exponential sweep); 0: no sweep
    float duration = 0.1f;      // seconds the note is held, before its release
    float volume = 1.0f;        // gain at full envelope
    float duty = 0.5f;          // Square: the fraction of each period spent high
    float lowPass = 0.0f;       // cut-off in Hz of a one-pole low-pass filter; 0: none
    uint32_t seed = 1;          // Noise: the sequence's seed (the shared game generator is not used)
    Envelope envelope;
};

// A tone starting at a time within a sequence.
struct Note {
    float start = 0.0f;  // seconds from the start of the sequence
    Tone tone;
};

// The frequency in Hz of a MIDI note number (69 is A4 = 440 Hz, 60 is middle C).
float MidiFrequency(int midiNote);

// ---- signals ----

// Mono float samples being built, nominally in [-1, 1].
struct Signal {
    int sampleRate = kDefaultSampleRate;
    std::vector<float> samples;

    // Seconds.
    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
    // The largest absolute sample value.
    float peak() const;
};

// ---- rendering and mixing ----

// Renders one tone: round((duration + release) × sampleRate) samples.
Signal Render(const Tone& tone, int sampleRate = kDefaultSampleRate);
// Adds source × gain into dest from atSeconds on, growing dest as needed. Throws
// std::invalid_argument when the sample rates differ.
void MixInto(Signal& dest, const Signal& source, float atSeconds = 0.0f, float gain = 1.0f);
// Renders and mixes every note at its start; as long as the note that ends last.
Signal Sequence(const std::vector<Note>& notes, int sampleRate = kDefaultSampleRate);
// Scales the signal so its peak is `peak`; silence stays silent.
void Normalize(Signal& signal, float peak = 1.0f);

// ---- clips ----

// A clip of the signal, its samples clipped to [-1, 1].
std::shared_ptr<AudioClip> ToClip(std::string name, Signal signal);

}  // namespace engine::synth
