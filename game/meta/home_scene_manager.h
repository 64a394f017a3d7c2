#pragma once
// HomeSceneManager: the home scene's start. At creation it opens the home menu on a fresh UI stack
// and fades the music back in; at start it opens at most one popup by itself (the first-profile
// popup on the first launch, else the daily reward when one is due) and shows the banner.
#include <functional>

#include "engine/core/component.h"

class HomeSceneManager : public ng::Component {
  public:
    // Today as the day of the year of the game clock, 1..366 (replaceable by tests).
    static inline std::function<int()> today;
    static int Today();

    void OnCreate() override;
    void OnStart() override;

    // Which popup opens by itself today: "Popup/FirstEditProfilePopup", "Popup/DailyRewardPopup" or
    // "" (consumes canShowProfile when it is set).
    static const char* DecideAutomaticPopup();

  private:
    bool isShowFirstProfile = false;
    bool isShowDaily = false;
};
