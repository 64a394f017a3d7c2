#pragma once
// Small pieces the level builder and the level objects share: the match questions they all ask
// (is there a referee, which night, is the match decided, how long is left), waypoint markers
// shown and hidden by activating their objects, object sounds, a named-clip player for level
// decorations and a relay of visibility events from a picture on a child object.
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/enums.h"
#include "game/foundation/event_dispatcher.h"

class GameController;
class CharacterAudioController;

namespace level {

// A waypoint marker shows within this many seconds of the end.
inline constexpr float kMarkerSeconds = 30.0f;
// The countdown's length, used as the time left while no HUD is registered.
inline constexpr float kMatchSeconds = 45.0f;

// The match controller of the running scene, or null (tutorial scene, tests of one object).
GameController* Referee();
// The night being played (Night1 when there is no progress record).
ModeGameType Night();
// The match is won or lost (false without a referee).
bool MatchDecided();
// The player plays the survivor / one of the monsters (false without a referee).
bool PlayerIsSurvivor();
bool PlayerIsMonster();
// Seconds left on the HUD's countdown (kMatchSeconds without a HUD).
float SecondsLeft();

// A marker is shown while its object is active.
bool MarkerShown(const ng::Handle<ng::GameObject>& marker);
void ShowMarker(const ng::Handle<ng::GameObject>& marker, bool shown);

// Removes a listener registered at start-up; quiet when the bus was already cleared.
void StopListening(EventID id, const EventListener& listener);

// Plays a named sound once on an object's emitter, only when the audio manager exists.
void PlayObjectSound(CharacterAudioController* emitter, const std::string& name);

}  // namespace level

// Plays named clips on a level decoration (machine smoke and sparks, the train's shake). A clip is
// code set up by the level template. A disabled animator plays nothing; an enabled one plays its
// enableClip each time it is enabled, and the tweens its clips started on its object stop when it
// is disabled (the train is still until the shake enables its animators).
class LevelAnimator : public ng::Component {
  public:
    using Clip = std::function<void(LevelAnimator&)>;

    std::string enableClip;

    void AddClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // False when disabled, or for a clip it does not have (logged at debug level).
    bool Play(const std::string& name);
    const std::string& lastClip() const { return lastClip_; }
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::map<std::string, Clip> clips_;
    std::string lastClip_;
    int playCount_ = 0;
};

// Passes the visibility events of its object (a picture on a child) to the level object that owns
// it. The callback must not outlive what it calls: capture a handle.
class VisibilityRelay : public ng::Component {
  public:
    std::function<void(bool visible)> onVisibility;

    void OnBecameVisible() override {
        if (onVisibility) onVisibility(true);
    }
    void OnBecameInvisible() override {
        if (onVisibility) onVisibility(false);
    }
};
