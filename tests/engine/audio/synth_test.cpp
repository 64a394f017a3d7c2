/*
 * Renders small hand-made presets and measures the samples instead of comparing them with stored
 * ones. Zero crossings give the pitch and the root mean square gives the level, each over a window
 * of time chosen to lie inside one phase of the sound. A test starts from a plain steady tone and
 * changes the one property it is about, so a wrong reading points at that property.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/synth.h"

namespace {

using namespace ng::audio;

constexpr int kRate = 22050;

SoundPreset OneVoice(VoiceDef v) {
    SoundPreset p;
    p.name = "test";
    p.voices.push_back(std::move(v));
    return p;
}

VoiceDef Tone(Waveform w, float freq, float length) {
    VoiceDef v;
    v.wave = w;
    v.freq = freq;
    v.length = length;
    v.gain = 0.5f;
    // A 1 ms attack and release around a full sustain keep the level flat, so pitch and loudness
    // can be measured almost anywhere in the tone.
    v.env = Envelope{0.001f, 0.0f, 1.0f, 0.001f};
    return v;
}

// Frequency from upward zero crossings over [from, to) seconds.
double EstimateHz(const std::vector<float>& s, double from, double to) {
    auto a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    // Only whole crossings count, so the result moves in steps of 1 / (to - from): a 0.1 s window
    // resolves 10 Hz, a 0.8 s window 1.25 Hz. Short windows need wide tolerances.
    return crossings / (to - from);
}

double Rms(const std::vector<float>& s, double from, double to) {
    auto a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

TEST(Synth, EveryPitchedWaveformSoundsAtItsFrequency) {
    struct Case {
        Waveform wave;
        float freq;
    } cases[] = {
        {Waveform::Sine, 440}, {Waveform::Square, 220}, {Waveform::Saw, 330}, {Waveform::Triangle, 550}};
    for (const Case& c : cases) {
        std::vector<float> s;
        RenderMono(OneVoice(Tone(c.wave, c.freq, 1.0f)), kRate, s);
        EXPECT_NEAR(EstimateHz(s, 0.1, 0.9), c.freq, c.freq * 0.02) << WaveformName(c.wave);
        EXPECT_GT(Rms(s, 0.1, 0.9), 0.1) << WaveformName(c.wave);
    }
}

TEST(Synth, PitchSweepsVariantsAndKeysMoveThePitch) {
    VoiceDef sweep = Tone(Waveform::Sine, 200, 1.0f);
    // The pitch follows 200 * 4^t, which is about 214 Hz at 0.05 s, 400 at 0.5 s and 746 at 0.95
    // s, the centres of the three windows. A linear sweep would be at 500 Hz halfway and fail.
    sweep.freqEnd = 800;
    std::vector<float> s;
    RenderMono(OneVoice(sweep), kRate, s);
    // Exponential: the midpoint is the geometric mean, 400 Hz.
    EXPECT_NEAR(EstimateHz(s, 0.0, 0.1), 215, 20);
    EXPECT_NEAR(EstimateHz(s, 0.45, 0.55), 400, 25);
    EXPECT_NEAR(EstimateHz(s, 0.9, 1.0), 760, 40);

    SoundPreset up = OneVoice(Tone(Waveform::Sine, 300, 1.0f));
    up.pitch = 2;  // a clip variant an octave up
    RenderMono(up, kRate, s);
    EXPECT_NEAR(EstimateHz(s, 0.1, 0.9), 600, 12);

    // Back to 1 first, or the two octaves would add up to 1200 Hz.
    up.pitch = 1;
    up.transpose = 12;  // a keyed series entry an octave up
    RenderMono(up, kRate, s);
    EXPECT_NEAR(EstimateHz(s, 0.1, 0.9), 600, 12);
}

TEST(Synth, EnvelopeShapesTheLevelAndEndsInSilence) {
    VoiceDef v = Tone(Waveform::Sine, 440, 0.5f);
    v.env = Envelope{0.1f, 0.1f, 0.25f, 0.2f};
    SoundPreset p = OneVoice(v);
    EXPECT_NEAR(PresetSeconds(p), 0.7, 1e-6);  // length + release
    std::vector<float> s;
    RenderMono(p, kRate, s);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.7 * kRate + 0.5));
    // A sine's root mean square is its amplitude over the square root of 2, here about 0.354; the
    // levels below are fractions of it.
    const double full = 0.5 / std::sqrt(2.0);
    EXPECT_LT(Rms(s, 0.0, 0.02), full * 0.3);                  // attack starts quiet
    EXPECT_NEAR(Rms(s, 0.09, 0.11), full, full * 0.15);        // peak at the end of the attack
    // Attack and decay are over at 0.2 s and the release begins at 0.5 s, so this window sees the
    // sustain alone, about 0.088.
    EXPECT_NEAR(Rms(s, 0.3, 0.45), full * 0.25, full * 0.05);  // sustain
    EXPECT_LT(Rms(s, 0.68, 0.7), full * 0.02);                 // released
    EXPECT_EQ(s.back(), 0.0f);
}

TEST(Synth, NotesRepeatsAndBeatsSetTheTimeline) {
    VoiceDef v = Tone(Waveform::Square, 440, 0);
    v.env.release = 0.1f;
    v.notes = {{0, 0.5f, 0, 1}, {1, 0.5f, 7, 1}};
    v.repeat = 3;
    v.every = 2;
    v.transpose = {0, 12};
    SoundPreset p = OneVoice(v);
    p.bpm = 120;  // half a second a beat
    // Last note: repeat 2 at beat 4 + 1 = beat 5 (2.5 s), 0.25 s long, then the release.
    EXPECT_NEAR(PresetSeconds(p), 2.5 + 0.25 + 0.1, 1e-6);
    std::vector<float> s;
    RenderMono(p, kRate, s);
    EXPECT_GT(Rms(s, 0.02, 0.2), 0.1);
    // Note 0 ends at 0.25 s and its release at 0.35 s, while note 1 starts on beat 1, at 0.5 s.
    EXPECT_LT(Rms(s, 0.37, 0.48), 0.001);             // the gap between the notes
    EXPECT_NEAR(EstimateHz(s, 0.02, 0.23), 440, 30);  // repeat 0, note 0
    EXPECT_NEAR(EstimateHz(s, 1.02, 1.23), 880, 45);  // repeat 1 is transposed an octave
}

TEST(Synth, LoopsHaveTheirExactLengthAndWrapTheirTails) {
    VoiceDef v = Tone(Waveform::Sine, 440, 0.3f);
    // The note runs from 0.9 s to about 1.2 s, past the end of the 1 s loop, so its last 0.2 s has
    // to be mixed in at the beginning.
    v.start = 0.9f;
    SoundPreset p = OneVoice(v);
    p.loop = true;
    p.loopLength = 1.0f;
    EXPECT_DOUBLE_EQ(PresetSeconds(p), 1.0);
    std::vector<float> s;
    RenderMono(p, kRate, s);
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate));
    EXPECT_GT(Rms(s, 0.0, 0.15), 0.2);   // the note's end sounds at the loop's start
    EXPECT_LT(Rms(s, 0.3, 0.85), 1e-6);  // and nothing in between
}

TEST(Synth, FilterAndEchoChangeTheSound) {
    VoiceDef noise = Tone(Waveform::Noise, 440, 0.5f);
    std::vector<float> raw, low;
    RenderMono(OneVoice(noise), kRate, raw);
    noise.filter = FilterDef{FilterType::LowPass, 300, 0, 0.707f};
    RenderMono(OneVoice(noise), kRate, low);
    // Adds up the steps between neighbouring samples. High frequencies make large steps, so
    // removing what lies above 300 Hz must shrink the sum.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i) d += std::abs(s[i] - s[i - 1]);
        return d;
    };
    EXPECT_LT(roughness(low), roughness(raw) * 0.2);

    VoiceDef blip = Tone(Waveform::Sine, 880, 0.05f);
    blip.echo = EchoDef{0.2f, 0.5f, 0.5f};
    SoundPreset p = OneVoice(blip);
    EXPECT_GT(PresetSeconds(p), 0.6);  // room for the echoes
    std::vector<float> s;
    RenderMono(p, kRate, s);
    EXPECT_GT(Rms(s, 0.2, 0.25), 0.05);   // first echo
    EXPECT_LT(Rms(s, 0.1, 0.18), 0.001);  // silence before it
}

TEST(Synth, RenderingIsDeterministicLimitedAndInTheDeviceFormat) {
    SoundPreset p = OneVoice(Tone(Waveform::Noise, 440, 0.2f));
    p.voices.push_back(Tone(Waveform::Saw, 110, 0.2f));
    p.gain = 4;  // far too loud: the limiter keeps it below full scale
    std::vector<float> a, b;
    RenderMono(p, kRate, a);
    RenderMono(p, kRate, b);
    EXPECT_EQ(a, b);
    float peak = 0;
    for (float x : a) peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, 0.99f + 1e-6f);
    p.seed = 2;
    RenderMono(p, kRate, b);
    EXPECT_NE(a, b);

    std::vector<int16_t> stereo;
    // The seed is still 2, as in the last mono render, so b is what both channels are compared
    // with. Samples are interleaved, which puts frame 100 at index 200.
    Render(p, AudioFormat{kRate, 2}, stereo);
    ASSERT_EQ(stereo.size(), b.size() * 2);
    for (size_t i = 0; i < stereo.size(); i += 2) ASSERT_EQ(stereo[i], stereo[i + 1]);
    EXPECT_EQ(stereo[200], static_cast<int16_t>(std::lround(b[100] * 32767.0f)));
}

}  // namespace
