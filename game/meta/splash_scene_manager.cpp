/*
 * Drives the start of the game with routines that end either by loading a scene or by leaving a
 * panel on screen. OnCreate builds the menu and hooks the retry callback; OnStart then starts
 * Sequence. A failed connectivity check ends that routine, and the panel's callback carries on
 * through CheckRetry and Retry, a shorter path that does not repeat the content load, music or
 * consent step. StopTiming is static and reads the start time OnCreate stored, so it needs no
 * splash object.
 */
#include "game/meta/splash_scene_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/meta/connectivity_screens.h"
#include "game/meta/optional_screen.h"
#include "game/meta/scene_load_manager.h"
#include "game/services/api.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/internet_checker.h"
#include "game/services/moregame_manager.h"
#include "game/services/tracking_manager.h"

void SplashSceneManager::OnCreate() {
    // When CheckInstance refuses this object, nothing below runs: the shared start time is kept
    // and no second menu is built.
    if (!CheckInstance()) return;
    startTime = static_cast<float>(engine().time().unscaledTime);
    if (BaseUIMenu* menu = CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::SplMenu)) {
        for (ng::GameObject* c : menu->gameObject().children())
            if (c->name() == "logo") logo = c;
        NetworkManager::Build(engine(), &menu->gameObject())->onRetry = [this] { CheckRetry(); };
    }
    // The facade's start-up has run by now (it lives from the boot scene on) and said whether
    // this is the device's first launch.
    if (API::isFirstOpenTime) canShowProfile = true;
}

void SplashSceneManager::OnStart() {
    StartRoutine(Sequence(), "Splash");
}

ng::Routine SplashSceneManager::Sequence() {
    co_await ng::WaitSeconds{kFirstWait};
    GameData* data = GameData::I();
    if (data) data->LoadAsset();
    if (AudioManager::Exists()) AudioManager::Instance()->PlayMusic("BGGameplay");
    if (!InternetChecker::Connected()) {
        ShowNoInternet();
        co_return;
    }
    co_await ng::WaitSeconds{kSecondWait};
    API* api = API::Exists() ? API::Instance() : nullptr;
    // ShowConsent stands last because it opens the panel; the checks before it must pass first. If
    // it finds no panel it returns false and the sequence goes on to home.
    if (api && api->CanShowGDPR() && data && !data->GDPRShowed() && ShowConsent()) {
        step_ = "consent";
        co_return;  // the panel loads the home scene itself once answered
    }
    if (AppOpenAdManager::Exists()) splAdsShowed = AppOpenAdManager::Instance()->splAdsShowed;
    if (!splAdsShowed) {
        if (MoregameManager::Instance) MoregameManager::Instance->ShowMoregameFull([](bool) {}, false);
    }
    step_ = "home";
    SceneLoadManager::Instance()->LoadSceneHome(true);
}

bool SplashSceneManager::ShowConsent() {
    // The scene's own panel wins over the registered popup.
    if (gdpr) {
        gdpr->SetActive(true);
        return true;
    }
    if (PushIfRegistered(kConsentPopup)) return true;
    ng::log::Info("splash: no consent panel, going on");
    return false;
}

void SplashSceneManager::ShowNoInternet() {
    step_ = "no internet";
    ng::log::Warning("splash: no internet connection");
    if (NetworkManager::Exists()) NetworkManager::Instance()->ShowPanel();
}

void SplashSceneManager::CheckRetry() {
    StartRoutine(Retry(), "Retry");
}

ng::Routine SplashSceneManager::Retry() {
    co_await ng::WaitSeconds{kRetryWait};
    if (!InternetChecker::Connected()) {
        ShowNoInternet();
        co_return;
    }
    if (logo) logo->SetActive(false);
    // No tracking-consent prompt is asked on these platforms: straight on.
    splAdsShowed = true;
    // Sequence copies the manager's flag into this class's, so both are set to keep them in
    // agreement.
    if (AppOpenAdManager::Exists()) AppOpenAdManager::Instance()->splAdsShowed = true;
    GameData* data = GameData::I();
    step_ = "home";
    // Either value being non-zero counts as having played; with no GameData the player goes to the
    // match.
    if (data && (data->CurrentLevel() != 0 || data->LevelUnlocked() != 0)) {
        SceneLoadManager::Instance()->LoadSceneHome(true);
    } else {
        SceneLoadManager::Instance()->LoadSceneGamePlay();
    }
}

void SplashSceneManager::StopTiming() {
    // Without an engine this returns before setting the flag, so a later call can still report.
    if (isTimingStopped || !HasGameEngine()) return;
    isTimingStopped = true;
    // Rounded to a tenth of a second: 7.26 becomes 72.6, then 73, and is sent as 7.3.
    const double seconds = std::round((GameEngine().time().unscaledTime - startTime) * 10.0) / 10.0;
    TrackGameEvent("splash_to_home", {{"loading_time", seconds}});
}
