#include "game/services/api.h"

#include "engine/core/log.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/feedback/toast_mgr.h"

namespace {
bool RemoveAdsSet() {
    GameData* data = GameData::I();
    return data && data->RemoveAds();
}
}  // namespace

void API::OnCreate() {
    if (!CheckInstance()) return;
    ApiInfor = ApiInforAndroid;
    if (!adsManager) adsManager = gameObject().GetComponent<AdsManager>();
    if (!adsManager) adsManager = gameObject().AddComponent<AdsManager>();
}

void API::OnStart() {
    if (loadingObj) loadingObj->SetActive(false);
    StartRoutine(StartupAds(), "StartupAds");
    InitAds();
}

ng::Routine API::StartupAds() {
    co_await ng::WaitRealSeconds{kStartupAdsDelay};
    InitAds();
    ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
}

bool API::HasTurnOffInternet() const { return networkReachable && !networkReachable(); }

void API::InitAds() {
    if (finishSetData) return;
    if (ApiInfor.UseGDPR) {
        GameData* data = GameData::I();
        if (!data || !data->GDPRShowed()) return;  // the consent panel runs it once answered
    }
    if (adsManager) adsManager->Init(ApiInfor);
    finishSetData = true;
}

void API::ShowBanner(BannerPosition position, AnalyticID::BannerPlaceID place) {
    if (!ApiInfor.IsUseBanner || RemoveAdsSet() || HasTurnOffInternet() || !adsManager) return;
    IsBannerShowing = true;
    adsManager->ShowAdsBanner(position, place);
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, true);
}

void API::HideBanner() {
    IsBannerShowing = false;
    if (adsManager) adsManager->HideAdsBanner();
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, false);
}

void API::ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID place) {
    if (RemoveAdsSet() || !ApiInfor.IsUseInterstitial || HasTurnOffInternet() || !adsManager) {
        if (onClosed) onClosed(false);
        return;
    }
    adsManager->ShowAdsInterstitial(std::move(onClosed), place);
}

bool API::IsRewardLoaded() {
    if (HasTurnOffInternet()) return false;
    return adsManager && adsManager->IsRewardAdAvailable();
}

void API::ShowReward(std::function<void(bool)> callBack, AnalyticID::RewardPlaceID place) {
    _onRewardSuccess = std::move(callBack);
    LogAnalyticsEvent("RewardVideoAd", {{"AdRequest", ToString(place)}});
    if (!adsManager || !adsManager->IsRewardAdAvailable()) {
        ToastMgr::Show(kNoVideoToast);
        CallbackRewardVideo(false);
        return;
    }
    ng::Handle<API> self(this);
    adsManager->ShowAdsReward(
        [self](bool earned) {
            if (API* api = self.Get()) api->CallbackRewardVideo(earned);
        },
        place);
}

void API::CallbackRewardVideo(bool success) {
    if (loadingObj) loadingObj->SetActive(false);
    // Taken out first: the caller may start the next request from inside its callback.
    std::function<void(bool)> caller = std::move(_onRewardSuccess);
    _onRewardSuccess = nullptr;
    if (!success) {
        if (caller) caller(false);
        return;
    }
    const int32_t bonus = FirebaseRemote::Instance() ? FirebaseRemote::Instance()->GetGameRemote().BonusDiamondRewardAds : 0;
    if (bonus >= 1) {
        if (GameData* data = GameData::I()) data->SetDiamond(data->Diamond() + bonus);
        LogAnalyticsEvent("diamond_earn", {{"value", std::to_string(bonus)}, {"placement", "reward_ads"}});
    }
    if (caller) caller(true);
    ToastMgr::Show(kRewardToast);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
}

void API::ShowLoading(std::function<void()> callback) { StartRoutine(Loading(std::move(callback)), "ShowLoading"); }

ng::Routine API::Loading(std::function<void()> callback) {
    if (loadingObj) loadingObj->SetActive(true);
    co_await ng::WaitRealSeconds{ApiInfor.TimeLoading};
    if (loadingObj) loadingObj->SetActive(false);
    if (callback) callback();
}
