#include "game/meta/home_scene_manager.h"

#include <ctime>

#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/meta/optional_screen.h"
#include "game/meta/splash_scene_manager.h"
#include "game/services/api.h"

int HomeSceneManager::Today() {
    if (today) return today();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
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
    GameData* data = GameData::I();
    if (!data) return "";
    const int day = Today();
    bool due = data->DayClamReward() != day && data->IndexOfDayDaily() <= 6;
    // A new player meets the calendar on the visit after the first victory, not on arrival.
    if (due && data->FirstDay() == day) due = data->CountGamePlay() == 1;
    return due ? GlobalUIInfo::DailyRewardPopup : "";
}

void HomeSceneManager::OnStart() {
    const std::string popup = DecideAutomaticPopup();
    isShowFirstProfile = popup == GlobalUIInfo::FirstEditProfilePopup;
    isShowDaily = popup == GlobalUIInfo::DailyRewardPopup;
    if (!popup.empty()) PushIfRegistered(popup);
    if (API::Exists()) API::Instance()->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    SplashSceneManager::StopTiming();
}
