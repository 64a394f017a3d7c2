#pragma once
// Clip: one playable sound, 16-bit signed samples interleaved in the device format.
//
// A clip is either made from ready samples or from a render function that runs the first time its
// samples are asked for (on any thread; concurrent first calls wait for the one render). Its length
// is known without rendering, so lists of clips are cheap to build at start-up.
//
// Ownership: clips of a sound bank are owned by the bank, which the AudioSystem owns; the system
// frees its mixer chunks before the bank goes. A clip made by hand and played through a system must
// outlive that system or be released with AudioSystem::ForgetClip first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ng::audio {

// Sample rate and channel count; samples are always signed 16-bit in native byte order.
struct AudioFormat {
    int frequency = 44100;
    int channels = 2;
    bool operator==(const AudioFormat&) const = default;
};

class Clip {
  public:
    // Fills the interleaved samples (frames × channels) for the given format.
    using RenderFn = std::function<void(const AudioFormat&, std::vector<int16_t>&)>;

    // A clip from ready samples (size must be a multiple of format.channels).
    Clip(std::string name, AudioFormat format, std::vector<int16_t> samples);
    // A clip rendered on first use; seconds is its length.
    Clip(std::string name, AudioFormat format, double seconds, RenderFn render);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& name() const { return name_; }
    const AudioFormat& format() const { return format_; }
    double seconds() const { return seconds_; }

    // The samples; renders them on the first call (thread-safe).
    const std::vector<int16_t>& samples() const;
    size_t bytes() const { return samples().size() * sizeof(int16_t); }
    bool rendered() const;
    // Renders now if not yet rendered.
    void Prepare() const { (void)samples(); }

  private:
    std::string name_;
    AudioFormat format_;
    double seconds_ = 0;
    RenderFn render_;
    mutable std::once_flag once_;
    mutable std::mutex stateMutex_;
    mutable bool rendered_ = false;
    mutable std::vector<int16_t> samples_;
};

}  // namespace ng::audio
