#pragma once
// CharacterAudioController: the sound emitter of one character, monster, vent or cabinet. It owns
// one audio source on the effects group and plays the audio manager's named sounds on it, without
// the manager's de-duplication window. While the game is paused (EventID PauseGame until
// ContinueGame) its source is muted.
//
// The source is made on the first sound, so objects in scenes without an audio manager cost
// nothing and stay silent. Listens on the event bus from creation until destruction.
#include <any>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class CharacterAudioController : public ng::Component {
  public:
    // Null until the first sound.
    std::unique_ptr<ng::audio::Source> audioSource;

    void OnCreate() override;
    void OnDestroy() override;

    // Plays one clip of the named sound on the source, replacing what it was playing.
    void ShotAudioClip(const std::string& name);
    // Plays one clip of the named sound once, over whatever the source plays.
    void ShotAudioClipNoAdd(const std::string& name);
    void SetLoop(bool loop);
    void StopAudioClip();
    // Starts the source's current clip again.
    void Play();

    bool muted() const { return muted_; }

  private:
    void OnPauseGame(ng::Component* sender, const std::any& param);
    void OnContinueGame(ng::Component* sender, const std::any& param);
    ng::audio::Source* EnsureSource();

    bool loop_ = false;
    bool muted_ = false;
    bool listening_ = false;
};
