#pragma once
// AppOpenAdManager: the app-open ad, shown when the app starts (the first ad loaded in a run, unless
// the splash has moved on) and on every return to the foreground. An ad counts as available for
// 4 hours after its load; none follows another full-screen ad within 20 s of game time (the
// app-open pause that interstitials and rewarded videos stamp). RemoveAds is not consulted.
//
// The app-open source follows the run's ads back end: the house source loads at once and shows a
// house card the player closes (it closes by itself after kHouseCardSeconds); "off" never fills
// (each failed round waits kNoFillRetrySeconds before trying again); "grant" presents and dismisses
// at once. Scene singleton on the services object; main thread only.
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "game/foundation/mono_singletons.h"

class AppOpenAdManager : public SceneSingleton<AppOpenAdManager> {
  public:
    using Clock = std::chrono::system_clock;
    static constexpr float kPauseSeconds = 20;
    static constexpr float kNoFillRetrySeconds = 60;
    static constexpr float kHouseCardSeconds = 3;
    static constexpr std::chrono::hours kAdLifetime{4};

    std::array<std::string, 4> adUnitIds;
    std::optional<Clock::time_point> ad;  // when loaded: the ad (its load time stands for it)
    Clock::time_point loadTime{};
    bool isLoadingAd = false;
    bool isShowingAd = false;
    bool splAdsShowed = false;
    double lastTimeAdShowed = -20;  // game time

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();
    // The app-open pause starts now.
    void ResetTimeShowAds();
    // The platform's app-state notification.
    void OnAppStateChanged(bool foreground);

    // Test support: the clock the availability reads.
    static inline Clock::time_point (*now)() = [] { return Clock::now(); };

  private:
    void LoadWithFloors(int index);
    void LoadUnit(int index, bool withFloors);
    void Loaded();
    void Dismissed();
    ng::Routine RetryLater(float seconds);
    ng::Routine HouseCardTimeout();
    int foregroundHook_ = -1;
    uint64_t showRequest_ = 0;
};
