#pragma once
// The synthesiser behind the sound bank: a preset is a few voices (oscillator, ADSR envelope, pitch
// sweep, vibrato, filter with a cutoff sweep, echo) that play once or on a list of notes, optionally
// repeated with a transposition per repeat. Rendering is deterministic: noise is seeded from the
// preset, so a preset always gives the same samples.
//
// Time units: with bpm > 0 a preset's start, length, note times and repeat spacing are in beats;
// without, in seconds. Envelope, sweep, vibrato and echo times are always seconds.
// A looping preset renders exactly loopLength; sound that runs past the end wraps to the start, so
// the loop has no seam.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace ng::audio {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class SweepCurve { Exponential, Linear };

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds from full level to sustain
    float sustain = 0.7f;   // level held until the note's length ends
    float release = 0.05f;  // seconds from the level at the note's end to silence
};

struct FilterDef {
    FilterType type = FilterType::None;
    float cutoff = 1000;  // Hz at the note's start
    float cutoffEnd = 0;  // Hz at the note's end (0: no sweep)
    float q = 0.707f;
};

struct EchoDef {
    float time = 0;  // seconds between repeats; 0 = no echo
    float feedback = 0.35f;
    float mix = 0.3f;  // level of the echoes against the dry sound
};

struct NoteEvent {
    float time = 0;        // preset units, from the voice's start
    float length = 0.25f;  // preset units
    float semitones = 0;   // from the voice's pitch
    float velocity = 1;
};

struct VoiceDef {
    Waveform wave = Waveform::Sine;
    float freq = 440;     // Hz of the voice (of semitone 0 for notes)
    float freqEnd = 0;    // Hz at the end of the sweep (0: no sweep), scaled like freq for notes
    float sweepTime = 0;  // seconds of the sweep (0: the whole note with its release)
    SweepCurve sweep = SweepCurve::Exponential;
    float duty = 0.5f;       // square wave: share of the period that is high
    float detuneCents = 0;   // > 0: two oscillators, this far above and below
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float gain = 0.5f;
    float start = 0;      // preset units
    float length = 0.1f;  // preset units held before the release (single note)
    Envelope env;
    FilterDef filter;
    EchoDef echo;
    std::vector<NoteEvent> notes;  // empty: one note of `length` at semitone 0
    int repeat = 1;                // the notes (or the note) play this many times
    float every = 0;               // preset units between repeats
    std::vector<float> transpose;  // semitones per repeat, cycled
};

struct SoundPreset {
    std::string name;
    float bpm = 0;
    float gain = 1;
    float pitch = 1;      // multiplies every frequency (clip variants)
    float transpose = 0;  // semitones added to every note (keyed series)
    bool loop = false;
    float loopLength = 0;  // preset units; 0 = the natural length
    uint32_t seed = 1;
    std::vector<VoiceDef> voices;
};

// Seconds of one preset unit.
inline double UnitSeconds(const SoundPreset& p) {
    return p.bpm > 0 ? 60.0 / p.bpm : 1.0;
}

// Length in seconds of the rendered clip (the loop length for loops).
double PresetSeconds(const SoundPreset& preset);

// Mono samples in [-1, 1] at the given rate; peaks above 0.99 are scaled down to it.
void RenderMono(const SoundPreset& preset, int frequency, std::vector<float>& out);
// Interleaved 16-bit samples in the given format.
void Render(const SoundPreset& preset, const AudioFormat& format, std::vector<int16_t>& out);
// Names this build of the synthesiser: clips kept on disk by an older build are rendered again.
const char* SynthBuildStamp();

const char* WaveformName(Waveform w);

// 440 Hz × 2^((note − 69) / 12).
inline float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

}  // namespace ng::audio
