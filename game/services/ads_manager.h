#pragma once
// The ads back end behind the services facade (API), its settings record and the placements.
//
// AdsManager is the base back end: it has no ad network. Banners and interstitials are never
// shown (an interstitial caller is told "not shown" at once), no rewarded video is ever available
// and a rewarded request is answered "not earned" at once, so every caller still gets its one
// callback. A back end on an ad SDK derives from it and overrides what it can do.
// Lives on the facade's object (or a test's); main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"

// The ad settings record (one per platform; the live one comes from remote configuration).
struct ApiInfor {
    bool IsEnableDebug = false;
    bool IsUseBanner = false;
    bool IsUseInterstitial = false;
    bool IsUseReward = false;   // carried, not consulted
    bool IsMuteMaxAds = false;  // carried, not consulted
    bool UseGDPR = false;
    std::string useAdaptiveBanner;  // carried, not consulted
    int32_t InterstitialInterval = 60;
    float TimeLoading = 1;
};

// The record as the remote configuration carries it ("api_infor"): members by field name.
// FromJson keeps out unchanged and returns false when the text is not such a record.
std::string ToJsonText(const ApiInfor& info);
bool ApiInforFromJson(const std::string& text, ApiInfor& out);

// Which ads back end a run uses: the house back end (the game's own cards), none at all ("off":
// no ad is ever available) or one that grants every request at once (automation and tests).
enum class AdsBackEnd : int32_t { House = 0, Off = 1, Grant = 2 };
const char* ToString(AdsBackEnd value);
bool ParseAdsBackEnd(const std::string& text, AdsBackEnd& out);

// Placements, sent to analytics by name.
namespace AnalyticID {
enum class BannerPlaceID : int32_t { None = 0, PausePanel = 1, HomePanel = 2 };
enum class InterPlaceID : int32_t {
    None = 0,
    SPL = 1,
    GameOver = 2,
    Win = 3,
    BackHome = 4,
    Lose = 5,
    Replay = 6,
    CloseSkillPopup = 7,
    CloseSkinPopup = 8,
    CloseHammerPopup = 9,
    CloseCardTreasurePopup = 10,
};
enum class RewardPlaceID : int32_t {
    None = 0,
    GetCoinAds = 1,
    GetDiamondAds = 2,
    SpinAds = 3,
    X2SpinReward = 4,
    X2DailyReward = 5,
    SkipLevel = 6,
    X2RewardLosePopup = 7,
    Revive = 8,
    GetHeartAds = 9,
    GetItemAdsIngameHeart = 10,
    GetItemAdsIngameMagnet = 11,
    LotteryOpenBoxAds = 12,
    GetSkinRecuseAds = 13,
    OpenChestAds = 14,
    X2RewardOpenChest = 15,
    MoreHitHammerAds = 16,
    X2RewardHammer = 17,
    GetcoinInShopSkin = 18,
    UnlockSkinShop = 19,
    TrySkill = 20,
    TrySkillBattle = 21,
    GetSkinNewSkinVictory = 22,
    GetDiamondNewSkinVictory = 23,
    GetDiamondAdsMoreDiamond = 24,
    GetMoreTimeLose = 25,
};
}  // namespace AnalyticID

enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

enum class LogType : int32_t { Debug = 0, Warning = 1, Error = 2 };

// The value's name ("TrySkill"); "" outside the enumeration.
const char* ToString(AnalyticID::BannerPlaceID value);
const char* ToString(AnalyticID::InterPlaceID value);
const char* ToString(AnalyticID::RewardPlaceID value);
const char* ToString(BannerPosition value);

class AdsManager : public ng::Component {
  public:
    using AdCallback = std::function<void(bool)>;

    virtual void Init(const ApiInfor& info);
    virtual void ShowAdsBanner(BannerPosition position, AnalyticID::BannerPlaceID place);
    virtual void HideAdsBanner();
    // Calls onClosed exactly once; true only when an interstitial was shown and closed.
    virtual void ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID place);
    virtual bool IsRewardAdAvailable();
    // Whether it has a banner to show at all (the facade treats one without as no back end).
    virtual bool HasBanner() { return false; }
    // Calls onDone exactly once; true only when the reward was earned.
    virtual void ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID place);
    // Debug logs as information, Warning and Error as warnings.
    virtual void AdsLog(const std::string& text, LogType type);

  protected:
    // Full-screen ads stamp the app-open pause, so no app-open ad follows one within its pause.
    static void StampAppOpenPause();
};
