#pragma once
// API: the services facade every screen goes through for ads. It checks the ad settings and the
// player's RemoveAds flag, delegates to the ads back end (AdsManager), shows the loading cover
// before a full-screen ad, pays the bonus after a rewarded video, tells the player when no video
// is available, keeps the ad settings record (the scene's record, then the remote "api_infor"),
// asks for a review at the second victory and starts the back end once consent allows it.
//
//   API::Instance()->ShowReward([](bool earned) { ... }, AnalyticID::RewardPlaceID::TrySkill);
//
// Every ShowReward and ShowFull caller gets exactly one callback. The facade keeps one pending
// rewarded caller: a second request replaces the first. Every request is noted in AdRequestLog.
// Lives on an object kept across scene changes (one per run; a second one removes itself). The
// back end is picked at creation from API::backEnd. Main thread only.
#include <functional>
#include <string>

#include "game/foundation/mono_singletons.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_log.h"

class API : public SceneSingleton<API> {
  public:
    static constexpr const char* kNoVideoToast = "Video Ads are unavailable at the moment";
    static constexpr const char* kRewardToast = "成功奖励";
    static constexpr const char* kRateThanksToast = "Thank you!";
    static constexpr float kStartupAdsDelay = 5.0f;     // real seconds
    static constexpr float kRatePromptSeconds = 10.0f;  // the house prompt leaves by itself

    std::string apiKey = "api_infor";
    ::ApiInfor ApiInforAndroid;
    ::ApiInfor ApiInforIOS;
    ::ApiInfor ApiInfor;  // the record in use
    ng::GameObject* loadingObj = nullptr;
    AdsManager* adsManager = nullptr;  // on this object; made from backEnd when none is given
    bool finishSetData = false;
    std::function<void(bool)> _onRewardSuccess;
    std::string messagingToken;

    static inline bool IsBannerShowing = false;
    static inline bool isFirstOpenTime = false;
    static inline int sVersionNumber = -1;
    // The back end new facades make (the app sets it from the settings and --ads).
    static inline AdsBackEnd backEnd = AdsBackEnd::Off;
    // Whether a network is reachable; until the connectivity probe lands the device is online.
    static inline std::function<bool()> networkReachable;

    // The ad settings the game ships with: every kind of ad on, consent asked first.
    static ::ApiInfor ShippedSettings();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ShowBanner(BannerPosition position, AnalyticID::BannerPlaceID place);
    void HideBanner();
    void ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID place);
    void ShowReward(std::function<void(bool)> callBack, AnalyticID::RewardPlaceID place);
    bool IsRewardLoaded();
    bool CanShowGDPR() const { return ApiInfor.UseGDPR; }
    bool HasTurnOffInternet() const;
    void InitAds();
    void ShowLoading(std::function<void()> callback);
    void RequestReview();
    // The back end's answer to a rewarded video.
    void CallbackRewardVideo(bool success);
    // Reads the remote "api_infor" into ApiInfor (a bad value keeps the record in use).
    void ApplyRemoteSettings();

    // Key-value store properties.
    static int WinCount();
    static void SetWinCount(int value);
    static bool IsRated();
    static void SetIsRated(bool value);
    static std::string StartDay();
    static void SetStartDay(const std::string& value);
    static int PlayedDay();
    static void SetPlayedDay(int value);
    static int StartVersion();
    static void SetStartVersion(int value);
    // Progress record properties.
    static bool IsRemoveAds();
    static bool FirstOpen();

    // The facade's debug log ("Tag Vexlo log ..."), written only while IsEnableDebug is set.
    void DebugLog(const std::string& text) const;

  private:
    ng::Routine StartupAds();
    ng::Routine Loading(std::function<void()> callback);
    ng::Routine RatePromptTimeout();
    void LaunchReviewFlow();
    void CloseRatePrompt(bool rated);
    int defaultsHook_ = 0, fetchedHook_ = 0;
    uint64_t rewardRequest_ = 0;
};
