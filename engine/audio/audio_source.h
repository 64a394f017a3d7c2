#pragma once
// Source: a sound emitter routed to one mixer group. It plays its own clip (one voice, replaced by
// each Play) and any number of overlapping one-shots. Its level is volume × (mute ? 0 : 1) × the
// group's gain; changes reach the voices it is playing within the frame.
//
// Made by AudioSystem::CreateSource; the owner (usually a component) holds the unique_ptr. Destroying
// a source stops its voices. A source that outlives its system does nothing.
// Main thread only.
#include <cstddef>
#include <string>

#include "engine/audio/mixer.h"

namespace ng::audio {

class AudioSystem;
class Clip;

class Source {
  public:
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    const std::string& name() const { return name_; }
    Group group() const { return group_; }

    void SetClip(const Clip* clip) { clip_ = clip; }
    const Clip* clip() const { return clip_; }
    // The clip's own voice loops; read when the source starts playing.
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    void SetVolume(float volume);
    float volume() const { return volume_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool mute() const { return mute_; }

    // Starts the clip from its beginning, replacing what the source's own voice played.
    // Without a clip it only stops that voice.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once over whatever the source plays; volumeScale multiplies the source's level.
    void PlayOneShot(const Clip* clip, float volumeScale = 1.0f);

    // The source's own clip is sounding.
    bool isPlaying() const;
    size_t oneShotsPlaying() const;

  private:
    friend class AudioSystem;
    Source(AudioSystem* system, std::string name, Group group)
        : system_(system), name_(std::move(name)), group_(group) {}

    AudioSystem* system_;
    std::string name_;
    Group group_;
    const Clip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
};

}  // namespace ng::audio
