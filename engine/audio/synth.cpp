/*
 * Turns a sound preset into samples in memory. Render asks RenderMono for floats, which sizes the
 * buffer from PresetSeconds, lets Expand turn a voice's repeats and notes into absolute times, and
 * adds the notes in one after another through RenderNote. A voice with an echo goes through a
 * buffer of its own first, so the echo does not pick up the other voices. Gain, peak scaling and
 * the closing fade come after the mix, in that order. No state outlives a call: the noise seed is
 * derived from the preset's seed and the voice and note index.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ng::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxSeconds = 120;   // a broken preset never asks for more memory than this
constexpr double kEchoFloor = 0.003;  // echoes quieter than this are not worth a longer clip
// With feedback near 1 the repeats take very long to fade: 0.99 needs some 580 of them, over two
// minutes at 0.25 s apart.
constexpr double kMaxEchoTail = 5;

struct NoteInstance {
    double start = 0;  // seconds from the clip's start
    double hold = 0;   // seconds before the release
    float semitones = 0;
    float velocity = 1;
};

// Flattens repeats and notes into one list in seconds. At 120 bpm a unit is 0.5 s, so start 1 and
// every 2 put the second repeat at (1 + 1 · 2) · 0.5 = 1.5 s.
std::vector<NoteInstance> Expand(const SoundPreset& p, const VoiceDef& v) {
    const double unit = UnitSeconds(p);
    std::vector<NoteInstance> out;
    int repeat = std::max(1, v.repeat);
    for (int r = 0; r < repeat; ++r) {
        double offset = v.start + static_cast<double>(r) * v.every;
        // Cycles when there are more repeats than entries: {0, 12} over three repeats gives 0, 12,
        // 0.
        float tr = v.transpose.empty() ? 0.0f : v.transpose[static_cast<size_t>(r) % v.transpose.size()];
        if (v.notes.empty()) {
            out.push_back({offset * unit, v.length * unit, tr, 1});
            continue;
        }
        for (const NoteEvent& n : v.notes)
            out.push_back({(offset + n.time) * unit, n.length * unit, n.semitones + tr, n.velocity});
    }
    return out;
}

double EchoTail(const EchoDef& e) {
    if (e.time <= 0 || e.mix <= 0) return 0;
    double repeats = 1;
    // Solves feedback^n = kEchoFloor for n and rounds up: 0.35 gives 5.53, hence 6 repeats, or 1.5
    // s at 0.25 s apart. Feedback outside (0, 1) counts as a single repeat.
    if (e.feedback > 0 && e.feedback < 1) repeats = std::ceil(std::log(kEchoFloor) / std::log(e.feedback));
    return std::min(kMaxEchoTail, e.time * repeats);
}

double NaturalSeconds(const SoundPreset& p) {
    double end = 0;
    for (const VoiceDef& v : p.voices) {
        double voiceEnd = 0;
        for (const NoteInstance& n : Expand(p, v))
            voiceEnd = std::max(voiceEnd, n.start + std::max(0.0, n.hold) + std::max(0.0f, v.env.release));
        end = std::max(end, voiceEnd + EchoTail(v.echo));
    }
    return end;
}

// sin(2π·phase) for phase in [0, 1): an odd polynomial after folding into [−π/2, π/2]; error about
// 4e-6, far below 16-bit resolution, and several times cheaper than std::sin.
double SinTurns(double phase) {
    constexpr double kPi = 3.141592653589793, kHalfPi = kPi / 2;
    // Also brings phases outside [0, 1) into range, which the vibrato relies on since it passes
    // rate · t unwrapped. Phase 0.4 gives 0.8π, which folds to 0.2π with the same sine.
    double y = kTwoPi * (phase - std::floor(phase + 0.5));  // [−π, π)
    if (y > kHalfPi)
        y = kPi - y;
    else if (y < -kHalfPi)
        y = -kPi - y;
    const double y2 = y * y;
    return y * (1 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880)))));
}

// Band-limited steps for the saw and square edges.
double PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase step per sample. The result is zero except
    // within one step of the edge, where it climbs from 0 to 1 before it and from −1 to 0 after
    // it, so a jump of 2 is spread over two samples.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

template <Waveform W>
double Oscillator(double phase, double dt, double duty, uint32_t& rng) {
    if constexpr (W == Waveform::Sine) {
        return SinTurns(phase);
    } else if constexpr (W == Waveform::Square) {
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects it:
        // with duty 0.25, phase 0.25 becomes 1 and wraps to 0.
        double fall = phase + 1 - duty;
        if (fall >= 1) fall -= 1;
        return v - PolyBlep(fall, dt);
    } else if constexpr (W == Waveform::Saw) {
        return 2 * phase - 1 - PolyBlep(phase, dt);
    } else if constexpr (W == Waveform::Triangle) {
        return 4 * std::abs(phase - 0.5) - 1;
    } else {
        // Xorshift: a state of 0 would stay 0 forever, which is why Mix never returns it. The
        // division maps the 32-bit range onto [−1, 1].
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return static_cast<double>(rng) / 2147483647.5 - 1.0;
    }
}

// The envelope's level at t seconds while the note is held (attack, decay, sustain).
double HeldLevel(const Envelope& e, double t) {
    if (e.attack > 0 && t < e.attack) return t / e.attack;
    t -= std::max(0.0f, e.attack);
    if (e.decay > 0 && t < e.decay) return 1.0 - (1.0 - e.sustain) * (t / e.decay);
    return e.sustain;
}

// Second-order filter. The coefficients describe the response, and x1 to y2 hold the last two
// inputs and outputs. Set leaves that history alone, so the cutoff can move in mid-note without
// restarting the filter; the defaults pass the input through unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(FilterType type, double cutoff, double q, double rate) {
        // The upper bound stays below half the sample rate. std::clamp needs its low bound at or
        // under its high one, so rate has to be 45 Hz or more.
        cutoff = std::clamp(cutoff, 20.0, rate * 0.45);
        q = std::max(0.1, q);
        double w0 = kTwoPi * cutoff / rate;
        double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            case FilterType::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
            case FilterType::None:
                // Becomes 1 after the division by a0 below, so the input passes unchanged.
                b0 = a0;
                b1 = 0;
                b2 = 0;
                break;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        if (type == FilterType::None) a1 = a2 = 0;
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    double Process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    return h ? h : 0x12345678u;
}

// Adds one note of a voice into buf (wrapping at its end when looping). One instance per waveform
// keeps the choice out of the per-sample loop.
template <Waveform W>
void RenderNote(const SoundPreset& p, const VoiceDef& v, const NoteInstance& n, int rate, uint32_t seed,
                std::vector<float>& buf) {
    const size_t size = buf.size();
    if (size == 0) return;
    const double hold = std::max(0.0, n.hold);
    const double total = hold + std::max(0.0f, v.env.release);
    const auto count = static_cast<size_t>(std::min(total, kMaxSeconds) * rate);
    const double factor = p.pitch * std::pow(2.0, (n.semitones + p.transpose) / 12.0);
    const double f0 = v.freq * factor;
    const double f1 = v.freqEnd > 0 ? v.freqEnd * factor : f0;
    const double sweepT = v.sweepTime > 0 ? v.sweepTime : std::max(total, 1e-6);
    const auto sweepSamples = static_cast<size_t>(std::max(1.0, sweepT * rate));
    // A constant ratio needs both ends above zero; otherwise the sweep goes in equal steps.
    const bool exponential = v.sweep == SweepCurve::Exponential && f0 > 0 && f1 > 0;
    // The sweep advances by a constant ratio (or step) per sample: no pow in the loop.
    const double sweepRatio = exponential ? std::pow(f1 / f0, 1.0 / static_cast<double>(sweepSamples)) : 1.0;
    const double sweepStep = exponential ? 0.0 : (f1 - f0) / static_cast<double>(sweepSamples);
    double fSweep = f0;
    const bool vibrato = v.vibratoDepth != 0 && v.vibratoRate > 0;
    const double vibratoOctaves = v.vibratoDepth / 12.0;
    double vibratoFactor = 1;
    const bool filtered = v.filter.type != FilterType::None;
    const double c0 = v.filter.cutoff;
    const double c1 = v.filter.cutoffEnd > 0 ? v.filter.cutoffEnd : c0;
    const double detune = v.detuneCents > 0 ? std::pow(2.0, v.detuneCents / 1200.0) : 1.0;
    // Noise has no pitch to detune, so it stays a single oscillator. Twins get half the level
    // because their outputs are summed.
    const bool twin = v.detuneCents > 0 && v.wave != Waveform::Noise;
    const double level = v.gain * n.velocity * (twin ? 0.5 : 1.0);
    const double duty = std::clamp(static_cast<double>(v.duty), 0.01, 0.99);

    Biquad filter;
    if (filtered) filter.Set(v.filter.type, c0, v.filter.q, rate);
    uint32_t rng = seed;
    double phaseA = 0, phaseB = 0.37;  // the twin starts apart so the two do not cancel at first
    // Where the note starts in buf; a loop wraps it, a one-shot skips what falls outside.
    const auto size64 = static_cast<long long>(size);
    long long at = std::llround(n.start * rate);
    size_t first = 0;
    if (p.loop) {
        // The remainder keeps the sign of a negative start: −10 in a buffer of 100 stays −10 and
        // is then moved to 90.
        at %= size64;
        if (at < 0) at += size64;
    } else if (at < 0) {
        // Samples before the clip's start are still computed, just not written, so phase, sweep
        // and filter have moved on correctly when the clip begins. A start of −100 skips 100
        // samples.
        first = static_cast<size_t>(-at);
    }
    size_t idx = static_cast<size_t>(std::max(0LL, at));
    const double invRate = 1.0 / rate;
    // Cycles per sample for 1 Hz. 12 cents give a detune of 1.00696, which spreads 440 Hz to
    // 436.96 and 443.06 Hz.
    const double dtScaleA = (twin ? 1.0 / detune : 1.0) * invRate, dtScaleB = detune * invRate;
    const double attack = std::max(0.0f, v.env.attack), decay = std::max(0.0f, v.env.decay);
    const double sustain = v.env.sustain, invRelease = v.env.release > 0 ? 1.0 / v.env.release : 0;
    // A note let go during its attack releases from the level it had reached, not from sustain:
    // attack 0.1 s and hold 0.05 s start the release at 0.5.
    const double releaseFrom = HeldLevel(v.env, hold);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * invRate;
        double f = fSweep;
        if (i < sweepSamples) {
            if (exponential)
                fSweep *= sweepRatio;
            else
                fSweep += sweepStep;
        }
        if (vibrato) {
            // Refreshed every 16 samples and held in between, to keep exp2 out of the others. At a
            // depth of 12 semitones the factor swings between 0.5 and 2.
            if ((i & 15) == 0) vibratoFactor = std::exp2(vibratoOctaves * SinTurns(v.vibratoRate * t));
            f *= vibratoFactor;
        }
        const double dtA = f * dtScaleA;
        double s = Oscillator<W>(phaseA, dtA, duty, rng);
        phaseA += dtA;
        if (phaseA >= 1) phaseA -= std::floor(phaseA);
        if (twin) {
            const double dtB = f * dtScaleB;
            s += Oscillator<W>(phaseB, dtB, duty, rng);
            phaseB += dtB;
            if (phaseB >= 1) phaseB -= std::floor(phaseB);
        }
        if (filtered) {
            // Recomputed every 32 samples, in equal ratios: from 1000 to 4000 Hz the midpoint is
            // 2000.
            if (c1 != c0 && (i & 31) == 0)
                filter.Set(v.filter.type, c0 * std::pow(c1 / c0, t / total), v.filter.q, rate);
            s = filter.Process(s);
        }
        double env;
        if (t < hold) {
            // t is never negative, so these branches are entered only when attack or decay is
            // above zero, and neither division can hit zero.
            if (t < attack)
                env = t / attack;
            else if (t < attack + decay)
                env = 1.0 - (1.0 - sustain) * ((t - attack) / decay);
            else
                env = sustain;
        } else {  // the release falls from where the note was let go, on a curve
            const double x = (t - hold) * invRelease;
            // Halfway through the release (x = 0.5) a quarter of releaseFrom is left. Without a
            // release the note is silent as soon as the hold ends.
            env = (invRelease == 0 || x >= 1) ? 0.0 : releaseFrom * (1 - x) * (1 - x);
        }
        if (i >= first) {
            buf[idx] += static_cast<float>(s * level * env);
            if (++idx == size) {
                if (!p.loop) break;
                // A looped note longer than the buffer goes round again and adds to its own
                // earlier part.
                idx = 0;
            }
        }
    }
}

void RenderNoteOf(const SoundPreset& p, const VoiceDef& v, const NoteInstance& n, int rate, uint32_t seed,
                  std::vector<float>& buf) {
    switch (v.wave) {
        case Waveform::Sine:
            return RenderNote<Waveform::Sine>(p, v, n, rate, seed, buf);
        case Waveform::Square:
            return RenderNote<Waveform::Square>(p, v, n, rate, seed, buf);
        case Waveform::Saw:
            return RenderNote<Waveform::Saw>(p, v, n, rate, seed, buf);
        case Waveform::Triangle:
            return RenderNote<Waveform::Triangle>(p, v, n, rate, seed, buf);
        case Waveform::Noise:
            return RenderNote<Waveform::Noise>(p, v, n, rate, seed, buf);
    }
}

void ApplyEcho(const EchoDef& e, bool loop, int rate, std::vector<float>& x) {
    const size_t n = x.size();
    const auto d = static_cast<size_t>(std::max(1.0, std::round(static_cast<double>(e.time) * rate)));
    // Below, i + n − d has to stay inside the buffer, so a delay as long as the clip leaves the
    // sound dry.
    if (n == 0 || d >= n) return;
    std::vector<float> wet(n, 0.0f);
    const int passes = loop ? 2 : 1;  // the second pass lets the wrapped echoes settle
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            size_t src;
            if (i >= d)
                src = i - d;
            else if (loop)
                src = i + n - d;
            else
                continue;
            // wet feeds on its own earlier output, which makes the repeats: a click at 0 shows up
            // as 1 at d, feedback at 2d and feedback² at 3d. x is left untouched until both passes
            // are done, so the second one reads the same dry input.
            wet[i] = x[src] + e.feedback * wet[src];
        }
    }
    for (size_t i = 0; i < n; ++i) x[i] += e.mix * wet[i];
}

}  // namespace

const char* WaveformName(Waveform w) {
    switch (w) {
        case Waveform::Sine:
            return "sine";
        case Waveform::Square:
            return "square";
        case Waveform::Saw:
            return "saw";
        case Waveform::Triangle:
            return "triangle";
        case Waveform::Noise:
            return "noise";
    }
    return "?";
}

double PresetSeconds(const SoundPreset& p) {
    // At 120 bpm a loopLength of 16 beats gives 8 s. A loop without a length falls back to the
    // natural one, echo tail included.
    double s = p.loop && p.loopLength > 0 ? p.loopLength * UnitSeconds(p) : NaturalSeconds(p);
    return std::clamp(s, 0.0, kMaxSeconds);
}

void RenderMono(const SoundPreset& p, int frequency, std::vector<float>& out) {
    out.assign(static_cast<size_t>(std::llround(PresetSeconds(p) * frequency)), 0.0f);
    if (out.empty()) return;
    std::vector<float> voiceBuf;
    for (size_t vi = 0; vi < p.voices.size(); ++vi) {
        const VoiceDef& v = p.voices[vi];
        const bool echo = v.echo.time > 0 && v.echo.mix > 0;
        std::vector<float>& target = echo ? voiceBuf : out;
        if (echo) voiceBuf.assign(out.size(), 0.0f);
        std::vector<NoteInstance> notes = Expand(p, v);
        // Seeding by index gives two noise notes different noise, yet the same noise on each
        // render. Moving a voice or note within the preset changes its seed.
        for (size_t ni = 0; ni < notes.size(); ++ni)
            RenderNoteOf(p, v, notes[ni], frequency,
                         Mix(Mix(p.seed, static_cast<uint32_t>(vi)), static_cast<uint32_t>(ni)), target);
        if (echo) {
            ApplyEcho(v.echo, p.loop, frequency, voiceBuf);
            for (size_t i = 0; i < out.size(); ++i) out[i] += voiceBuf[i];
        }
    }
    float peak = 0;
    for (float& s : out) {
        s *= p.gain;
        peak = std::max(peak, std::abs(s));
    }
    // One factor for the whole clip keeps its balance, and quiet clips are not raised: a peak of
    // 1.98 halves everything.
    if (peak > 0.99f) {
        float k = 0.99f / peak;
        for (float& s : out) s *= k;
    }
    if (!p.loop) {  // a short fade so a clip never ends on a click
        // 2 ms: 88 samples at 44100 Hz, from 87/88 down to exactly 0 on the last sample.
        size_t fade = std::min(out.size(), static_cast<size_t>(frequency / 500));
        for (size_t i = 0; i < fade; ++i)
            out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

void Render(const SoundPreset& p, const AudioFormat& format, std::vector<int16_t>& out) {
    std::vector<float> mono;
    RenderMono(p, format.frequency, mono);
    const int ch = std::max(1, format.channels);
    out.resize(mono.size() * static_cast<size_t>(ch));
    size_t o = 0;
    for (float s : mono) {
        const float x = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        // The cast drops the fraction, so half a unit is added away from zero first. The extremes
        // become ±32767.5 and are cut to ±32767, inside int16_t.
        const auto v = static_cast<int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
        for (int c = 0; c < ch; ++c) out[o++] = v;
    }
}

const char* SynthBuildStamp() {
    // Any rebuild of this file may change what it renders.
    return __DATE__ " " __TIME__;
}

}  // namespace ng::audio
