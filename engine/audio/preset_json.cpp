/*
 * Turns a bank document into entries of presets, collecting messages about whatever it cannot use.
 * ReadBank walks the two lists and hands each voice to Reader, whose typed getters share one
 * convention: false or null means that nothing usable was there and the target is untouched. The
 * fields of a sound go into a base preset first, which is then copied for each key and each pitch
 * variant. Messages are appended to the caller's vector in reading order, with paths such as
 * sounds[3].voices[0].gain.
 */
#include "engine/audio/preset_json.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>

namespace ng::audio {
namespace {

using nlohmann::json;

// A hard limit for envelope and sweep times, which are clamped to it; for the length of a whole
// clip it is only the point where ReadBank reports.
constexpr float kMaxClipSeconds = 60;

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Stream formatting keeps six significant digits and drops trailing zeros, so a limit reads 20000,
// where std::to_string would give 20000.000000.
std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

class Reader {
  public:
    // Only a reference to problems is kept, so the vector must outlive the reader.
    Reader(std::string file, std::vector<std::string>& problems)
        : file_(std::move(file)), problems_(problems) {}

    void Problem(const std::string& path, const std::string& what) {
        problems_.push_back(file_ + ": " + path + ": " + what);
    }

    // Members not in the list are reported: they are most likely typos.
    void CheckMembers(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
        // Reports only: the unknown member stays in the document and the known ones are still
        // read.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
            if (!ok) Problem(path + "." + it.key(), "unknown member (a typo?); ignored");
        }
    }

    // Reads an optional number in [lo, hi]; out keeps its value when absent or wrong.
    bool Number(const json& obj, const char* key, const std::string& path, float& out, float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        return NumberValue(*it, path + "." + key, out, lo, hi);
    }
    // A wrong type returns false and leaves out alone, but a number out of range counts as read:
    // it is reported, clamped and returned with true. With limits 0 to 4, a gain of 5 is stored as
    // 4.
    bool NumberValue(const json& v, const std::string& path, float& out, float lo, float hi) {
        if (!v.is_number()) {
            Problem(path, "expected a number");
            return false;
        }
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            // NaN and infinity have no nearest limit to use, so they become lo.
            double c =
                std::isfinite(d) ? std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)) : lo;
            Problem(path, Num(d) + " is outside " + Num(lo) + " to " + Num(hi) + "; using " + Num(c));
            d = c;
        }
        out = static_cast<float>(d);
        return true;
    }
    // Goes through Number, so the value is clamped first and rounded down after: with limits 1 to
    // 4096, 2.7 becomes 2 and 0.5 becomes 1. The detour through float is exact for whole numbers
    // up to 2^24, so wider limits than that would lose precision.
    bool Int(const json& obj, const char* key, const std::string& path, int& out, int lo, int hi) {
        float f = static_cast<float>(out);
        if (!Number(obj, key, path, f, static_cast<float>(lo), static_cast<float>(hi))) return false;
        if (std::floor(f) != f)
            Problem(path + "." + key, "expected a whole number; using " + Num(std::floor(f)));
        out = static_cast<int>(std::floor(f));
        return true;
    }
    // Only a JSON true or false is accepted; 0, 1 and "true" are reported and leave out as it was.
    bool Bool(const json& obj, const char* key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            Problem(path + "." + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Text(const json& obj, const char* key, const std::string& path, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_string()) {
            Problem(path + "." + key, "expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    const json* Object(const json& obj, const char* key, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_object()) {
            Problem(path + "." + key, "expected an object");
            return nullptr;
        }
        // Points into the document, so it is valid only while the document lives unchanged.
        return &*it;
    }
    const json* Array(const json& obj, const char* key, const std::string& path, size_t maxSize) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Problem(path + "." + key, "expected an array");
            return nullptr;
        }
        // An oversized list is dropped whole, not cut to maxSize, so the caller sees the same null
        // as for an absent one.
        if (it->size() > maxSize) {
            Problem(path + "." + key, "has " + std::to_string(it->size()) + " entries, more than " +
                                          std::to_string(maxSize) + "; ignored");
            return nullptr;
        }
        return &*it;
    }
    // Entries that are not numbers are left out and later ones move up, so the result can be
    // shorter than the list: ["x", 3] gives {3}. Messages still use the index in the document.
    // Numbers out of range are clamped and kept.
    std::vector<float> Numbers(const json& obj, const char* key, const std::string& path, size_t maxSize,
                               float lo, float hi) {
        std::vector<float> out;
        const json* a = Array(obj, key, path, maxSize);
        if (!a) return out;
        for (size_t i = 0; i < a->size(); ++i) {
            float v = 0;
            if (NumberValue((*a)[i], path + "." + key + "[" + std::to_string(i) + "]", v, lo, hi))
                out.push_back(v);
        }
        return out;
    }

    VoiceDef Voice(const json& j, const std::string& path);
    void Envelope(const json& j, const std::string& path, ng::audio::Envelope& env);

  private:
    std::string file_;
    std::vector<std::string>& problems_;
};

// The parameter's type is written in full because inside Reader the plain name Envelope means this
// method. Voice passes the member unchecked, so the test for an object is made here; fields that
// are absent keep what env already holds.
void Reader::Envelope(const json& j, const std::string& path, ng::audio::Envelope& env) {
    if (!j.is_object()) {
        Problem(path, "expected an object");
        return;
    }
    CheckMembers(j, path, {"attack", "decay", "sustain", "release"});
    Number(j, "attack", path, env.attack, 0, kMaxClipSeconds);
    Number(j, "decay", path, env.decay, 0, kMaxClipSeconds);
    Number(j, "sustain", path, env.sustain, 0, 1);
    Number(j, "release", path, env.release, 0, kMaxClipSeconds);
}

// Always returns a voice: a value that is not an object gives a default one, so ReadBank adds one
// voice per array entry. Each field is written straight over its default, which is why most
// results of the getters can be ignored.
VoiceDef Reader::Voice(const json& j, const std::string& path) {
    VoiceDef v;
    if (!j.is_object()) {
        Problem(path, "expected an object");
        return v;
    }
    CheckMembers(j, path, {"wave",   "freq",   "note",    "freqEnd", "noteEnd", "sweepTime", "sweep",
                           "duty",   "detune", "vibrato", "gain",    "start",   "length",    "env",
                           "filter", "echo",   "notes",   "repeat",  "every",   "transpose"});
    std::string wave;
    if (Text(j, "wave", path, wave)) {
        static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                  {"square", Waveform::Square},
                                                                  {"saw", Waveform::Saw},
                                                                  {"triangle", Waveform::Triangle},
                                                                  {"noise", Waveform::Noise}};
        auto it =
            std::find_if(std::begin(kWaves), std::end(kWaves), [&](auto& w) { return wave == w.first; });
        if (it == std::end(kWaves))
            Problem(path + ".wave",
                    "unknown waveform " + Quote(wave) + " (sine, square, saw, triangle, noise); using sine");
        else
            v.wave = it->second;
    }
    // Notes are read before frequencies, so when both are given the frequency wins; if the
    // frequency has the wrong type, the one derived from the note remains. The same order holds
    // for the end of the sweep.
    float note = 0;
    if (Number(j, "note", path, note, 0, 127)) v.freq = MidiToHz(note);
    Number(j, "freq", path, v.freq, 1, 20000);
    if (Number(j, "noteEnd", path, note, 0, 127)) v.freqEnd = MidiToHz(note);
    Number(j, "freqEnd", path, v.freqEnd, 1, 20000);
    Number(j, "sweepTime", path, v.sweepTime, 0, kMaxClipSeconds);
    std::string sweep;
    if (Text(j, "sweep", path, sweep)) {
        if (sweep == "exp")
            v.sweep = SweepCurve::Exponential;
        else if (sweep == "linear")
            v.sweep = SweepCurve::Linear;
        else
            Problem(path + ".sweep", "unknown curve " + Quote(sweep) + " (exp, linear); using exp");
    }
    Number(j, "duty", path, v.duty, 0.01f, 0.99f);
    Number(j, "detune", path, v.detuneCents, 0, 100);
    if (const json* vib = Object(j, "vibrato", path)) {
        CheckMembers(*vib, path + ".vibrato", {"rate", "depth"});
        Number(*vib, "rate", path + ".vibrato", v.vibratoRate, 0, 50);
        Number(*vib, "depth", path + ".vibrato", v.vibratoDepth, 0, 12);
    }
    Number(j, "gain", path, v.gain, 0, 4);
    Number(j, "start", path, v.start, 0, 600);
    Number(j, "length", path, v.length, 0, 600);
    if (auto it = j.find("env"); it != j.end()) Envelope(*it, path + ".env", v.env);
    if (const json* f = Object(j, "filter", path)) {
        const std::string fp = path + ".filter";
        CheckMembers(*f, fp, {"type", "cutoff", "cutoffEnd", "q"});
        std::string type;
        // Text also returns false for a type that is not a string, which then gets two messages.
        // The other filter fields are read whatever the type, so their mistakes are reported too.
        if (Text(*f, "type", fp, type)) {
            if (type == "lowpass")
                v.filter.type = FilterType::LowPass;
            else if (type == "highpass")
                v.filter.type = FilterType::HighPass;
            else if (type == "bandpass")
                v.filter.type = FilterType::BandPass;
            else
                Problem(fp + ".type",
                        "unknown filter " + Quote(type) + " (lowpass, highpass, bandpass); no filter");
        } else {
            Problem(fp + ".type", "missing; no filter");
        }
        Number(*f, "cutoff", fp, v.filter.cutoff, 20, 20000);
        Number(*f, "cutoffEnd", fp, v.filter.cutoffEnd, 20, 20000);
        Number(*f, "q", fp, v.filter.q, 0.1f, 30);
    }
    if (const json* e = Object(j, "echo", path)) {
        const std::string ep = path + ".echo";
        CheckMembers(*e, ep, {"time", "feedback", "mix"});
        Number(*e, "time", ep, v.echo.time, 0, 5);
        Number(*e, "feedback", ep, v.echo.feedback, 0, 0.95f);
        Number(*e, "mix", ep, v.echo.mix, 0, 2);
    }
    if (const json* notes = Array(j, "notes", path, 20000)) {
        for (size_t i = 0; i < notes->size(); ++i) {
            const json& n = (*notes)[i];
            const std::string np = path + ".notes[" + std::to_string(i) + "]";
            // A note is a short array rather than an object: [0.5, 0.25, 7] starts at 0.5, lasts
            // 0.25 and is shifted by 7 semitones. Without a fourth item the velocity keeps the
            // default of NoteEvent.
            if (!n.is_array() || n.size() < 3 || n.size() > 4) {
                Problem(np,
                        "expected [time, length, semitones] or [time, length, semitones, velocity]; skipped");
                continue;
            }
            NoteEvent e;
            // Stops at the first item that is not a number, so a bad note gives one message for
            // the item and one for the skipped note. An item out of range is clamped and does not
            // drop the note.
            bool ok = NumberValue(n[0], np + "[0]", e.time, 0, 600) &&
                      NumberValue(n[1], np + "[1]", e.length, 0, 600) &&
                      NumberValue(n[2], np + "[2]", e.semitones, -96, 96);
            if (ok && n.size() == 4) ok = NumberValue(n[3], np + "[3]", e.velocity, 0, 4);
            if (ok)
                v.notes.push_back(e);
            else
                Problem(np, "skipped");
        }
    }
    Int(j, "repeat", path, v.repeat, 1, 4096);
    Number(j, "every", path, v.every, 0, 600);
    // Assigned in any case, so an absent or unusable list leaves the voice with an empty one.
    v.transpose = Numbers(j, "transpose", path, 4096, -96, 96);
    return v;
}

}  // namespace

// Hashes byte by byte, with multiplication wrapping at 32 bits. Reading the bytes as unsigned char
// keeps the result the same where plain char is signed, which matters for names outside ASCII. A
// hash of 0 is replaced by 1, so the result is never 0.
uint32_t SeedFromName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h ? h : 1;
}

std::vector<BankEntryDef> ReadBank(const json& doc, const std::string& file,
                                   std::vector<std::string>& problems) {
    std::vector<BankEntryDef> out;
    Reader r(file, problems);
    if (!doc.is_object()) {
        r.Problem("(document)", "expected an object with \"sounds\" and \"music\" lists");
        return out;
    }
    r.CheckMembers(doc, "(document)", {"format", "sounds", "music", "comment"});
    // Shared by both lists: a music entry cannot reuse the name of a sound, and since sounds are
    // read first, the sound is the one kept.
    std::set<std::string> names;
    for (const char* listName : {"sounds", "music"}) {
        const bool music = std::string(listName) == "music";
        const json* list = r.Array(doc, listName, "(document)", 10000);
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            const std::string path = std::string(listName) + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                r.Problem(path, "expected an object; skipped");
                continue;
            }
            r.CheckMembers(
                e, path,
                {"name", "comment", "bpm", "gain", "loop", "loopLength", "variants", "keys", "voices"});
            SoundPreset base;
            // The name is needed before anything else, since it becomes the key, the seed and part
            // of later messages. A sound without one is dropped.
            if (!r.Text(e, "name", path, base.name) || base.name.empty()) {
                r.Problem(path + ".name", "missing or empty; skipped");
                continue;
            }
            // The list sets the default, so music loops and sounds do not; the member "loop" read
            // below can override either.
            base.loop = music;
            r.Number(e, "bpm", path, base.bpm, 1, 400);
            r.Number(e, "gain", path, base.gain, 0, 4);
            r.Bool(e, "loop", path, base.loop);
            r.Number(e, "loopLength", path, base.loopLength, 0, 600);
            if (const json* voices = r.Array(e, "voices", path, 64)) {
                for (size_t v = 0; v < voices->size(); ++v)
                    base.voices.push_back(r.Voice((*voices)[v], path + ".voices[" + std::to_string(v) + "]"));
            }
            if (base.voices.empty()) {
                r.Problem(path + ".voices",
                          "missing or empty: " + Quote(base.name) + " has no sound; skipped");
                continue;
            }
            // Reported only; the entry is still added.
            if (base.loop && base.loopLength <= 0)
                r.Problem(path + ".loopLength", "a loop needs its length; the loop ends with its last note");
            std::vector<float> variants = r.Numbers(e, "variants", path, 16, 0.25f, 4);
            // Every entry needs at least one clip, because addEntry reads clips.front(); no
            // variants means one clip at normal pitch.
            if (variants.empty()) variants.push_back(1);
            std::vector<float> keys = r.Numbers(e, "keys", path, 128, -48, 48);

            // Adds one entry with one clip per variant, all at the same transposition. Called once
            // for a plain sound and once per key for a keyed one, so a clash of names drops only
            // the key concerned.
            auto addEntry = [&](const std::string& name, float transpose) {
                if (!names.insert(name).second) {
                    r.Problem(path + ".name", Quote(name) + " is already defined; the first one is used");
                    return;
                }
                BankEntryDef def{name, music, {}};
                for (size_t k = 0; k < variants.size(); ++k) {
                    SoundPreset p = base;
                    p.name = name;
                    p.pitch = variants[k];
                    p.transpose = transpose;
                    // Each variant gets its own seed, fixed by the name and its index: clip 0 uses
                    // the hash itself and clip 2 the hash plus 15838. The sum wraps harmlessly,
                    // being unsigned, and reordering variants changes which seed goes with which
                    // pitch.
                    p.seed = SeedFromName(name) + static_cast<uint32_t>(k) * 7919u;
                    def.clips.push_back(std::move(p));
                }
                // Only the first clip is measured. An entry that is too long or has no length is
                // reported but still added.
                double seconds = PresetSeconds(def.clips.front());
                if (seconds > kMaxClipSeconds)
                    r.Problem(path, Quote(name) + " lasts " + Num(seconds) + " s, longer than " +
                                        Num(kMaxClipSeconds) + " s");
                if (seconds <= 0) r.Problem(path, Quote(name) + " has no length");
                out.push_back(std::move(def));
            };
            // The suffix is the position in keys, not the key: "pluck" with keys [0, 4, 7] gives
            // pluck0, pluck1 and pluck2, transposed by 0, 4 and 7. The bare name "pluck" is then
            // not defined by this entry.
            if (keys.empty())
                addEntry(base.name, 0);
            else
                for (size_t k = 0; k < keys.size(); ++k) addEntry(base.name + std::to_string(k), keys[k]);
        }
    }
    return out;
}

}  // namespace ng::audio
