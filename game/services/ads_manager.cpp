/*
 * Turns ad placements, banner positions and back-end kinds into text, reads and writes the ad
 * settings as JSON, and gives AdsManager its behaviour without an ad network. In that behaviour
 * banners do nothing, and interstitial and rewarded requests are answered at once with false, so
 * callers that wait for an answer can carry on.
 */
#include "game/services/ads_manager.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/app_open_ad_manager.h"

namespace {
// The name tables are indexed by the enum's numeric value, so their order must follow the enums.
// An entry inserted in just one of the two shifts the names after it.
constexpr const char* kBannerPlaces[] = {"None", "PausePanel", "HomePanel"};
constexpr const char* kInterPlaces[] = {"None",
                                        "SPL",
                                        "GameOver",
                                        "Win",
                                        "BackHome",
                                        "Lose",
                                        "Replay",
                                        "CloseSkillPopup",
                                        "CloseSkinPopup",
                                        "CloseHammerPopup",
                                        "CloseCardTreasurePopup"};
constexpr const char* kRewardPlaces[] = {"None",
                                         "GetCoinAds",
                                         "GetDiamondAds",
                                         "SpinAds",
                                         "X2SpinReward",
                                         "X2DailyReward",
                                         "SkipLevel",
                                         "X2RewardLosePopup",
                                         "Revive",
                                         "GetHeartAds",
                                         "GetItemAdsIngameHeart",
                                         "GetItemAdsIngameMagnet",
                                         "LotteryOpenBoxAds",
                                         "GetSkinRecuseAds",
                                         "OpenChestAds",
                                         "X2RewardOpenChest",
                                         "MoreHitHammerAds",
                                         "X2RewardHammer",
                                         "GetcoinInShopSkin",
                                         "UnlockSkinShop",
                                         "TrySkill",
                                         "TrySkillBattle",
                                         "GetSkinNewSkinVictory",
                                         "GetDiamondNewSkinVictory",
                                         "GetDiamondAdsMoreDiamond",
                                         "GetMoreTimeLose"};
constexpr const char* kBannerPositions[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                            "BottomLeft", "BottomRight", "Center"};

// The table's length is deduced from the array, so the bounds check follows when a table grows.
// Values outside it, negative ones included, give an empty string: the interstitial table has 11
// names, so 3 gives "Win" and 11 gives "".
template <size_t N, class E>
const char* NameOf(const char* const (&names)[N], E value) {
    const auto i = static_cast<int64_t>(value);
    return i >= 0 && i < static_cast<int64_t>(N) ? names[i] : "";
}
}  // namespace

const char* ToString(AnalyticID::BannerPlaceID value) {
    return NameOf(kBannerPlaces, value);
}
const char* ToString(AnalyticID::InterPlaceID value) {
    return NameOf(kInterPlaces, value);
}
const char* ToString(AnalyticID::RewardPlaceID value) {
    return NameOf(kRewardPlaces, value);
}
const char* ToString(BannerPosition value) {
    return NameOf(kBannerPositions, value);
}

std::string ToJsonText(const ApiInfor& i) {
    // The ordered variant keeps the members in the order they are added here, where the plain json
    // type would sort them by name.
    nlohmann::ordered_json j;
    j["IsEnableDebug"] = i.IsEnableDebug;
    j["IsUseBanner"] = i.IsUseBanner;
    j["IsUseInterstitial"] = i.IsUseInterstitial;
    j["IsUseReward"] = i.IsUseReward;
    j["IsMuteMaxAds"] = i.IsMuteMaxAds;
    j["UseGDPR"] = i.UseGDPR;
    j["useAdaptiveBanner"] = i.useAdaptiveBanner;
    j["InterstitialInterval"] = i.InterstitialInterval;
    j["TimeLoading"] = i.TimeLoading;
    return j.dump();
}

// Works on a copy of the current settings and assigns it only at the end, so a false result leaves
// the caller's settings untouched. Members that are absent or null keep their present value, which
// allows a text holding just the settings to change.
bool ApiInforFromJson(const std::string& text, ApiInfor& out) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and fails the next test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    ApiInfor r = out;
    // Conversion still throws when a member has an unsuitable type, such as text where a number is
    // needed.
    try {
        auto take = [&j](const char* key, auto& field) {
            auto it = j.find(key);
            if (it != j.end() && !it->is_null()) it->get_to(field);
        };
        take("IsEnableDebug", r.IsEnableDebug);
        take("IsUseBanner", r.IsUseBanner);
        take("IsUseInterstitial", r.IsUseInterstitial);
        take("IsUseReward", r.IsUseReward);
        take("IsMuteMaxAds", r.IsMuteMaxAds);
        take("UseGDPR", r.UseGDPR);
        take("useAdaptiveBanner", r.useAdaptiveBanner);
        take("InterstitialInterval", r.InterstitialInterval);
        take("TimeLoading", r.TimeLoading);
    } catch (const nlohmann::json::exception&) {
        return false;  // a member of the wrong kind
    }
    // An interval of 0 and a loading time from 0 to 30 are accepted; a loading time of 31 rejects
    // the whole text, including its valid members.
    if (r.InterstitialInterval < 0 || !(r.TimeLoading >= 0) || r.TimeLoading > 30) return false;
    out = r;
    return true;
}

const char* ToString(AdsBackEnd value) {
    switch (value) {
        case AdsBackEnd::House:
            return "house";
        case AdsBackEnd::Off:
            return "off";
        case AdsBackEnd::Grant:
            return "grant";
    }
    return "";
}

// Compares with the names ToString gives, so spelling lives in one place and case matters: "house"
// is accepted, "House" is not. A new back end must be added to this list too. On failure the
// output is left as it was.
bool ParseAdsBackEnd(const std::string& text, AdsBackEnd& out) {
    for (AdsBackEnd v : {AdsBackEnd::House, AdsBackEnd::Off, AdsBackEnd::Grant}) {
        if (text == ToString(v)) {
            out = v;
            return true;
        }
    }
    return false;
}

// Restarts the app-open manager's ad timing if that manager exists, and does not create it
// otherwise.
void AdsManager::StampAppOpenPause() {
    if (AppOpenAdManager::Exists()) AppOpenAdManager::Instance()->ResetTimeShowAds();
}

void AdsManager::Init(const ApiInfor&) {
    AdsLog("ads back end without a network: nothing to initialise", LogType::Debug);
}

void AdsManager::ShowAdsBanner(BannerPosition, AnalyticID::BannerPlaceID) {}

void AdsManager::HideAdsBanner() {}

// The callback runs before this returns, so the caller must have its state ready before asking.
void AdsManager::ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID) {
    if (onClosed) onClosed(false);
}

bool AdsManager::IsRewardAdAvailable() {
    return false;
}

// False means no reward was earned, so nothing is paid out for a video that was not shown.
void AdsManager::ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID) {
    if (onDone) onDone(false);
}

// Debug texts go out as information; the other log types are written as warnings.
void AdsManager::AdsLog(const std::string& text, LogType type) {
    if (type == LogType::Debug) {
        ng::log::Info(text);
    } else {
        ng::log::Warning(text);
    }
}
