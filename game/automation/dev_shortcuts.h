#pragma once
// Developer shortcuts of the match scene, present only with --cheats (tests and development, never
// in a plain start): F9 completes the mission spot the player stands on (else the first dealt kind),
// F11 meets the night's objectives for the side the player plays (a win), F12 has the first monster
// of the level catch the player's survivor. Each acts once per press. The grab hand's Space is no
// shortcut.
#include "engine/core/component.h"

class DevShortcuts : public ng::Component {
  public:
    static constexpr const char* kCompleteMissionKey = "F9";
    static constexpr const char* kWinKey = "F11";
    static constexpr const char* kCaughtKey = "F12";

    void OnUpdate() override;

    // The shortcuts' actions (also for tests).
    static void CompleteMission();
    static void WinNight();
    static void PlayerCaught();
};
