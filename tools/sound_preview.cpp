// sound_preview: renders sounds of the bank to WAV files for listening, lists them, or checks the
// bank for problems.
//
//   sound_preview [--bank FILE] [--out DIR] [--rate HZ] [NAME...]   write NAME.wav (all when no NAME)
//   sound_preview [--bank FILE] --list                             names, clips, lengths, peak and RMS
//   sound_preview [--bank FILE] --check                            exit 1 when the bank has problems
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/core/content.h"

namespace {

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine:
// 0x00012345 goes out as 45 23 01 00.
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}

// Writes a 44-byte header followed by the samples as they stand. The result reflects the stream's
// state after the last sample, so a write error seen along the way makes it false.
bool WriteWav(const std::string& path, const ng::audio::Clip& clip) {
    const std::vector<int16_t>& s = clip.samples();
    const auto channels = static_cast<uint16_t>(clip.format().channels);
    const auto rate = static_cast<uint32_t>(clip.format().frequency);
    // Each sample is 16 bits, hence two bytes.
    const auto bytes = static_cast<uint32_t>(s.size() * 2);
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36. One second of mono at 44100 Hz gives 88236.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, channels);
    Put32(f, rate);
    // Bytes per second, then bytes per frame across all channels: 88200 and 2 for mono at 44100
    // Hz.
    Put32(f, rate * channels * 2);
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    // The cast keeps the bit pattern of negative samples, so -1 is stored as FF FF.
    for (int16_t v : s) Put16(f, static_cast<uint16_t>(v));
    return static_cast<bool>(f);
}

// Both results are fractions of full scale: the samples 16384 and -16384 give a peak and an RMS of
// 0.5. A clip without samples gives 0 for both, which also avoids dividing by zero.
void Stats(const ng::audio::Clip& clip, double& peak, double& rms) {
    const std::vector<int16_t>& s = clip.samples();
    peak = 0;
    double sum = 0;
    for (int16_t v : s) {
        double x = v / 32768.0;
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

int Usage() {
    std::fprintf(stderr,
                 "usage: sound_preview [--bank FILE] [--out DIR] [--rate HZ] [NAME...]\n"
                 "       sound_preview [--bank FILE] --list | --check\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bankPath = ng::content::Path("sounds/bank.json");
    std::string outDir = ".";
    int rate = 44100;
    bool list = false, check = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it again as a name. Gives null at the end of the line.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--bank") {
            const char* v = next();
            if (!v) return Usage();
            bankPath = v;
        } else if (a == "--out") {
            const char* v = next();
            if (!v) return Usage();
            outDir = v;
        } else if (a == "--rate") {
            const char* v = next();
            // Text that is not a number reads as 0, so it is refused here as well.
            if (!v || std::atoi(v) < 8000) return Usage();
            rate = std::atoi(v);
        } else if (a == "--list") {
            list = true;
        } else if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            names.push_back(a);
        }
    }

    // Mono: easier to read in a spectrogram; the game renders the same presets in the device format.
    auto bank = ng::audio::SoundBank::Load(bankPath, ng::audio::AudioFormat{rate, 1});
    // Tested before --list, so --check wins when both are given.
    if (check) {
        for (const std::string& p : bank->problems()) std::printf("%s\n", p.c_str());
        std::printf("%zu sounds, %zu problems\n", bank->entries().size(), bank->problems().size());
        // A bank with no sounds fails the check even when it lists no problems.
        return bank->problems().empty() && !bank->entries().empty() ? 0 : 1;
    }
    if (list) {
        for (const auto& e : bank->entries()) {
            // Length and levels are those of the first clip only; the clips column tells how many
            // variants there are.
            const ng::audio::Clip& c = *e->clips.front();
            double peak, rms;
            Stats(c, peak, rms);
            std::printf("%-22s %-5s clips %zu  %6.3f s  peak %.2f  rms %.3f\n", e->name.c_str(),
                        e->music ? "music" : "sfx", e->clips.size(), c.seconds(), peak, rms);
        }
        return 0;
    }

    std::error_code ec;
    // An error here does not stop the run: if the folder is missing, each WriteWav below fails and
    // is counted.
    std::filesystem::create_directories(outDir, ec);
    int written = 0, failed = 0;
    for (const auto& e : bank->entries()) {
        if (!names.empty() && std::find(names.begin(), names.end(), e->name) == names.end()) continue;
        for (size_t i = 0; i < e->clips.size(); ++i) {
            // Only sounds with several clips get a number, counted from 0: NAME_0.wav, NAME_1.wav.
            std::string file =
                outDir + "/" + e->name + (e->clips.size() > 1 ? "_" + std::to_string(i) : "") + ".wav";
            if (WriteWav(file, *e->clips[i])) {
                ++written;
            } else {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                ++failed;
            }
        }
    }
    // The loop above passes silently over a name that matches no entry, so the names are checked
    // here. One unknown name makes the exit status 1, even though the other files were written.
    for (const std::string& n : names)
        if (!bank->Find(n)) {
            std::fprintf(stderr, "no sound named \"%s\"\n", n.c_str());
            ++failed;
        }
    std::printf("%d files written to %s\n", written, outDir.c_str());
    return failed ? 1 : 0;
}
