#pragma once
// TimeManager: sets the global time scale of the match scene. Pausing the game (PauseGame) stops
// scaled time, continuing it (ContinueGame) restores normal speed.
//
// Slow motion scales time only: the physics step stays 0.02 s of scaled time, so physics runs
// fewer steps per real second while slowed, keeping each step the same size.
// Lives in the match scene. Main thread only.
#include <any>

#include "engine/core/component.h"

class TimeManager : public ng::Component {
  public:
    bool isPause = false;
    float slowdownFactor = 0.5f;
    float slowdownLength = 1;
    // The physics step slow motion asks for (0.02 x time scale), kept for whoever tunes physics.
    float fixedDeltaTime = 0.02f;

    void OnStart() override;
    void OnDestroy() override;

    void SetPause(bool pause);
    void SetTimeScale(float value);
    void Slomotion() { Slomotion(slowdownFactor); }
    void Slomotion(float scale);
    void DoNormal();

  private:
    void OnPauseGame(ng::Component* sender, const std::any& param);
    void OnContinueGame(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
