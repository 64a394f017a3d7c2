#include "game/meta/home_scene_manager.h"

#include "engine/core/log.h"
#include "game/data/game_clock.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/meta/daily_reward_popup.h"
#include "game/meta/optional_screen.h"
#include "game/meta/splash_scene_manager.h"
#include "game/services/api.h"

int HomeSceneManager::Today() {
    if (today) return today();
    return GameClock::DayOfYear();
}

void HomeSceneManager::OnCreate() {
    CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::HomeMenu);
    if (AudioManager::Exists()) AudioManager::Instance()->FadeVolumnMusic(true);
}

const char* HomeSceneManager::DecideAutomaticPopup() {
    if (SplashSceneManager::canShowProfile) {
        SplashSceneManager::canShowProfile = false;
        return GlobalUIInfo::FirstEditProfilePopup;
    }
    // The calendar's own rule: one claim a calendar day, a new player meets it on the visit after
    // the first victory, a finished week starts again on a new day.
    return DailyRewardPopup::ShouldOpenOnHome(Today()) ? GlobalUIInfo::DailyRewardPopup : "";
}

void HomeSceneManager::OnStart() {
    const std::string popup = DecideAutomaticPopup();
    isShowFirstProfile = popup == GlobalUIInfo::FirstEditProfilePopup;
    isShowDaily = popup == GlobalUIInfo::DailyRewardPopup;
    if (!popup.empty()) PushIfRegistered(popup);
    if (API::Exists()) API::Instance()->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    SplashSceneManager::StopTiming();
}
