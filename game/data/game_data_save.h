#pragma once
// The player's persisted record and its nested records. Stored as one JSON object whose keys are
// the field names, in declaration order; enumerations as integers. Reading keeps the defaults of
// absent keys, ignores unknown ones, and keeps a field's default (with a warning) when its value
// has the wrong type, so one bad field never costs the rest of the record.
// Record lists are deques so that entries handed out by GameData stay put when others are appended.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/enums.h"

struct NightGamePlayData {
    ModeGameType modeGameType = ModeGameType::Night1;
    bool NightUnlocked = false;
    bool FirstPlayNights = false;
    bool FirstDeadNights = false;
    bool FirstWinNights = false;
    bool FirstReviveNights = false;
    bool FirstQuitNights = false;
    int32_t CountWinNights = 0;
    int32_t CountLoseNights = 0;
};

struct SkinProgressData {
    int32_t id = 0;
    int32_t progress = 0;
};

struct PersonalItemData {
    int32_t id = 0;
    int32_t idRewardType = 0;
    RewardType rewardType = RewardType::None;
    ItemResourceType itemResourceType = ItemResourceType::None;
    int32_t rewardValue = 0;
    int32_t progress = 0;
    bool isFlip = false;
    bool isCollected = false;
};

struct PersonalCardOpenedRewardCountData {
    int32_t id = 0;
    int32_t count = 0;
};

struct SkillData {
    int32_t id = 0;
    int32_t level = 0;
};

struct GameDataSave {
    bool FirstOpen = false;
    bool FirstPlay = false;
    bool Rated = false;
    bool RemoveAds = false;
    bool GDPR = true;
    bool GDPRShowed = false;
    int32_t Coin = 0;
    int32_t Diamond = 0;
    int32_t CurrentLevel = 0;
    int32_t LevelUnlocked = 0;
    ModeGameType CurrentNight = ModeGameType::Night1;
    int32_t CountGamePlay = 0;
    int32_t CountGoBackHome = 0;
    int32_t CountWinShowMoreDiamond = 0;
    std::deque<NightGamePlayData> ListNightGamePlayData;
    bool MuteAll = false;
    bool Music = true;
    bool SoundFX = true;
    bool Vibrate = true;
    float MasterVolume = 1;
    float MusicVolume = 1;
    float SoundFXVolume = 1;
    std::string StickMode = "fixed";  // on-screen stick: "fixed", "follow" or "floating"
    float StickDeadZone = 0.1f;       // stick input lengths below this count as none
    float StickSize = 1;              // stick size, times the layout's
    int32_t skinSelectedID = 0;
    int32_t trySkinSelectedID = -1;
    std::vector<int32_t> listSkinUnlocked{0};
    int32_t lastSkinSelectedID = -1;
    std::deque<SkinProgressData> ListSkinAdsProgressData;
    int32_t CountRewardLottery = 0;
    int32_t LevelShowLottery = 0;
    int32_t indexOfDayDaily = 0;
    int32_t dayClamReward = 0;
    int32_t day = 0;
    int32_t firstDay = 0;
    std::deque<PersonalItemData> ListPersonalItemData;
    std::vector<int32_t> listSkinIDAddedPersonal{0};
    std::vector<int32_t> ListWeaponSkinIDAddedPersonal{0};
    std::deque<PersonalCardOpenedRewardCountData> ListPersonalCardOpenedRewardCountData;
    std::string timeResetPersonal;
    bool FirstTimeOpenSpin = false;
    float StartAngleSpin = 22.5f;
    std::string TimeSpin;
    int32_t IdSkinSpin = -1;
    int32_t IdWeaponSkinSpin = -1;
    std::deque<SkillData> ListSkillData;
    std::string PlayerName = "玩家 0";
    SkillNameType SkillBattleSelected = SkillNameType::None;
    std::vector<SkillNameType> ListSkillBattleUnlocked;
    int32_t ProgressSkinVictoryCurrentCount = 0;
    std::vector<int32_t> ListIdSkinVictoryProgressDisplayed;
    int32_t CurrentChallengeLevel = 0;
    // Local calendar day (days since 1970) of the last daily claim: with the day of the year alone a
    // clock set back would pay the calendar again.
    int32_t dayClamRewardDate = 0;
};

nlohmann::ordered_json ToJson(const GameDataSave& data);
// Reads a stored record over a fresh one. Problems (wrong types) are appended to `warnings`;
// a text that is not a JSON object returns false and leaves `out` fresh.
bool FromJson(const nlohmann::json& json, GameDataSave& out, std::vector<std::string>& warnings);
