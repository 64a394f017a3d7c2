#pragma once
// The remotely configured records: economy and tuning numbers. Each travels as one remote key
// (kRemoteKey) whose value is the record's JSON text: one object, fields by name. Plain public
// fields; the authored defaults live in content/config/remote_defaults.json, the zero values
// below are only what a record holds before anything is read into it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct GameRemote {
    static constexpr const char* kRemoteKey = "GameRemote";
    bool NoInternetBlock = false;
    int32_t CoinGetInReward = 0;
    int32_t DiamondGetInReward = 0;
    std::vector<int32_t> CoinWinMode;  // coins for a victory, indexed by night
    int32_t DiamondWinMode = 0;
    float SizeCameraGameplay = 0.0f;
    bool useAdsIngame = false;
    int32_t DiamondGetInGift = 0;
    bool useAppopenFloor = false;
    bool ShowMoregameVictory = false;
    int32_t BonusDiamondRewardAds = 0;
    int32_t MoreTimeLoseNormal = 0;  // seconds granted by the extra-time offer
};

struct SpinConfig {
    static constexpr const char* kRemoteKey = "SpinConfig";
    int32_t TimeResetSpin = 0;                // hours between free spins
    std::vector<float> ListPercentageSpin;    // piece weights
    std::vector<int32_t> ListTypeSpinReward;  // RewardType per piece
    std::vector<int32_t> ListTypeSpin;        // ItemResourceType per piece
    std::vector<int32_t> ListValueSpin;       // amount per piece
    int32_t DefaultSpinReward = 0;
    int32_t DefaultDiamondSpinReward = 0;
    int32_t StarSpin = 0;
    int32_t DiamondSpin = 0;
};

struct IAPConfig {
    static constexpr const char* kRemoteKey = "IAPConfig";
    int32_t coinAdsAmount = 0;
    int32_t diamondAdsAmount = 0;
};

struct DailyRewardConfig {
    static constexpr const char* kRemoteKey = "DailyRewardConfig";
    int32_t DailyGiftDay1 = 0;
    int32_t DailyGiftDay2 = 0;
    int32_t DailyGiftDay3 = 0;
    int32_t DailyGiftDay4 = 0;
    int32_t DailyGiftDay5 = 0;
    int32_t DailyGiftDay6 = 0;
    int32_t DailyGiftDay7 = 0;
    int32_t DailySkinDay3 = 0;  // skin ids
    int32_t DailySkinDay5 = 0;
    int32_t DailySkinDay7 = 0;
    int32_t DiamonDay7 = 0;
    int32_t DailyGiftDay7HadSkin = 0;
    int32_t DiamonDay7HadSkin = 0;
    int32_t FirstDailyRewardLevel = 0;
};

struct SkinConfig {
    static constexpr const char* kRemoteKey = "SkinConfig";
    std::vector<int32_t> ListTotalSkin;
    std::vector<int32_t> ListSkinRandompage1;  // ads page
    std::vector<int32_t> ListSkinRandompage2;  // diamond roulette page
    std::vector<int32_t> ListSkinRandompage3;  // coin roulette page
    std::vector<int32_t> ListPirceRandom;      // coin roulette prices
    std::vector<int32_t> ListPriceRandomDiamond;
    std::vector<int32_t> SkinProgress;  // ads needed, indexed by skin id
    int32_t DiamondUnlockSkin = 0;
};

struct SelectModeConfig {
    static constexpr const char* kRemoteKey = "SelectModeConfig";
    std::vector<int32_t> DiamondUnlockNight;  // diamond price per night
};

struct DataConfig {
    static constexpr const char* kRemoteKey = "DataConfig";
    std::string ListNamePlayer;  // bot names separated by ";"
};

struct GamePlayConfig {
    static constexpr const char* kRemoteKey = "GamePlayConfig";
};

struct BoosterNormalConfig {
    static constexpr const char* kRemoteKey = "BoosterNormalConfig";
    int32_t MoreTimeBooster = 0;  // seconds added by the extra-time booster
};

// JSON of the records above (R is one of them; other types do not link).
//
// RecordToJson writes every field by name. RecordFromJson reads members by name into `out`:
// absent members keep out's values, extra members are ignored. A member of the wrong type (a
// string for a number, a fraction for an integer, a number out of 32-bit range) fails the whole
// record: returns false, sets error naming the member, and leaves `out` unchanged.
template <class R>
nlohmann::json RecordToJson(const R& record);
template <class R>
bool RecordFromJson(const nlohmann::json& json, R& out, std::string& error);

// The same through JSON text. Parse fails on text that is not one JSON object.
template <class R>
std::string RecordToText(const R& record);
template <class R>
bool RecordFromText(const std::string& text, R& out, std::string& error);
