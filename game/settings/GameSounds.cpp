#include "game/settings/GameSounds.h"

#include <vector>

#include "engine/audio/Synth.h"

namespace hayride {
namespace {

using engine::synth::Envelope;
using engine::synth::MidiFrequency;
using engine::synth::Note;
using engine::synth::Tone;
using engine::synth::Wave;

// A tone with a second layered over it, normalised to peak, as a named clip.
engine::AudioClipRef Layered(const char* name, const Tone& base, const Tone& layer, float peak) {
    engine::synth::Signal s = engine::synth::Render(base);
    engine::synth::MixInto(s, engine::synth::Render(layer));
    engine::synth::Normalize(s, peak);
    return engine::synth::ToClip(name, std::move(s));
}

engine::AudioClipRef Collect() {
    // A quick upward chirp with a click of noise at its front: reads as a cut, not a note, so a
    // stream of them at the cool-down's pace does not turn into a melody.
    Tone chirp(Wave::Triangle, 700.0f, 0.045f);
    chirp.endFrequency = 1500.0f;
    chirp.volume = 0.7f;
    chirp.envelope = Envelope{0.002f, 0.02f, 0.5f, 0.04f};
    Tone click(Wave::Noise, 6000.0f, 0.012f);
    click.volume = 0.35f;
    click.lowPass = 5000.0f;
    click.envelope = Envelope{0.001f, 0.008f, 0.2f, 0.01f};
    return Layered(kCollectClipName, chirp, click, 0.6f);
}

engine::AudioClipRef Place() {
    Tone body(Wave::Sine, 180.0f, 0.07f);
    body.endFrequency = 90.0f;
    body.envelope = Envelope{0.002f, 0.05f, 0.4f, 0.06f};
    Tone rustle(Wave::Noise, 3000.0f, 0.05f);
    rustle.volume = 0.4f;
    rustle.lowPass = 1200.0f;
    rustle.envelope = Envelope{0.002f, 0.03f, 0.3f, 0.04f};
    return Layered(kPlaceClipName, body, rustle, 0.7f);
}

Tone Bell(int midiNote, float seconds, float volume) {
    Tone t(Wave::Triangle, MidiFrequency(midiNote), seconds);
    t.volume = volume;
    t.envelope = Envelope{0.004f, 0.08f, 0.45f, 0.18f};
    return t;
}

// Notes played at their start times, normalised to peak, as a named clip.
engine::AudioClipRef Sequenced(const char* name, const std::vector<Note>& notes, float peak) {
    engine::synth::Signal s = engine::synth::Sequence(notes);
    engine::synth::Normalize(s, peak);
    return engine::synth::ToClip(name, std::move(s));
}

engine::AudioClipRef Use() {
    std::vector<Note> notes{{0.0f, Bell(84, 0.06f, 0.8f)}, {0.07f, Bell(91, 0.1f, 0.8f)}};  // C6, G6
    return Sequenced(kUseClipName, notes, 0.6f);
}

engine::AudioClipRef Complete() {
    // C major arpeggio up to the octave, the last note held, with a soft sine an octave below it.
    std::vector<Note> notes{{0.0f, Bell(72, 0.09f, 0.7f)},   // C5
                            {0.11f, Bell(76, 0.09f, 0.7f)},  // E5
                            {0.22f, Bell(79, 0.09f, 0.7f)},  // G5
                            {0.33f, Bell(84, 0.4f, 0.9f)}};  // C6
    Tone under(Wave::Sine, MidiFrequency(72), 0.4f);
    under.volume = 0.4f;
    under.envelope = Envelope{0.01f, 0.1f, 0.6f, 0.25f};
    notes.push_back({0.33f, under});
    return Sequenced(kCompleteClipName, notes, 0.7f);
}

engine::AudioClipRef Sell() {
    // Two quick high bells a fourth apart over a metallic tick: a coin dropped on a pile. Short, so a
    // sale every quarter second stays a patter rather than a tune.
    std::vector<Note> notes{{0.0f, Bell(88, 0.05f, 0.7f)}, {0.045f, Bell(93, 0.09f, 0.8f)}};  // E6, A6
    Tone tick(Wave::Noise, 9000.0f, 0.015f);
    tick.volume = 0.3f;
    tick.lowPass = 8000.0f;
    tick.envelope = Envelope{0.001f, 0.01f, 0.2f, 0.01f};
    notes.push_back({0.0f, tick});
    return Sequenced(kSellClipName, notes, 0.55f);
}

engine::AudioClipRef Refuse() {
    // Two low square pulses falling a semitone: heard as "no" under the bright sale and cut sounds,
    // and short enough to answer a quick second press.
    Tone first(Wave::Square, 150.0f, 0.07f);
    first.volume = 0.6f;
    first.lowPass = 900.0f;
    first.envelope = Envelope{0.003f, 0.03f, 0.6f, 0.03f};
    Tone second = first;
    second.frequency = 141.0f;
    std::vector<Note> notes{{0.0f, first}, {0.09f, second}};
    return Sequenced(kRefuseClipName, notes, 0.6f);
}

}  // namespace

void RegisterGameSounds(engine::AudioClipLibrary& library) {
    library.Add(Collect());
    library.Add(Place());
    library.Add(Use());
    library.Add(Complete());
    library.Add(Sell());
    library.Add(Refuse());
}

}  // namespace hayride
