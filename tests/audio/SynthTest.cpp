#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

// Zero crossings from below to above: about one per period of a steady tone.
int RisingCrossings(const Signal& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s.samples[i - 1] < 0.0f && s.samples[i] >= 0.0f) ++n;
    return n;
}

TEST(Synth, EveryWaveHasTheRecipesLengthAndPeak) {
    struct Case {
        Wave wave;
        float expectedPeak;
    };
    for (Case c : {Case{Wave::Sine, 0.6f}, Case{Wave::Square, 0.6f}, Case{Wave::Triangle, 0.6f},
                   Case{Wave::Saw, 0.6f}, Case{Wave::Noise, 0.6f}}) {
        Tone t(c.wave, 220.0f, 0.25f);
        t.volume = 0.6f;
        t.envelope = {0.01f, 0.0f, 1.0f, 0.05f};
        Signal s = Render(t, 8000);
        SCOPED_TRACE(static_cast<int>(c.wave));
        EXPECT_EQ(s.samples.size(), 2400u);  // (0.25 + 0.05) s at 8 kHz
        EXPECT_NEAR(s.peak(), c.expectedPeak, 0.02f);
        EXPECT_LE(s.peak(), 0.6f + 1e-6f);
        EXPECT_NEAR(s.samples.back(), 0.0f, 0.02f);  // the release ends in silence
    }
}

TEST(Synth, PitchAndSweepSetTheNumberOfCycles) {
    Signal steady = Render(Tone(Wave::Sine, 100.0f, 1.0f), 8000);
    EXPECT_NEAR(RisingCrossings(steady, 0, 8000), 100, 1);

    // An exponential sweep from 100 Hz to 400 Hz over 1 s makes (400 - 100) / ln 4 = 216 cycles.
    Tone rising(Wave::Sine, 100.0f, 1.0f);
    rising.endFrequency = 400.0f;
    Signal sweep = Render(rising, 8000);
    EXPECT_NEAR(RisingCrossings(sweep, 0, 8000), 216, 2);
    // The last 0.1 s, from 348 Hz to 400 Hz: 100 / ln 4 × (4 - 4^0.9) = 37 cycles.
    EXPECT_NEAR(RisingCrossings(sweep, 7200, 8000), 37, 1);
}

TEST(Synth, EnvelopeShapesTheLevel) {
    Tone t(Wave::Square, 50.0f, 0.4f);
    t.envelope = {0.1f, 0.1f, 0.5f, 0.2f};
    Signal s = Render(t, 1000);
    auto level = [&](int ms) { return std::fabs(s.samples[static_cast<size_t>(ms)]); };
    EXPECT_NEAR(level(50), 0.5f, 0.01f);    // half way up the attack
    EXPECT_NEAR(level(150), 0.75f, 0.01f);  // half way down the decay
    EXPECT_NEAR(level(300), 0.5f, 0.01f);   // sustain
    EXPECT_NEAR(level(500), 0.25f, 0.01f);  // half way through the release
    EXPECT_EQ(s.samples.size(), 600u);

    // Released during the attack: falls from the level reached, never jumps to the sustain.
    Tone early = t;
    early.duration = 0.05f;
    Signal e = Render(early, 1000);
    EXPECT_NEAR(std::fabs(e.samples[150]), 0.25f, 0.01f);
}

TEST(Synth, LowPassTamesNoise) {
    Tone harsh(Wave::Noise, 8000.0f, 0.5f);
    Tone soft = harsh;
    soft.lowPass = 200.0f;
    auto roughness = [](const Signal& s) {
        double sum = 0;
        for (size_t i = 1; i < s.samples.size(); ++i) sum += std::fabs(s.samples[i] - s.samples[i - 1]);
        return sum;
    };
    EXPECT_LT(roughness(Render(soft, 8000)) * 5, roughness(Render(harsh, 8000)));
    // The same seed gives the same noise.
    EXPECT_EQ(Render(harsh, 8000).samples, Render(harsh, 8000).samples);
}

TEST(Synth, SequenceMixesNotesAtTheirStarts) {
    // A coin-like ding: two bright notes a fifth apart, the second overlapping the first.
    Tone b5(Wave::Triangle, MidiFrequency(83), 0.08f);
    b5.volume = 0.5f;
    Tone e6 = b5;
    e6.frequency = MidiFrequency(88);
    e6.duration = 0.2f;
    Signal ding = Sequence({{0.0f, b5}, {0.07f, e6}}, 8000);
    EXPECT_EQ(ding.samples.size(), static_cast<size_t>(std::lround((0.07f + 0.25f) * 8000)));
    EXPECT_NEAR(MidiFrequency(69), 440.0f, 1e-3f);
    EXPECT_NEAR(MidiFrequency(81), 880.0f, 1e-2f);

    Normalize(ding, 0.9f);
    EXPECT_NEAR(ding.peak(), 0.9f, 1e-6f);
    auto clip = ToClip("ding", ding);
    EXPECT_EQ(clip->name(), "ding");
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_NEAR(clip->length(), 0.32f, 1e-3f);

    Signal other;
    other.sampleRate = 4000;
    EXPECT_THROW(MixInto(other, ding), std::invalid_argument);
}

TEST(Synth, ToClipClipsOverdrivenMixes) {
    Signal loud = Render(Tone(Wave::Square, 440.0f, 0.1f), 8000);
    MixInto(loud, loud);
    EXPECT_NEAR(loud.peak(), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ToClip("loud", loud)->peak(), 1.0f);
}

}  // namespace
