/*
 * Plays clips through SDL_mixer, or does nothing quietly when no device is open. The constructor
 * walks the driver list until one attempt succeeds; a successful attempt sets kind_ away from
 * Silent, and open(), which tests kind_, gates starting, stopping, level changes and closing.
 * Start wraps a clip's samples in a mixer chunk once, keeps it in chunks_ by the clip's address,
 * and hands back a channel number that the caller uses for later calls. The process-wide flag lets
 * one device at a time own the mixer, and closing that device releases it.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace ng::audio {
namespace {

bool gDeviceOpen = false;  // SDL_mixer has one output per process

// Maps gain to the mixer's integer range, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and 2.0 is
// capped to 128. The negated test also sends NaN to 0, before it could reach lround.
int ToMixVolume(float gain) {
    if (!(gain > 0)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

const char* DeviceKindName(DeviceKind k) {
    switch (k) {
        case DeviceKind::Hardware:
            return "hardware";
        case DeviceKind::Dummy:
            return "dummy";
        case DeviceKind::Silent:
            return "silent";
    }
    return "?";
}

// format_ starts as the requested format, so a silent device still reports a usable one for
// rendering clips.
AudioDevice::AudioDevice(const DeviceDef& def) : format_(def.format) {
    if (def.drivers.empty()) {
        ng::log::Info("audio: silent (no sound device asked for)");
        return;
    }
    // This device stays Silent, so its Close returns early and cannot shut the mixer or clear the
    // flag under the device that owns them.
    if (gDeviceOpen) {
        ng::log::Info("audio: a sound device is already open; this one runs silent");
        return;
    }
    for (const std::string& driver : def.drivers) {
        if (TryOpen(driver, def)) {
            gDeviceOpen = true;
            return;
        }
    }
    ng::log::Warning("audio: no sound device could be opened; running silent");
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::TryOpen(const std::string& driver, const DeviceDef& def) {
    const std::string label =
        driver.empty() ? std::string("the default driver") : "driver \"" + driver + "\"";
    // An explicit driver overrides SDL_AUDIODRIVER for this attempt only.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        ng::log::Info("audio: " + label + " is not available: " + SDL_GetError());
        return false;
    }
    // No changes allowed: SDL converts to the hardware, so our clips are always in this format.
    if (Mix_OpenAudioDevice(def.format.frequency, AUDIO_S16SYS, def.format.channels, def.chunkSize, nullptr,
                            0) != 0) {
        ng::log::Info("audio: " + label + " has no usable device: " + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Read back what was really opened, since format_ must describe the mixer's actual output:
    // Start compares clips with it.
    int frequency = 0, channels = 0;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&frequency, &sampleFormat, &channels);
    if (sampleFormat != AUDIO_S16SYS || frequency <= 0 || channels <= 0) {
        ng::log::Info("audio: " + label + " opened in an unexpected format; closing it");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    format_ = AudioFormat{frequency, channels};
    Mix_AllocateChannels(std::max(1, def.mixChannels));
    const char* current = SDL_GetCurrentAudioDriver();
    driver_ = current ? current : "";
    // Setting the kind is what makes open() true, so it waits until nothing in this attempt can
    // fail any more.
    kind_ = driver_ == "dummy" ? DeviceKind::Dummy : DeviceKind::Hardware;
    ng::log::Info("audio: opened driver \"" + driver_ + "\" at " + std::to_string(frequency) + " Hz, " +
                  std::to_string(channels) + " channels");
    return true;
}

// Channels halt first because they read from the chunks, and the chunks are freed while the mixer
// is still open. Freeing a chunk leaves the clip's samples alone, as the chunk only borrowed them.
void AudioDevice::Close() {
    if (!open()) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
    kind_ = DeviceKind::Silent;
}

int AudioDevice::Start(const Clip& clip, bool loop, float gain) {
    if (!open()) return -1;
    if (!(clip.format() == format_)) {
        ng::log::Warning("audio: clip \"" + clip.name() + "\" is not in the device format; not played");
        return -1;
    }
    Mix_Chunk* chunk = nullptr;
    // Reuse the chunk from an earlier start. The key is the clip's address, so a clip must be
    // forgotten before its memory can hold another one.
    if (auto it = chunks_.find(&clip); it != chunks_.end()) {
        chunk = it->second;
    } else {
        const std::vector<int16_t>& samples = clip.samples();
        if (samples.empty()) return -1;
        // The chunk points into the clip's samples (no copy); the clip outlives it.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                  static_cast<Uint32>(samples.size() * sizeof(int16_t)));
        if (!chunk) {
            ng::log::Warning("audio: clip \"" + clip.name() + "\" could not be wrapped: " + Mix_GetError());
            return -1;
        }
        chunks_[&clip] = chunk;
    }
    // Set the volume on an idle channel before starting it, so no sample plays at the old volume.
    const int count = Mix_AllocateChannels(-1);
    int channel = -1;
    for (int c = 0; c < count; ++c)
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    if (channel < 0) {
        ng::log::Debug("audio: every channel is busy; \"" + clip.name() + "\" is not heard");
        return -1;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    // The loop count is the number of repeats after the first pass: -1 repeats without end, 0
    // plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ng::log::Debug("audio: \"" + clip.name() + "\" did not start: " + Mix_GetError());
        return -1;
    }
    return channel;
}

void AudioDevice::SetGain(int channel, float gain) {
    if (open() && channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

void AudioDevice::Stop(int channel) {
    if (open() && channel >= 0) Mix_HaltChannel(channel);
}

bool AudioDevice::Playing(int channel) const {
    return open() && channel >= 0 && Mix_Playing(channel) != 0;
}

// On a silent device the map is empty, so this returns before touching the mixer.
void AudioDevice::Forget(const Clip* clip) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels playing it first
    chunks_.erase(it);
}

}  // namespace ng::audio
