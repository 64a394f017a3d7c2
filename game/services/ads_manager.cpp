#include "game/services/ads_manager.h"

#include <iterator>

#include "engine/core/log.h"

namespace {
constexpr const char* kBannerPlaces[] = {"None", "PausePanel", "HomePanel"};
constexpr const char* kInterPlaces[] = {"None",     "SPL",    "GameOver",        "Win",
                                        "BackHome", "Lose",   "Replay",          "CloseSkillPopup",
                                        "CloseSkinPopup", "CloseHammerPopup", "CloseCardTreasurePopup"};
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
constexpr const char* kBannerPositions[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};

template <size_t N, class E>
const char* NameOf(const char* const (&names)[N], E value) {
    const auto i = static_cast<int64_t>(value);
    return i >= 0 && i < static_cast<int64_t>(N) ? names[i] : "";
}
}  // namespace

const char* ToString(AnalyticID::BannerPlaceID value) { return NameOf(kBannerPlaces, value); }
const char* ToString(AnalyticID::InterPlaceID value) { return NameOf(kInterPlaces, value); }
const char* ToString(AnalyticID::RewardPlaceID value) { return NameOf(kRewardPlaces, value); }
const char* ToString(BannerPosition value) { return NameOf(kBannerPositions, value); }

void AdsManager::Init(const ApiInfor&) { AdsLog("ads back end without a network: nothing to initialise", LogType::Debug); }

void AdsManager::ShowAdsBanner(BannerPosition, AnalyticID::BannerPlaceID) {}

void AdsManager::HideAdsBanner() {}

void AdsManager::ShowAdsInterstitial(AdCallback onClosed, AnalyticID::InterPlaceID) {
    if (onClosed) onClosed(false);
}

bool AdsManager::IsRewardAdAvailable() { return false; }

void AdsManager::ShowAdsReward(AdCallback onDone, AnalyticID::RewardPlaceID) {
    if (onDone) onDone(false);
}

void AdsManager::AdsLog(const std::string& text, LogType type) {
    if (type == LogType::Debug) {
        ng::log::Info(text);
    } else {
        ng::log::Warning(text);
    }
}
