/*
 * Runs an ad request from call to callback. A request stores its callback, passes through the
 * facade's loading step when there is a facade, and then shows a card, pauses the game and starts
 * a countdown; CloseCard undoes all this and reports the result. The state showing_ ties the steps
 * together: it refuses a new card while one is up and tells the shared click and close handlers
 * which kind they serve. The second back end skips the screens and calls back before the request
 * returns.
 */
#include "game/services/house_ads_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/event_dispatcher.h"
#include "game/services/analytics_log.h"
#include "game/services/api.h"
#include "game/services/house_ad_views.h"

namespace {
API* Facade() {
    return API::Exists() ? API::Instance() : nullptr;
}

// Read at each request, so a changed setting counts from the next one. The fallback serves only
// when there is no facade.
int32_t Interval(const ApiInfor& fallback) {
    API* api = Facade();
    return api ? api->ApiInfor.InterstitialInterval : fallback.InterstitialInterval;
}
}  // namespace

HouseAdViews* HouseAdsManager::views() {
    return HouseAdViews::Ensure(engine());
}

// The settings are not used here; the flag is what lets ShowAdsInterstitial pass its first test.
void HouseAdsManager::Init(const ApiInfor&) {
    initialised = true;
    AdsLog("house ads ready", LogType::Debug);
}

void HouseAdsManager::ShowAdsBanner(BannerPosition position, AnalyticID::BannerPlaceID place) {
    mBannerPosition = position;
    mBannerPlaceID = place;
    HouseAdViews* v = views();
    v->ShowBanner("New skins every week: tap to see!");
    ng::Handle<HouseAdsManager> self(this);
    // Cleared first, or every further call would add a listener and one tap would be logged
    // several times. The place is read at the tap, so it is that of the latest call.
    v->bannerButton->onClick.RemoveAllListeners();
    v->bannerButton->onClick.AddListener([self] {
        if (HouseAdsManager* m = self.Get())
            LogAnalyticsEvent("BannerAd", {{"AdClicked", ToString(m->mBannerPlaceID)}});
    });
    API::IsBannerShowing = true;
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, true);
}

void HouseAdsManager::HideAdsBanner() {
    // Looks the screens up instead of calling views(), which would build them just to hide a
    // banner. The event is posted either way.
    if (auto* v = engine().FindObjectOfType<HouseAdViews>(true)) v->HideBanner();
    EventDispatcherExtension::PostEvent(this, EventID::BannerShowing, false);
}

void HouseAdsManager::ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID place) {
    mInterstitialAdCallback = std::move(onClosed);
    mInterPlaceID = place;
    LogAnalyticsEvent("InterstitialAd", {{"AdRequest", ToString(place)}});
    const double now = engine().time().time;
    // The interval is inclusive: with 30 seconds and the last card at 100, a request at 125 is
    // refused and one at 130 passes. The last time starts at 0, so the first interstitial also
    // waits for game time to reach the interval.
    if (initialised && showing_ == Showing::None && interstitialReady &&
        now - _lastTimeShowInterstitial >= Interval({})) {
        ng::Handle<HouseAdsManager> self(this);
        auto show = [self] {
            if (HouseAdsManager* m = self.Get()) {
                StampAppOpenPause();
                m->ShowInterstitialCard();
            }
        };
        if (API* api = Facade()) {
            api->ShowLoading(show);
        } else {
            show();
        }
        return;
    }
    // The member is emptied before the call, so a callback that requests another ad can store its
    // own without losing it.
    AdCallback cb = std::move(mInterstitialAdCallback);
    mInterstitialAdCallback = nullptr;
    if (cb) cb(false);
    if (!interstitialReady) LoadInterstitialLater();
}

void HouseAdsManager::ShowInterstitialCard() {
    showing_ = Showing::Interstitial;
    HouseAdViews* v = views();
    v->ShowCard(HouseAdViews::CardKind::Interstitial);
    // Has to follow ShowCard, which switches the close button on. The countdown brings it back.
    v->closeButton->gameObject().SetActive(false);
    WireCardButtons();
    StampAppOpenPause();
    _lastTimeShowInterstitial = engine().time().time;
    interstitialReady = false;
    LogAnalyticsEvent("Inter_Impression");
    LogAnalyticsEvent("Ads_Impression");
    LogAnalyticsEvent("InterstitialAd", {{"AdDisplayed", ToString(mInterPlaceID)}});
    LogAttributionEvent("Inter_Impression");
    LogAttributionEvent("Ads_Impression");
    PauseGame(true);
    // Both countdowns run under this name, so CloseCard can stop either without knowing the kind.
    StartRoutine(InterstitialCountdown(), "CardCountdown");
}

// With 2 seconds to wait it shows "Close in 2" with an empty bar, then "Close in 1" at half, then
// a full bar and the close button. The wait is in real seconds because the card has set the time
// scale to 0.
ng::Routine HouseAdsManager::InterstitialCountdown() {
    HouseAdViews* v = views();
    for (int left = static_cast<int>(kInterstitialCloseSeconds); left > 0; --left) {
        v->countdownText->text = "Close in " + std::to_string(left);
        v->progressFill->fillAmount = 1.0f - static_cast<float>(left) / kInterstitialCloseSeconds;
        co_await ng::WaitRealSeconds{1};
    }
    v->countdownText->text.clear();
    v->progressFill->fillAmount = 1;
    v->closeButton->gameObject().SetActive(true);
}

bool HouseAdsManager::IsRewardAdAvailable() {
    return showing_ == Showing::None;
}

// Once the card is shown, onDone is answered by CloseCard; if another card is up, it gets false at
// once along with a toast.
void HouseAdsManager::ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID place) {
    mHaveRewarded = false;
    mRewardedAdCallback = std::move(onDone);
    mRewardPlaceID = place;
    if (!IsRewardAdAvailable()) {
        ToastMgr::Show(API::kNoVideoToast);
        AdCallback cb = std::move(mRewardedAdCallback);
        mRewardedAdCallback = nullptr;
        if (cb) cb(false);
        return;
    }
    ng::Handle<HouseAdsManager> self(this);
    auto show = [self] {
        if (HouseAdsManager* m = self.Get()) {
            StampAppOpenPause();
            m->ShowRewardedCard();
        }
    };
    if (API* api = Facade()) {
        api->ShowLoading(show);
    } else {
        show();
    }
}

void HouseAdsManager::ShowRewardedCard() {
    showing_ = Showing::Rewarded;
    HouseAdViews* v = views();
    v->ShowCard(HouseAdViews::CardKind::Rewarded);
    // The close button stays on from ShowCard, so the player may leave early and forgo the reward.
    WireCardButtons();
    PauseGame(true);
    LogAttributionEvent("Reward_Impression");
    LogAttributionEvent("Ads_Impression");
    LogAnalyticsEvent("Reward_Impression");
    LogAnalyticsEvent("Ads_Impression");
    LogAnalyticsEvent("RewardVideoAd", {{"AdDisplayed", ToString(mRewardPlaceID)}});
    StartRoutine(RewardCountdown(), "CardCountdown");
}

ng::Routine HouseAdsManager::RewardCountdown() {
    HouseAdViews* v = views();
    const double start = engine().time().unscaledTime;
    int shown = -1;
    while (true) {
        const double elapsed = engine().time().unscaledTime - start;
        if (elapsed >= kRewardSeconds) break;
        // Rounds up, so 0 seconds elapsed shows 5 and 4.2 shows 1. The small subtraction stops a
        // rounding error just above a whole number from showing one second too many.
        const int left = static_cast<int>(std::ceil(kRewardSeconds - elapsed - 1e-6));
        // The text is rebuilt only when the number changes, while the bar moves every frame.
        if (left != shown) {
            shown = left;
            v->countdownText->text = "Reward in " + std::to_string(left);
        }
        v->progressFill->fillAmount = static_cast<float>(elapsed / kRewardSeconds);
        co_await ng::NextFrame{};
    }
    v->progressFill->fillAmount = 1;
    v->countdownText->text = "Reward earned";
    v->cardCaption->text = "Reward earned! Close to collect it.";
    StampAppOpenPause();
    LogAttributionEvent("AdCompleted");
    LogAnalyticsEvent("RewardVideoAd", {{"AdCompleted", ToString(mRewardPlaceID)}});
    // Reached only when the full time has run. The card stays up, and CloseCard hands this flag to
    // the callback.
    mHaveRewarded = true;
}

// Run after ShowCard, which clears the art's listeners. The handles let a tap do nothing once this
// manager is gone, since the buttons live on another object.
void HouseAdsManager::WireCardButtons() {
    HouseAdViews* v = views();
    clicked_ = false;
    ng::Handle<HouseAdsManager> self(this);
    v->closeButton->onClick.RemoveAllListeners();
    v->closeButton->onClick.AddListener([self] {
        if (HouseAdsManager* m = self.Get()) m->CloseCard();
    });
    v->artButton->onClick.RemoveAllListeners();
    v->artButton->onClick.AddListener([self] {
        if (HouseAdsManager* m = self.Get()) m->ClickCard();
    });
}

void HouseAdsManager::ClickCard() {
    if (showing_ == Showing::None || clicked_) return;
    clicked_ = true;
    if (showing_ == Showing::Interstitial) {
        LogAttributionEvent("Inter_Click");
        LogAttributionEvent("Ads_Click");
        LogAnalyticsEvent("Inter_Click");
        LogAnalyticsEvent("Ads_Click");
        LogAnalyticsEvent("InterstitialAd", {{"AdClicked", ToString(mInterPlaceID)}});
        return;
    }
    LogAttributionEvent("AdClicked");
    LogAnalyticsEvent("RewardVideoAd", {{"AdClicked", ToString(mRewardPlaceID)}});
}

void HouseAdsManager::CloseCard() {
    if (showing_ == Showing::None) return;
    const Showing was = showing_;
    // Cleared before anything else, so a second tap on close returns at the guard and the callback
    // may request the next ad.
    showing_ = Showing::None;
    // Without this, the countdown of a card closed early would run on and mark the reward as
    // earned.
    StopRoutine("CardCountdown");
    views()->HideCard();
    views()->closeButton->onClick.RemoveAllListeners();
    views()->artButton->onClick.RemoveAllListeners();
    StampAppOpenPause();
    // The game runs again, with its sound, before the callback is called.
    PauseGame(false);
    if (was == Showing::Interstitial) {
        ++retryAttempt;
        LoadInterstitialLater();
        LogAnalyticsEvent("InterstitialAd", {{"AdHidden", ToString(mInterPlaceID)}});
        AdCallback cb = std::move(mInterstitialAdCallback);
        mInterstitialAdCallback = nullptr;
        if (cb) cb(true);
        return;
    }
    LogAnalyticsEvent("RewardVideoAd", {{"AdHidden", ToString(mRewardPlaceID)}});
    AdCallback cb = std::move(mRewardedAdCallback);
    mRewardedAdCallback = nullptr;
    if (cb) cb(mHaveRewarded);
}

void HouseAdsManager::LoadInterstitialLater() {
    if (loading_) return;
    loading_ = true;
    // The wait doubles with each closed interstitial: 2 seconds after the first, 4 after the
    // second, and 64 from the sixth on.
    const float wait = std::pow(2.0f, static_cast<float>(std::min(6, retryAttempt)));
    StartRoutine(LoadAfter(wait), "LoadInterstitial");
}

ng::Routine HouseAdsManager::LoadAfter(float seconds) {
    co_await ng::WaitRealSeconds{seconds};
    interstitialReady = true;
    loading_ = false;
}

void HouseAdsManager::PauseGame(bool paused) {
    // A repeated pause would save the zero time scale and the silent volume as the values to
    // restore.
    if (paused == paused_) return;
    paused_ = paused;
    ng::Time& t = engine().time();
    auto* audio = engine().GetSystem<ng::audio::AudioSystem>();
    if (paused) {
        savedTimeScale_ = t.timeScale;
        t.timeScale = 0;
        if (audio) {
            savedMasterDb_ = audio->mixer().Decibels(ng::audio::Group::Master);
            audio->mixer().SetDecibels(ng::audio::Group::Master, ng::audio::Mixer::kSilentDb);
        }
        return;
    }
    // Restored only if still 0, so a time scale that other code set during the card is kept.
    if (t.timeScale == 0) t.timeScale = savedTimeScale_;
    if (audio) audio->mixer().SetDecibels(ng::audio::Group::Master, savedMasterDb_);
}

// --- grant -------------------------------------------------------------------------------------

void GrantAdsManager::Init(const ApiInfor&) {
    AdsLog("ads back end that grants every request", LogType::Debug);
}

// The callback runs inside this call, so the caller must have its own state ready beforehand.
void GrantAdsManager::ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID place) {
    LogAnalyticsEvent("InterstitialAd", {{"AdRequest", ToString(place)}});
    StampAppOpenPause();
    LogAnalyticsEvent("InterstitialAd", {{"AdDisplayed", ToString(place)}});
    LogAnalyticsEvent("InterstitialAd", {{"AdHidden", ToString(place)}});
    if (onClosed) onClosed(true);
}

// Logs the same sequence of analytics steps as a rewarded card watched to its end, then grants the
// reward within the call.
void GrantAdsManager::ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID place) {
    StampAppOpenPause();
    LogAnalyticsEvent("RewardVideoAd", {{"AdDisplayed", ToString(place)}});
    LogAnalyticsEvent("RewardVideoAd", {{"AdCompleted", ToString(place)}});
    LogAnalyticsEvent("RewardVideoAd", {{"AdHidden", ToString(place)}});
    if (onDone) onDone(true);
}
