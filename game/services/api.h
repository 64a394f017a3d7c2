#pragma once
// API: the services facade every screen goes through for ads. It checks the ad settings and the
// player's RemoveAds flag, delegates to the ads back end (AdsManager), pays the bonus after a
// rewarded video and tells the player when no video is available.
//
//   API::Instance()->ShowReward([](bool earned) { ... }, AnalyticID::RewardPlaceID::TrySkill);
//
// Every ShowReward and ShowFull caller gets exactly one callback. The facade keeps one pending
// rewarded caller: a second request replaces the first. Lives on an object kept across scene
// changes (one per run; a second one removes itself). Main thread only.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "game/foundation/mono_singletons.h"
#include "game/services/ads_manager.h"

// Analytics events of the match screens, logged at info level as "analytics: <name> k=v ...".
// The analytics front takes these over when it arrives.
void LogAnalyticsEvent(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> params);

class API : public SceneSingleton<API> {
public:
    static constexpr const char* kNoVideoToast = "Video Ads are unavailable at the moment";
    static constexpr const char* kRewardToast = "成功奖励";
    static constexpr float kStartupAdsDelay = 5.0f;  // real seconds

    std::string apiKey = "api_infor";
    ::ApiInfor ApiInforAndroid;
    ::ApiInfor ApiInforIOS;
    ::ApiInfor ApiInfor;  // the record in use
    ng::GameObject* loadingObj = nullptr;
    AdsManager* adsManager = nullptr;  // on this object; the base back end when none is given
    bool finishSetData = false;
    std::function<void(bool)> _onRewardSuccess;

    static inline bool IsBannerShowing = false;
    static inline bool isFirstOpenTime = false;
    static inline int sVersionNumber = -1;
    // Whether a network is reachable; until the connectivity probe lands the device is online.
    static inline std::function<bool()> networkReachable;

    void OnCreate() override;
    void OnStart() override;

    void ShowBanner(BannerPosition position, AnalyticID::BannerPlaceID place);
    void HideBanner();
    void ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID place);
    void ShowReward(std::function<void(bool)> callBack, AnalyticID::RewardPlaceID place);
    bool IsRewardLoaded();
    bool CanShowGDPR() const { return ApiInfor.UseGDPR; }
    bool HasTurnOffInternet() const;
    void InitAds();
    void ShowLoading(std::function<void()> callback);
    // The back end's answer to a rewarded video.
    void CallbackRewardVideo(bool success);

private:
    ng::Routine StartupAds();
    ng::Routine Loading(std::function<void()> callback);
};
