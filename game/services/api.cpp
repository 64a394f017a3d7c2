/*
 * Gates each ad request on the settings record, the player's progress and the network, passes it
 * to the AdsManager component and routes the answer back to the caller. OnCreate picks the manager
 * and hooks the remote config events, and OnStart tries InitAds, which StartupAds and the consent
 * panel call again until it goes through. Banner changes travel on as BannerShowing events, which
 * panels listen to. Rewarded answers are matched by request number before CallbackRewardVideo pays
 * out. The review prompt runs beside this on the win count and the house views.
 */
#include "game/services/api.h"

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/event_dispatcher.h"
#include "game/services/ad_request_log.h"
#include "game/services/house_ad_views.h"
#include "game/services/house_ads_manager.h"

using ng::platform::KeyValueStore;

namespace {
// Without a GameData the player counts as not having removed the ads, so ads stay on.
bool RemoveAdsSet() {
    GameData* data = GameData::I();
    return data && data->RemoveAds();
}
}  // namespace

::ApiInfor API::ShippedSettings() {
    ::ApiInfor info;
    info.IsUseBanner = true;
    info.IsUseInterstitial = true;
    info.IsUseReward = true;
    info.UseGDPR = true;
    return info;
}

// A duplicate leaves at the first line with both hook ids still 0, so its OnDestroy removes
// nothing. The static backEnd has to be set before this runs, because the manager is chosen only
// here.
void API::OnCreate() {
    if (!CheckInstance()) return;
    ApiInfor = ApiInforAndroid;
    // A manager already on the object wins over backEnd. Off still adds a plain AdsManager, so the
    // pointer is set for every listed back end.
    if (!adsManager) adsManager = gameObject().GetComponent<AdsManager>();
    if (!adsManager) {
        switch (backEnd) {
            case AdsBackEnd::House:
                adsManager = gameObject().AddComponent<HouseAdsManager>();
                break;
            case AdsBackEnd::Grant:
                adsManager = gameObject().AddComponent<GrantAdsManager>();
                break;
            case AdsBackEnd::Off:
                adsManager = gameObject().AddComponent<AdsManager>();
                break;
        }
    }
    if (!loadingObj && backEnd == AdsBackEnd::House)
        loadingObj = HouseAdViews::Ensure(engine())->loadingCover;
    ng::Handle<API> self(this);
    // The scene's record becomes the remote default under apiKey. The handle guards both hooks
    // against a facade that is already gone.
    defaultsHook_ = FirebaseRemote::OnSetDefault.Add([self](RemoteDefaultsMap& defaults) {
        if (API* api = self.Get()) defaults[api->apiKey] = ToJsonText(api->ApiInforAndroid);
    });
    fetchedHook_ = FirebaseRemote::OnSetDataCompleted.Add([self] {
        if (API* api = self.Get()) api->ApplyRemoteSettings();
    });
}

void API::OnDestroy() {
    if (defaultsHook_) FirebaseRemote::OnSetDefault.Remove(defaultsHook_);
    if (fetchedHook_) FirebaseRemote::OnSetDataCompleted.Remove(fetchedHook_);
    defaultsHook_ = fetchedHook_ = 0;
}

void API::OnStart() {
    if (loadingObj) loadingObj->SetActive(false);
    // The first InitAds runs right away; the routine tries again after the delay, when an answer
    // to the consent panel may have arrived, and then asks for the banner.
    StartRoutine(StartupAds(), "StartupAds");
    InitAds();
    GameData* data = GameData::I();
    // FirstOpen is false until the first run is recorded here, so a true value means the game has
    // been opened before. isFirstOpenTime then stays true for the rest of this run.
    if (data && !data->FirstOpen()) {
        data->SetFirstOpen(true);
        isFirstOpenTime = true;  // the splash reads it for the first-profile popup
    }
}

ng::Routine API::StartupAds() {
    co_await ng::WaitRealSeconds{kStartupAdsDelay};
    InitAds();
    ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
}

void API::DebugLog(const std::string& text) const {
    if (ApiInfor.IsEnableDebug) ng::log::Info("Tag Vexlo log " + text);
}

void API::ApplyRemoteSettings() {
    const FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
    const std::string text = remote ? remote->GetRemoteString(apiKey) : std::string();
    // Logged before the new record is applied, so the IsEnableDebug of the old record decides
    // whether this line appears.
    DebugLog(" FirebaseRemote - key " + apiKey + ":" + text);
    if (text.empty()) return;
    ::ApiInfor next = ApiInfor;
    // Parsed into a copy, so a failed parse cannot leave ApiInfor half changed. After a good parse
    // the manager's Init is not run again, but ShowBanner and ShowFull read the new flags at their
    // next call.
    if (!ApiInforFromJson(text, next)) {
        ng::log::Warning("API: the remote " + apiKey +
                         " is not an ad settings record; keeping the one in use");
        return;
    }
    ApiInfor = next;
}

bool API::HasTurnOffInternet() const {
    return networkReachable && !networkReachable();
}

// Runs the manager's Init at most once. While consent is required and unanswered it returns with
// finishSetData still false, which is what lets a later call succeed.
void API::InitAds() {
    if (finishSetData) return;
    if (ApiInfor.UseGDPR) {
        GameData* data = GameData::I();
        if (!data || !data->GDPRShowed()) return;  // the consent panel runs it once answered
    }
    if (adsManager) adsManager->Init(ApiInfor);
    finishSetData = true;
}

// A refused request is only logged: it posts no event and leaves IsBannerShowing and a banner
// already on screen as they were.
void API::ShowBanner(BannerPosition position, AnalyticID::BannerPlaceID place) {
    if (!ApiInfor.IsUseBanner || RemoveAdsSet() || HasTurnOffInternet() || !adsManager ||
        !adsManager->HasBanner()) {
        AdRequestLog::Begin("banner", ToString(place), "skipped");
        return;
    }
    AdRequestLog::Begin("banner", ToString(place), "shown");
    IsBannerShowing = true;
    adsManager->ShowAdsBanner(position, place);
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, true);
}

// Can be called with no banner up: the log entry is skipped then, but the manager is still told to
// hide and the event still goes out.
void API::HideBanner() {
    if (IsBannerShowing) AdRequestLog::Begin("banner", "", "hidden");
    IsBannerShowing = false;
    if (adsManager) adsManager->HideAdsBanner();
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, false);
}

void API::ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID place) {
    if (RemoveAdsSet() || !ApiInfor.IsUseInterstitial || HasTurnOffInternet() || !adsManager) {
        AdRequestLog::Begin("interstitial", ToString(place), "skipped");
        if (onClosed) onClosed(false);
        return;
    }
    const uint64_t request = AdRequestLog::Begin("interstitial", ToString(place));
    // The closure holds only the request number and the caller's function, not the facade, so it
    // needs no handle.
    adsManager->ShowAdsInterstitial(
        [request, onClosed = std::move(onClosed)](bool shown) {
            AdRequestLog::Finish(request, shown ? "shown" : "not_shown");
            if (onClosed) onClosed(shown);
        },
        place);
}

bool API::IsRewardLoaded() {
    if (HasTurnOffInternet()) return false;
    return adsManager && adsManager->IsRewardAdAvailable();
}

// RemoveAds is not consulted here: a player who removed the ads can still choose to watch a video
// for a reward.
void API::ShowReward(std::function<void(bool)> callBack, AnalyticID::RewardPlaceID place) {
    if (rewardRequest_) AdRequestLog::Finish(rewardRequest_, "replaced");
    _onRewardSuccess = std::move(callBack);
    LogAnalyticsEvent("RewardVideoAd", {{"AdRequest", ToString(place)}});
    if (!adsManager || !adsManager->IsRewardAdAvailable()) {
        // Cleared before the callback runs, because the caller may start another request from
        // inside it and that number must survive.
        rewardRequest_ = 0;
        AdRequestLog::Begin("rewarded", ToString(place), "unavailable");
        ToastMgr::Show(kNoVideoToast);
        CallbackRewardVideo(false);
        return;
    }
    const uint64_t request = AdRequestLog::Begin("rewarded", ToString(place));
    // Set before the manager is called, since a back end may answer inside ShowAdsReward and the
    // closure compares against this field. If request 8 has replaced 7, a late answer to 7 is
    // logged but fails the test and pays nothing.
    rewardRequest_ = request;
    ng::Handle<API> self(this);
    adsManager->ShowAdsReward(
        [self, request](bool earned) {
            AdRequestLog::Finish(request, earned ? "granted" : "not_granted");
            API* api = self.Get();
            if (!api || api->rewardRequest_ != request) return;  // a newer request took its place
            api->rewardRequest_ = 0;
            api->CallbackRewardVideo(earned);
        },
        place);
}

void API::CallbackRewardVideo(bool success) {
    if (loadingObj) loadingObj->SetActive(false);
    // Taken out first: the caller may start the next request from inside its callback.
    std::function<void(bool)> caller = std::move(_onRewardSuccess);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly before any
    // caller runs.
    _onRewardSuccess = nullptr;
    if (!success) {
        if (caller) caller(false);
        return;
    }
    // The bonus comes from the remote game settings and is added on top of whatever the caller
    // grants. With 120 diamonds and a bonus of 5 the player has 125 before the caller runs; a
    // bonus of 0 or less adds nothing.
    const int32_t bonus =
        FirebaseRemote::Instance() ? FirebaseRemote::Instance()->GetGameRemote().BonusDiamondRewardAds : 0;
    if (bonus >= 1) {
        if (GameData* data = GameData::I()) data->SetDiamond(data->Diamond() + bonus);
        ReportCurrencyEarn("diamond", bonus, "reward_ads");
    }
    // The caller goes before UpdateData, so listeners that refresh on the event see what the
    // caller has just granted.
    if (caller) caller(true);
    ToastMgr::Show(kRewardToast);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
}

void API::ShowLoading(std::function<void()> callback) {
    StartRoutine(Loading(std::move(callback)), "ShowLoading");
}

// The cover is taken down before the callback, so an ad or screen opened by the callback does not
// start beneath it.
ng::Routine API::Loading(std::function<void()> callback) {
    if (loadingObj) loadingObj->SetActive(true);
    co_await ng::WaitRealSeconds{ApiInfor.TimeLoading};
    if (loadingObj) loadingObj->SetActive(false);
    if (callback) callback();
}

// --- review ------------------------------------------------------------------------------------

void API::RequestReview() {
    // With a stored count of 0 the first call raises it to 1, and the second finds 1 and asks.
    // That branch leaves the count alone; from the third call on IsRated blocks it and counting
    // resumes. With the back end off nothing is marked, so the next call comes here again.
    if (!IsRated() && WinCount() == 1) {
        // The review service of the back end: the house prompt, an instant yes, or none at all.
        if (backEnd == AdsBackEnd::Off) {
            AdRequestLog::Begin("review", "", "unavailable");
            return;
        }
        LaunchReviewFlow();
        // Marks that the player has been asked, whatever the answer. Agreement is stored
        // separately, in GameData, by CloseRatePrompt.
        SetIsRated(true);
        return;
    }
    SetWinCount(WinCount() + 1);
}

void API::LaunchReviewFlow() {
    if (backEnd != AdsBackEnd::House) {
        AdRequestLog::Begin("review", "", "launched");
        return;
    }
    AdRequestLog::Begin("review", "", "prompted");
    HouseAdViews* views = HouseAdViews::Ensure(engine());
    views->ShowRateUs(true);
    ng::Handle<API> self(this);
    // The house views are reused, so old listeners must go first or one tap would also run those
    // of earlier prompts.
    views->rateButton->onClick.RemoveAllListeners();
    views->rateButton->onClick.AddListener([self] {
        if (API* api = self.Get()) api->CloseRatePrompt(true);
    });
    views->laterButton->onClick.RemoveAllListeners();
    views->laterButton->onClick.AddListener([self] {
        if (API* api = self.Get()) api->CloseRatePrompt(false);
    });
    // A timer left from an earlier prompt would close this one too soon.
    StopRoutine("RatePrompt");
    StartRoutine(RatePromptTimeout(), "RatePrompt");
}

ng::Routine API::RatePromptTimeout() {
    co_await ng::WaitRealSeconds{kRatePromptSeconds};
    CloseRatePrompt(false);
}

void API::CloseRatePrompt(bool rated) {
    StopRoutine("RatePrompt");
    // Looks the views up instead of calling Ensure, so closing does not create them.
    if (auto* views = engine().FindObjectOfType<HouseAdViews>(true)) views->ShowRateUs(false);
    if (!rated) return;
    if (GameData* data = GameData::I()) data->SetRated(true);
    ToastMgr::Show(kRateThanksToast);
}

// --- stored properties -------------------------------------------------------------------------

int API::WinCount() {
    return KeyValueStore::GetInt("WinCount");
}
void API::SetWinCount(int value) {
    KeyValueStore::SetInt("WinCount", value);
}
bool API::IsRated() {
    return KeyValueStore::GetInt("IsRated") != 0;
}
void API::SetIsRated(bool value) {
    KeyValueStore::SetInt("IsRated", value ? 1 : 0);
}
// Gives the text "0" when no day has been stored.
std::string API::StartDay() {
    return KeyValueStore::GetString("StartDay", "0");
}
void API::SetStartDay(const std::string& value) {
    KeyValueStore::SetString("StartDay", value);
}
int API::PlayedDay() {
    return KeyValueStore::GetInt("PlayedDay");
}
void API::SetPlayedDay(int value) {
    KeyValueStore::SetInt("PlayedDay", value);
}
int API::StartVersion() {
    return KeyValueStore::GetInt("StartVersion");
}
void API::SetStartVersion(int value) {
    KeyValueStore::SetInt("StartVersion", value);
}
bool API::IsRemoveAds() {
    return RemoveAdsSet();
}
// True once OnStart has recorded the first run, so it does not mean that this run is the first.
bool API::FirstOpen() {
    GameData* data = GameData::I();
    return data && data->FirstOpen();
}
