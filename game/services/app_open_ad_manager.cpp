/*
 * Keeps one app-open ad loaded and presents it on the first successful load and on returns to the
 * foreground. LoadAd goes through LoadWithFloors or straight to LoadUnit, which ends in Loaded or
 * in a delayed retry. ShowAdIfAvailable presents the ad, and Dismissed clears it and loads the
 * next. The flags isLoadingAd and isShowingAd keep loads and shows from overlapping, so each path
 * has to reset them before it calls LoadAd again.
 */
#include "game/services/app_open_ad_manager.h"

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/vexlo_settings.h"
#include "game/services/ad_request_log.h"
#include "game/services/api.h"
#include "game/services/house_ad_views.h"

namespace {
AdsBackEnd Source() {
    return API::backEnd;
}
}  // namespace

void AppOpenAdManager::OnCreate() {
    CheckInstance();
}

void AppOpenAdManager::OnStart() {
    adUnitIds = LoadVexloSettings().appOpenAdUnitIds;
    if (auto* input = engine().GetSystem<ng::InputSystem>()) {
        ng::Handle<AppOpenAdManager> self(this);
        // The input system may call this after the manager is gone, hence the handle.
        input->foregroundChanged.push_back([self](bool foreground) {
            if (AppOpenAdManager* m = self.Get()) m->OnAppStateChanged(foreground);
        });
    }
    LoadAd();  // the source is ready at once
}

void AppOpenAdManager::OnDestroy() {}

// An ad loaded at 08:00 is available until just before 12:00; at 12:00 exactly it has expired.
bool AppOpenAdManager::IsAdAvailable() const {
    return ad.has_value() && now() - loadTime < kAdLifetime;
}

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
    if (foreground) ShowAdIfAvailable();
}

// Uses game time, the same clock that ShowAdIfAvailable compares with, and not the wall clock that
// dates the load.
void AppOpenAdManager::ResetTimeShowAds() {
    lastTimeAdShowed = engine().time().time;
}

void AppOpenAdManager::LoadAd() {
    if (isLoadingAd || IsAdAvailable()) return;
    isLoadingAd = true;
    const FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
    if (remote && remote->GetGameRemote().useAppopenFloor) {
        LoadWithFloors(0);
    } else {
        // Index 3 is the unit without a floor; 0 to 2 are the ones LoadWithFloors walks through.
        LoadUnit(3, false);
    }
}

// Tries units 0, 1 and 2 in turn, skipping empty ids. isLoadingAd stays true for the whole walk,
// so another LoadAd cannot start a second one.
void AppOpenAdManager::LoadWithFloors(int index) {
    if (index > 2) {
        ng::log::Info("AppOpenAdManager: No ads found for all ad IDs");
        // Must be false before the retry fires, or LoadAd would return at once and loading would
        // stop for good.
        isLoadingAd = false;
        StartRoutine(RetryLater(60), "Retry");
        return;
    }
    if (adUnitIds[static_cast<size_t>(index)].empty()) {
        ng::log::Info("AppOpenAdManager: adId is null or empty, skipping...");
        LoadWithFloors(index + 1);
        return;
    }
    LoadUnit(index, true);
}

void AppOpenAdManager::LoadUnit(int index, bool withFloors) {
    if (Source() != AdsBackEnd::Off) {
        Loaded();
        return;
    }
    ng::log::Info("AppOpenAdManager: Failed to load the ad. (reason: no fill)");
    if (withFloors) {
        LoadWithFloors(index + 1);
        return;
    }
    // The unit without a floor keeps failing: wait before asking it again.
    isLoadingAd = false;
    StartRoutine(RetryLater(kNoFillRetrySeconds), "Retry");
}

ng::Routine AppOpenAdManager::RetryLater(float seconds) {
    co_await ng::WaitRealSeconds{seconds};
    LoadAd();
}

void AppOpenAdManager::Loaded() {
    ad = now();
    loadTime = *ad;
    isLoadingAd = false;
    ng::log::Info("AppOpenAdManager: Load ads successfully");
    if (!splAdsShowed) {
        // Set before showing: with the grant back end the show dismisses and loads again within
        // this call, and an unset flag would make that recurse without end.
        splAdsShowed = true;
        ShowAdIfAvailable();
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    // lastTimeAdShowed starts at -20, so at game time 0 the difference is 20, which is not below
    // the pause, and the first ad may show.
    if (engine().time().time - lastTimeAdShowed < kPauseSeconds) return;
    if (!IsAdAvailable()) {
        // An expired ad is dropped and a new one requested. Once the first ad of the run has been
        // shown, the new one waits for the next return to the foreground.
        ad.reset();
        LoadAd();
        return;
    }
    if (isShowingAd) return;
    const uint64_t request = AdRequestLog::Begin("app_open", "None");
    isShowingAd = true;  // presented
    if (Source() == AdsBackEnd::Grant) {
        AdRequestLog::Finish(request, "shown");
        // showRequest_ is still 0 on this path, so Dismissed does not finish the request a second
        // time.
        Dismissed();
        return;
    }
    HouseAdViews* views = HouseAdViews::Ensure(engine());
    views->ShowCard(HouseAdViews::CardKind::AppOpen);
    views->countdownText->text.clear();
    showRequest_ = request;
    ng::Handle<AppOpenAdManager> self(this);
    views->closeButton->onClick.RemoveAllListeners();
    views->closeButton->onClick.AddListener([self] {
        if (AppOpenAdManager* m = self.Get()) m->Dismissed();
    });
    StartRoutine(HouseCardTimeout(), "HouseCard");
}

ng::Routine AppOpenAdManager::HouseCardTimeout() {
    co_await ng::WaitRealSeconds{kHouseCardSeconds};
    if (isShowingAd) Dismissed();
}

void AppOpenAdManager::Dismissed() {
    // The close button and the timeout both end here; whichever comes second finds the flag down
    // and does nothing.
    if (!isShowingAd) return;
    StopRoutine("HouseCard");
    if (showRequest_) AdRequestLog::Finish(showRequest_, "shown");
    showRequest_ = 0;
    if (Source() == AdsBackEnd::House) {
        if (auto* views = engine().FindObjectOfType<HouseAdViews>(true)) {
            views->HideCard();
            views->closeButton->onClick.RemoveAllListeners();
        }
    }
    // LoadAd returns early while an ad is available, so the used one has to go first.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}
