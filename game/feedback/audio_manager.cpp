/*
 * Loads the sound bank into a list of music tracks and a list of effects, then plays both by name
 * through one looping source and one one-shot source. A track change runs as a routine that moves
 * the mixer's Music level, while the channel fade moves the music source's own volume, so the two
 * can overlap. Effects pass through a list of recent names that a routine empties at intervals.
 * Volume setters store the cleaned value in GameData and send it to the mixer as decibels.
 * OnCreate must run before anything can play.
 */
#include "game/feedback/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"

// --- MixerAudioManager -------------------------------------------------------------------------

float MixerAudioManager::ToDecibels(float volume) {
    // The floor keeps log10 away from zero, where it gives minus infinity. Zero, negative and NaN
    // input all fail the test and become -80 dB; 0.5 gives about -6 dB and 1 gives 0 dB.
    const float x = volume > 0 ? std::min(volume, 1.0f) : 0.0001f;
    return 20.0f * std::log10(x);
}

void MixerAudioManager::Set(const char* parameter, float volume) {
    if (mixer_) mixer_->SetFloat(parameter, ToDecibels(volume));
}

void MixerAudioManager::ChangeMasterVolume(float volume) {
    Set("Master", volume);
}
void MixerAudioManager::ChangeMusicVolume(float volume) {
    Set("Music", volume);
}
void MixerAudioManager::ChangeSFXVolume(float volume) {
    Set("SoundFX", volume);
}

// --- AudioManager ------------------------------------------------------------------------------

namespace {
// A saved volume is a share of full level; anything else (NaN from a damaged record) is silence.
float CleanVolume(float v) {
    // The finite test must come first, because clamp passes NaN through. 1.7 becomes 1 and -0.2
    // becomes 0, but infinity becomes 0, not 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void AudioManager::OnCreate() {
    // A duplicate leaves here with system_ still null, which is how OnEnable knows not to start
    // its routine.
    if (!CheckInstance()) return;
    // Music keeps playing across scene loads.
    if (!gameObject().parent()) engine().DontDestroyOnLoad(&gameObject());
    system_ = &ng::audio::AudioSystem::Of(engine());
    mixerAudioManager = MixerAudioManager(&system_->mixer());
    music = system_->CreateSource("music", ng::audio::Group::Music);
    music->SetLoop(true);
    sfx = system_->CreateSource("sfx", ng::audio::Group::SoundFX);
    // The buffer is static and outlives an instance, so names left by an earlier manager would
    // block their first shot here.
    mixBuffer.clear();

    ng::audio::SoundBank& bank = system_->LoadBank(ng::content::Path(kBankFile));
    for (const auto& entry : bank.entries()) {
        if (entry->music) {
            // A track uses only the first clip of its entry. An entry without clips is still
            // listed, with a null track, and PlayMusic then treats it like an unknown name.
            tracks.push_back({entry->name, entry->clips.empty() ? nullptr : entry->clips.front().get()});
            continue;
        }
        Sound s{entry->name, {}};
        for (const auto& c : entry->clips) s.clips.push_back(c.get());
        sounds.push_back(std::move(s));
    }
    // Needs the mixer set above; before that the front end holds null and drops every change.
    ApplySavedVolumes();
}

void AudioManager::OnEnable() {
    if (!system_ || IsDestroyRequested()) return;
    StartRoutine(ClearMixBuffer(), "ClearMixBuffer");
}

float AudioManager::FrameSeconds() const {
    float dt = engine().time().unscaledDeltaTime;
    // A zero step would stall the loop in CrossFade and divide by zero in FadeChannel.
    return dt > 0 ? dt : 1.0f / 60.0f;  // before the first frame
}

// One timer serves all names, so the window does not start with each shot. With 20 ms frames the
// buffer empties on every third frame, and a name added at 40 ms may play again from 60 ms.
ng::Routine AudioManager::ClearMixBuffer() {
    float counter = 0;
    while (true) {
        co_await ng::NextFrame{};
        counter += engine().time().unscaledDeltaTime;
        if (counter >= mixBufferClearDelay) {
            mixBuffer.clear();
            counter = 0;
        }
    }
}

const AudioManager::Sound* AudioManager::GetSoundByName(const std::string& name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const ng::audio::Clip* AudioManager::GetAudioClip(const std::string& name) const {
    const Sound* s = GetSoundByName(name);
    if (!s || s->clips.empty()) {
        ng::log::Warning("AudioManager: no sound named \"" + name + "\"");
        return nullptr;
    }
    return s->clips[static_cast<size_t>(engine().random().Range(0, static_cast<int>(s->clips.size())))];
}

void AudioManager::Shot(const std::string& name) {
    const Sound* s = GetSoundByName(name);
    if (!s) {
        ng::log::Debug("AudioManager: no sound named \"" + name + "\"");
        return;
    }
    if (std::find(mixBuffer.begin(), mixBuffer.end(), name) != mixBuffer.end()) return;
    // Checked before the name is stored, so a shot that cannot play does not block later ones.
    if (s->clips.empty() || !sfx) return;
    mixBuffer.push_back(name);
    sfx->PlayOneShot(
        s->clips[static_cast<size_t>(engine().random().Range(0, static_cast<int>(s->clips.size())))]);
}

void AudioManager::StopShot() {
    if (sfx) sfx->Stop();
}

void AudioManager::PlayMusic(const std::string& trackName) {
    if (trackName == currentTrack) return;
    // An empty name goes on with a null clip, which makes CrossFade fade out and stop.
    if (!trackName.empty()) currentTrack = trackName;
    const ng::audio::Clip* clip = nullptr;
    for (const MusicTrack& t : tracks)
        if (t.name == trackName) clip = t.track;  // the last one of that name
    if (!clip && !trackName.empty())
        ng::log::Warning("AudioManager: no music track named \"" + trackName + "\"");
    if (!music) return;
    // Two cross-fades at once would both write the Music level each frame. A fade cut short while
    // the old track still plays begins again with a fade-out.
    StopRoutine("CrossFade");
    StartRoutine(CrossFade(clip), "CrossFade");
}

float AudioManager::SavedMusicVolume() const {
    GameData* data = GameData::I();
    return data ? CleanVolume(data->MusicVolume()) : 1.0f;
}

ng::Routine AudioManager::CrossFade(const ng::audio::Clip* clip) {
    float t = kCrossFadeSeconds;
    if (music->isPlaying()) {
        while (t > 0) {
            t -= FrameSeconds();
            // The saved volume is read each frame, so a settings change during the fade counts.
            // The last step can take t below zero (0.05 less a 0.125 s frame is -0.075), which
            // ToDecibels turns into -80 dB.
            mixerAudioManager.ChangeMusicVolume(t * SavedMusicVolume());
            co_await ng::NextFrame{};
        }
        music->SetClip(clip);
        if (!clip) {
            // The Music level stays faded out; the next PlayMusic finds nothing playing and goes
            // straight to the fade-in below.
            music->Stop();
            co_return;
        }
        // The new track fades in like a first one; left at the faded-out level it would stay silent.
        music->Play();
    } else if (clip) {
        music->SetClip(clip);
        music->Play();
    }
    t = 0;
    while (t < kCrossFadeSeconds) {
        t += FrameSeconds();
        mixerAudioManager.ChangeMusicVolume(std::min(t, kCrossFadeSeconds) * SavedMusicVolume());
        co_await ng::NextFrame{};
    }
    // Ends on the exact saved level, whatever the last step gave.
    mixerAudioManager.ChangeMusicVolume(SavedMusicVolume());
    music->SetLoop(true);
}

void AudioManager::FadeVolumnMusic(bool isEnable) {
    if (!music) return;
    StopRoutine("FadeVolumnMusic");
    StartRoutine(FadeChannel(isEnable ? 1.0f : 0.0f), "FadeVolumnMusic");
}

ng::Routine AudioManager::FadeChannel(float target) {
    const float start = music->volume();
    if (start == target) co_return;
    // The length is fixed in frames from the current frame time: 60 at 1/60 s, at least 1. If the
    // frame rate changes on the way, the fade takes more or less than a second.
    const int frames = std::max(1, static_cast<int>(std::lround(kChannelFadeSeconds / FrameSeconds())));
    for (int i = 1; i <= frames; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(frames);
        // Smoothstep, slow at both ends: fading from 1 to 0, a quarter of the way in the volume is
        // still about 0.84.
        music->SetVolume(start + (target - start) * u * u * (3 - 2 * u));
        co_await ng::NextFrame{};
    }
    music->SetVolume(target);
}

void AudioManager::SetMusic(bool on) {
    if (GameData* data = GameData::I()) data->SetMusic(on);
    SetMusicVolume(on ? 1.0f : 0.0f);
}

void AudioManager::SetSoundFX(bool on) {
    if (GameData* data = GameData::I()) data->SetSoundFX(on);
    SetSoundFXVolume(on ? 1.0f : 0.0f);
}

void AudioManager::Mute(bool on) {
    if (GameData* data = GameData::I()) data->SetMuteAll(on);
    // Only the master level moves, so the music and effects volumes keep their values through a
    // mute.
    SetMasterWithVolume(on ? 0.0f : 1.0f);
}

void AudioManager::SetMusicVolume(float volume) {
    // Cleaned once, so the record and the mixer get the same number. Without GameData the mixer
    // still changes, but nothing is saved.
    volume = CleanVolume(volume);
    if (GameData* data = GameData::I()) data->SetMusicVolume(volume);
    mixerAudioManager.ChangeMusicVolume(volume);
}

void AudioManager::SetSoundFXVolume(float volume) {
    volume = CleanVolume(volume);
    if (GameData* data = GameData::I()) data->SetSoundFXVolume(volume);
    mixerAudioManager.ChangeSFXVolume(volume);
}

void AudioManager::SetMasterWithVolume(float volume) {
    volume = CleanVolume(volume);
    if (GameData* data = GameData::I()) data->SetMasterVolume(volume);
    mixerAudioManager.ChangeMasterVolume(volume);
}

void AudioManager::ApplySavedVolumes() {
    GameData* data = GameData::I();
    mixerAudioManager.ChangeMasterVolume(data ? CleanVolume(data->MasterVolume()) : 1.0f);
    mixerAudioManager.ChangeMusicVolume(data ? CleanVolume(data->MusicVolume()) : 1.0f);
    mixerAudioManager.ChangeSFXVolume(data ? CleanVolume(data->SoundFXVolume()) : 1.0f);
}
