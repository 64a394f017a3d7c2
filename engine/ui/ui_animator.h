#pragma once
// UIAnimator: a small state player for screens. Each state is a clip of a fixed duration that
// applies its pose from normalised time 0..1, with an event at its start and one at its end.
// It advances only while enabled and while the app has focus, on unscaled time by default (popups
// open over a paused match). Main thread only; owned by its object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace ng::ui {

class UIAnimator : public Component {
  public:
    struct Clip {
        std::string name;
        float duration = 0.25f;
        std::function<void(float)> apply;  // pose at normalised time
    };
    bool useUnscaledTime = true;
    // (state name, false) at a clip's start, (state name, true) at its end.
    std::function<void(const std::string&, bool)> onEvent;

    void AddClip(Clip clip);
    bool HasClip(const std::string& name) const;
    // Plays a state from a normalised time; the start event fires when that time is 0.
    void Play(const std::string& name, float normalizedTime = 0);
    void Stop() { playing_ = false; }
    const std::string& currentState() const { return state_; }
    float normalizedTime() const { return time_; }
    bool isPlaying() const { return playing_; }

    void OnUpdate() override;

  private:
    const Clip* Find(const std::string& name) const;
    std::vector<Clip> clips_;
    std::string state_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace ng::ui
