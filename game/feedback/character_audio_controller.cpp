/*
 * Gives one object its own source in the effects group, playing clips that AudioManager picks by
 * name. The source is made at the first clip that can play, so loop and mute are also kept as
 * fields and applied when it appears. Pause and continue events switch the mute.
 */
#include "game/feedback/character_audio_controller.h"

#include "engine/audio/audio_system.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/event_dispatcher.h"

void CharacterAudioController::OnCreate() {
    EventDispatcher::RegisterListener(EventID::PauseGame,
                                      EventListener(this, &CharacterAudioController::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame,
                                      EventListener(this, &CharacterAudioController::OnContinueGame));
    listening_ = true;
}

void CharacterAudioController::OnDestroy() {
    // Removal builds listeners equal to those of OnCreate, so object and method must match in both
    // places.
    if (!listening_) return;
    EventDispatcher::RemoveListener(EventID::PauseGame,
                                    EventListener(this, &CharacterAudioController::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame,
                                    EventListener(this, &CharacterAudioController::OnContinueGame));
    listening_ = false;
}

void CharacterAudioController::OnPauseGame(ng::Component*, const std::any&) {
    muted_ = true;
    if (audioSource) audioSource->SetMute(true);
}

void CharacterAudioController::OnContinueGame(ng::Component*, const std::any&) {
    muted_ = false;
    if (audioSource) audioSource->SetMute(false);
}

ng::audio::Source* CharacterAudioController::EnsureSource() {
    if (audioSource) return audioSource.get();
    if (!AudioManager::Exists()) return nullptr;
    ng::audio::AudioSystem* system = AudioManager::Instance()->audioSystem();
    if (!system) return nullptr;
    audioSource = system->CreateSource(gameObject().name(), ng::audio::Group::SoundFX);
    audioSource->SetLoop(loop_);
    // A source first made during a pause must start muted, since the pause event has already gone
    // by.
    audioSource->SetMute(muted_);
    return audioSource.get();
}

void CharacterAudioController::ShotAudioClip(const std::string& name) {
    if (!AudioManager::Exists()) return;
    const ng::audio::Clip* clip = AudioManager::Instance()->GetAudioClip(name);
    if (!clip) return;
    if (ng::audio::Source* s = EnsureSource()) {
        // Replaces the source's clip, so Play can start it again later; ShotAudioClipNoAdd leaves
        // that clip alone.
        s->SetClip(clip);
        s->Play();
    }
}

void CharacterAudioController::ShotAudioClipNoAdd(const std::string& name) {
    if (!AudioManager::Exists()) return;
    const ng::audio::Clip* clip = AudioManager::Instance()->GetAudioClip(name);
    if (!clip) return;
    if (ng::audio::Source* s = EnsureSource()) s->PlayOneShot(clip);
}

void CharacterAudioController::SetLoop(bool loop) {
    loop_ = loop;
    if (audioSource) audioSource->SetLoop(loop);
}

void CharacterAudioController::StopAudioClip() {
    if (audioSource) audioSource->Stop();
}

void CharacterAudioController::Play() {
    // Does nothing until a first clip has created the source.
    if (audioSource) audioSource->Play();
}
