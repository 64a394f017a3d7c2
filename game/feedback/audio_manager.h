#pragma once
// AudioManager: the process-wide player of the background music and of every sound effect by name,
// with the three volume groups following the saved settings.
//
//   if (AudioManager::Exists()) AudioManager::Instance()->Shot("CompleteTask");
//   AudioManager::Instance()->PlayMusic("BGGameplay");
//
// Created in the splash scene and moved to the persistent scene, so it lives for the whole run
// (a second one removes itself). The sounds are the synthesised bank content/sounds/bank.json,
// owned by the engine's audio system; clips handed out stay valid while that engine lives.
// Music fades and the de-duplication window run on real time, so they work while the game is
// paused. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "game/foundation/mono_singletons.h"

namespace ng::audio {
class AudioSystem;
class Mixer;
}  // namespace ng::audio

// The mixer front end: one exposed parameter per group ("Master", "Music", "SoundFX"), in decibels.
class MixerAudioManager {
  public:
    explicit MixerAudioManager(ng::audio::Mixer* mixer = nullptr) : mixer_(mixer) {}

    void ChangeMasterVolume(float volume);
    void ChangeMusicVolume(float volume);
    void ChangeSFXVolume(float volume);

    // 20 × log10(x), x = min(v, 1) for v > 0, else 0.0001 (−80 dB).
    static float ToDecibels(float volume);

  private:
    void Set(const char* parameter, float volume);
    ng::audio::Mixer* mixer_;
};

class AudioManager : public SceneSingleton<AudioManager> {
  public:
    struct MusicTrack {
        std::string name;
        const ng::audio::Clip* track = nullptr;
    };
    struct Sound {
        std::string name;
        std::vector<const ng::audio::Clip*> clips;
    };

    static constexpr const char* kBankFile = "sounds/bank.json";
    static constexpr float kCrossFadeSeconds = 0.3f;
    static constexpr float kChannelFadeSeconds = 1.0f;

    MixerAudioManager mixerAudioManager;
    std::unique_ptr<ng::audio::Source> music;  // the music channel (one clip, looping)
    std::unique_ptr<ng::audio::Source> sfx;    // the effects channel (one-shots)
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    // Names started in the current de-duplication window.
    static inline std::vector<std::string> mixBuffer;
    static inline float mixBufferClearDelay = 0.05f;
    std::string currentTrack;

    void OnCreate() override;
    void OnEnable() override;

    // Plays an effect once on the effects channel (not when the same name started less than one
    // window ago, nor for an unknown name).
    void Shot(const std::string& name);
    // Stops the effects channel (every one-shot it plays).
    void StopShot();
    // Switches the music with a short cross-fade; the current track is not restarted; an empty
    // name stops the music and keeps currentTrack.
    void PlayMusic(const std::string& trackName);
    // Fades the music channel's own volume to 1 (true) or 0 (false) over one second.
    void FadeVolumnMusic(bool isEnable);

    // Group switches (saved): music or effects volume to 1 or 0; master to 0 when muting.
    void SetMusic(bool on);
    void SetSoundFX(bool on);
    void Mute(bool on);
    // Group volumes 0..1 (saved and passed to the mixer).
    void SetMusicVolume(float volume);
    void SetSoundFXVolume(float volume);
    void SetMasterWithVolume(float volume);
    // Passes the saved MasterVolume, MusicVolume and SoundFXVolume to the mixer.
    void ApplySavedVolumes();

    // The first effect with that name, or null.
    const Sound* GetSoundByName(const std::string& name) const;
    // One clip of that effect, chosen at random; null (and a warning) when there is no such effect.
    const ng::audio::Clip* GetAudioClip(const std::string& name) const;
    // The audio system the manager plays through (null before creation).
    ng::audio::AudioSystem* audioSystem() const { return system_; }

  private:
    ng::Routine ClearMixBuffer();
    ng::Routine CrossFade(const ng::audio::Clip* clip);
    ng::Routine FadeChannel(float target);
    float SavedMusicVolume() const;
    float FrameSeconds() const;

    ng::audio::AudioSystem* system_ = nullptr;
};
