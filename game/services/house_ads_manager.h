#pragma once
// The ads back ends of our own, behind AdsManager:
//
// HouseAdsManager draws the game's own ads (HouseAdViews): a rewarded video is a full-screen card
// with a visible countdown of kRewardSeconds of real time and a close button; watched to the end it
// earns the reward, closed early it does not. An interstitial is a card whose close button appears
// after kInterstitialCloseSeconds; one is shown only when InterstitialInterval seconds of game time
// have passed since the last one, and after each one the next is "loaded" after a back-off of
// 2^min(6, retryAttempt) seconds. The banner is a strip in the bottom safe area. The game is paused
// (time scale 0) and muted while a card is up. Banners and interstitials wait for Init, which the
// facade runs once consent allows ads; a rewarded video, which the player asks for, needs neither
// network nor consent and is available before Init.
//
// GrantAdsManager answers every request at once with success and draws nothing (automation).
// Both live on the facade's object; main thread only.
#include "game/services/ads_manager.h"

class HouseAdViews;

class HouseAdsManager : public AdsManager {
  public:
    static constexpr float kRewardSeconds = 5;
    static constexpr float kInterstitialCloseSeconds = 2;

    AdCallback mInterstitialAdCallback;
    AdCallback mRewardedAdCallback;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    AnalyticID::BannerPlaceID mBannerPlaceID = AnalyticID::BannerPlaceID::None;
    AnalyticID::InterPlaceID mInterPlaceID = AnalyticID::InterPlaceID::None;
    AnalyticID::RewardPlaceID mRewardPlaceID = AnalyticID::RewardPlaceID::None;
    double _lastTimeShowInterstitial = 0;  // game time
    int retryAttempt = 0;
    int retryAttempt2 = 0;
    bool mHaveRewarded = false;
    bool interstitialReady = true;
    bool initialised = false;

    void Init(const ApiInfor& info) override;
    void ShowAdsBanner(BannerPosition position, AnalyticID::BannerPlaceID place) override;
    void HideAdsBanner() override;
    void ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID place) override;
    bool IsRewardAdAvailable() override;
    void ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID place) override;
    bool HasBanner() override { return initialised; }

    // The card's close button (the player's tap).
    void CloseCard();
    // A tap on the card's art: the ad's click. Only reported, once per card; the card, its
    // countdown and its reward go on as they were.
    void ClickCard();
    bool cardShowing() const { return showing_ != Showing::None; }
    HouseAdViews* views();

  private:
    enum class Showing { None, Interstitial, Rewarded };
    void ShowInterstitialCard();
    void ShowRewardedCard();
    void WireCardButtons();
    void PauseGame(bool paused);
    void LoadInterstitialLater();
    ng::Routine RewardCountdown();
    ng::Routine InterstitialCountdown();
    ng::Routine LoadAfter(float seconds);

    Showing showing_ = Showing::None;
    float savedTimeScale_ = 1;
    float savedMasterDb_ = 0;
    bool paused_ = false;
    bool loading_ = false;
    bool clicked_ = false;  // the card on screen was clicked
};

class GrantAdsManager : public AdsManager {
  public:
    void Init(const ApiInfor& info) override;
    void ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID place) override;
    bool IsRewardAdAvailable() override { return true; }
    void ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID place) override;
    bool HasBanner() override { return true; }
};
