#pragma once
// SplashSceneManager: the splash sequence. 3 s on the splash screen, then the content tables and
// the music, the connectivity check, 2 s more, the consent panel on the first launch (it goes on to
// home by itself) and else the home scene through the curtain. Without a connection it waits for
// the no-internet panel's retry (CheckRetry), which leads a player who has never played straight
// into a match.
//
// One per splash scene. The timing fields are process-wide so that the home scene can report the
// time from splash to home (StopTiming) after the splash is gone.
#include "game/foundation/mono_singletons.h"

class SplashSceneManager : public SceneSingleton<SplashSceneManager> {
  public:
    static constexpr float kFirstWait = 3;   // seconds on the splash before loading
    static constexpr float kSecondWait = 2;  // after the connectivity check
    static constexpr float kRetryWait = 0.1f;
    static constexpr const char* kConsentPopup = "Popup/GDPRPopup";

    ng::GameObject* logo = nullptr;
    ng::GameObject* gdpr = nullptr;  // a consent panel of the splash scene itself, if it has one
    static inline float startTime = 0;
    static inline bool isTimingStopped = false;
    // Set on the very first launch (the services facade tells at its start-up); the home scene
    // consumes it to open the first-profile popup.
    static inline bool canShowProfile = false;
    // Whether the splash-time app-open ad was shown (or skipped) in this run.
    static inline bool splAdsShowed = false;

    void OnCreate() override;
    void OnStart() override;

    // The no-internet panel's retry button, after it has hidden the panel.
    void CheckRetry();
    // Reports the time from the splash's start once ("splash_to_home").
    static void StopTiming();
    // Where the sequence stands ("waiting", "consent", "no internet", "home"), for tests.
    const char* step() const { return step_; }

  private:
    ng::Routine Sequence();
    ng::Routine Retry();
    void ShowNoInternet();
    // Opens the consent panel; false when the game has none.
    bool ShowConsent();
    const char* step_ = "waiting";
};
