#pragma once
// AudioDevice: the SDL2_mixer output. Opening tries each driver of the definition in order (by
// default SDL's own choice, then the "dummy" driver, which needs no sound card) and, when none
// opens, runs silent: every call still works and returns "no channel". The format is fixed at
// signed 16-bit in the requested rate and channel count, so clips rendered for format() play as
// they are.
//
// One device is open per process: a second device opened while one is open runs silent.
// Clips played here are wrapped in mixer chunks without copying; a clip must stay alive until
// Forget(clip) or the device's destruction, which halts every channel first.
// Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/clip.h"

struct Mix_Chunk;

namespace ng::audio {

enum class DeviceKind { Hardware, Dummy, Silent };
const char* DeviceKindName(DeviceKind k);

struct DeviceDef {
    // Drivers tried in order; "" lets SDL choose (SDL_AUDIODRIVER or the system default).
    std::vector<std::string> drivers{"", "dummy"};
    AudioFormat format{44100, 2};
    int chunkSize = 1024;  // sample frames per mix
    int mixChannels = 32;  // voices that can sound at once
    // A device that never opens the sound system (headless runs).
    static DeviceDef Silent() {
        DeviceDef d;
        d.drivers.clear();
        return d;
    }
};

class AudioDevice {
  public:
    explicit AudioDevice(const DeviceDef& def);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    DeviceKind kind() const { return kind_; }
    // The SDL driver in use ("" when silent).
    const std::string& driver() const { return driver_; }
    const AudioFormat& format() const { return format_; }
    bool open() const { return kind_ != DeviceKind::Silent; }

    // Starts the clip on a free channel at gain 0..1; returns the channel, or −1 when silent, when
    // every channel is busy or the clip's format does not match.
    int Start(const Clip& clip, bool loop, float gain);
    void SetGain(int channel, float gain);
    void Stop(int channel);
    bool Playing(int channel) const;
    // Halts channels playing the clip and frees its chunk.
    void Forget(const Clip* clip);

  private:
    bool TryOpen(const std::string& driver, const DeviceDef& def);
    void Close();

    DeviceKind kind_ = DeviceKind::Silent;
    std::string driver_;
    AudioFormat format_;
    std::unordered_map<const Clip*, Mix_Chunk*> chunks_;
};

}  // namespace ng::audio
