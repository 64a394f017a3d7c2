#pragma once
// AudioSystem: the engine's sound. Owns the output device, the mixer with its three groups, the
// sound banks, and the bookkeeping of every voice (what plays, on which source and group, at what
// level). The bookkeeping runs on its own clock of real time, advanced once a frame, and is the
// same whether the device is hardware, the dummy driver or silent, so tests can watch what would be
// heard.
//
//   auto& audio = ng::audio::AudioSystem::Of(engine);      // added with the default device if missing
//   ng::audio::SoundBank& bank = audio.LoadBank(ng::content::Path("sounds/bank.json"));
//   std::unique_ptr<ng::audio::Source> sfx = audio.CreateSource("sfx", ng::audio::Group::SoundFX);
//   sfx->PlayOneShot(bank.Find("Pop")->clips[0].get());
//
// Owned by the Engine (AddSystem); destroyed after the engine's objects. On destruction it halts
// every voice, closes the device and only then frees its banks. Main thread only (banks render on
// their own worker).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/system.h"

namespace ng {
class Engine;
}

namespace ng::audio {

class AudioSystem : public System {
  public:
    explicit AudioSystem(const DeviceDef& def = DeviceDef{});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio system, added with the default device definition when there is none.
    static AudioSystem& Of(Engine& engine);

    DeviceKind deviceKind() const { return device_->kind(); }
    const std::string& driver() const { return device_->driver(); }
    const AudioFormat& format() const { return device_->format(); }
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }

    std::unique_ptr<Source> CreateSource(std::string name, Group group);

    // The bank of that file, read on first request (problems are logged; a bad file gives an empty
    // bank). Its clips start rendering on the bank's worker at once unless rendering ahead is off
    // (then each clip renders when it first reaches the device). Off by default on a silent device,
    // which never renders.
    SoundBank& LoadBank(const std::string& path);
    void SetRenderAhead(bool renderAhead) { renderAhead_ = renderAhead; }
    // Where banks loaded from now on keep their rendered clips between runs (SoundBank); empty:
    // nowhere.
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }

    // --- what is playing ---
    struct VoiceInfo {
        std::string clip;
        std::string source;
        Group group = Group::SoundFX;
        bool oneShot = false;
        bool loop = false;
        float gain = 0;        // level now: scale × source volume × mute × group and master gain
        double elapsed = 0;    // seconds since it started
        bool audible = false;  // on a device channel (false when silent or out of channels)
    };
    std::vector<VoiceInfo> Voices() const;
    // Voices of that clip name (all clips of a bank entry share its name, variants add "#i").
    size_t CountVoices(const std::string& clipName) const;

    struct PlayRecord {
        double time = 0;  // the system's clock when it started
        std::string clip;
        std::string source;
        Group group = Group::SoundFX;
        bool oneShot = false;
        bool loop = false;
        float gain = 0;
    };
    // The most recent starts, oldest first (at most kHistoryLength).
    const std::deque<PlayRecord>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }
    static constexpr size_t kHistoryLength = 512;

    // Seconds of real time advanced so far.
    double clock() const { return clock_; }
    // Advances the clock, ends voices that ran out and applies levels to the device.
    void Advance(double seconds);
    void OnLateUpdate(Engine& engine) override;

    // Stops the voices playing the clip and frees its device chunk (for clips not in a bank).
    void ForgetClip(const Clip* clip);

  private:
    friend class Source;
    struct VoiceState {
        Source* source = nullptr;
        const Clip* clip = nullptr;
        bool oneShot = false;
        bool loop = false;
        float scale = 1;
        double start = 0;
        int channel = -1;
        float applied = -1;  // level last sent to the device
    };
    void StartVoice(Source& source, const Clip& clip, bool oneShot, float scale);
    void StopVoices(const Source& source, bool oneShotsToo);
    size_t CountVoices(const Source& source, bool oneShot) const;
    float GainOf(const VoiceState& v) const;
    void ApplyLevels();
    void Release(Source* source);

    // Declared before the device so that the device (and its chunks) goes first.
    std::unordered_map<std::string, std::unique_ptr<SoundBank>> banks_;
    std::string cacheFolder_;
    std::unique_ptr<AudioDevice> device_;
    Mixer mixer_;
    std::vector<VoiceState> voices_;
    std::vector<Source*> sources_;
    std::deque<PlayRecord> history_;
    double clock_ = 0;
    bool renderAhead_ = true;
};

}  // namespace ng::audio
