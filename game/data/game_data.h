/*
 * Gives the rest of the game one object through which to read and change progress, with the
 * constants and delays kept as statics that need no instance. Simple fields go through generated
 * getter and setter pairs, and each such setter stores and then saves. Lists have their own
 * operations, some of which hand out pointers or references into Data; changes made through those
 * reach storage only with a later Save. The ISaveData overrides are the other side: the store
 * takes the record as JSON from GetData and returns it as text to SetData.
 */
#pragma once
// GameData: everything the player has earned or chosen (one persisted GameDataSave), the content
// tables, the shared gameplay constants and the shared delays. Every other part reads and changes
// the player's progress only through it; almost every change is written to storage at once.
//
// It must exist in the first scene and live for the whole run (it is never created on demand).
// Registered with the save store as the mandatory record "GameDataSave".
#include <array>
#include <string>
#include <vector>

#include "game/data/content_tables.h"
#include "game/data/game_data_save.h"
#include "game/foundation/i_save_data.h"
#include "game/foundation/mono_singletons.h"

// A delay shared by several parts, in seconds of scaled game time.
struct SharedDelay {
    float seconds;
    // Builds a new wait on each call, so routines can share a delay entry without sharing any
    // running timer.
    ng::WaitSeconds Wait() const { return ng::WaitSeconds{seconds}; }
};

// The constructor already loads tables and progress, so an instance can be read as soon as it
// exists. Data and the tables are public; writing to Data directly skips the save that the setters
// make.
class GameData : public ManualSingletonMono<GameData>, public ISaveData {
  public:
    // --- shared constants ---
    static constexpr int32_t TotalLevel = 5;
    static constexpr int32_t CharacterInGame = 9;
    static constexpr int32_t TimeToOpenArrowTarget = 20;
    // Indexed by the numeric value of the night: 0 gives 6, 1 gives 5 and 2 gives 9. Read it
    // through TargetObjectsFor, which checks the range.
    static constexpr std::array<int32_t, 3> NightTargetObjects{6, 5, 9};
    static constexpr int32_t MaxCountSkinProgressVictory = 3;
    static inline std::vector<int32_t> MissionRandom{1, 2, 3, 4, 5, 6, 11};  // shuffled in place per match
    // This list and LevelTrain have no number in common and together cover 1 to 6, so a level
    // moved to one must be taken out of the other.
    static constexpr std::array<int32_t, 4> LevelNormal{1, 2, 4, 5};
    static constexpr std::array<int32_t, 2> LevelTrain{3, 6};
    static constexpr std::array<int32_t, 12> ListIdSkin{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Empty until LoadAsset has run. Being static, it survives the instance that filled it, and a
    // further LoadAsset replaces the contents instead of adding to them.
    static inline std::vector<std::string> ListNamePlayerRandom;
    // The target count of a night; nights past Night3 have none (0).
    static int32_t TargetObjectsFor(ModeGameType night);

    // --- shared delays ---
    static constexpr SharedDelay DelayOpenDoor{5};
    static constexpr SharedDelay DelayOffColorWithGrabbo{0.35f};
    static constexpr SharedDelay DelayOffColorWithStilta{0.45f};
    static constexpr SharedDelay TimeCooldownGame{1};
    static constexpr SharedDelay TimeCloseHolePipe{5};
    static constexpr SharedDelay DelayCompleteMission{2.5f};
    static constexpr SharedDelay DelayHideCabinetAI{2.5f};
    static constexpr SharedDelay DelayColorDoneMission{2};
    static constexpr SharedDelay DelayShowWinpopup{1.5f};
    static constexpr SharedDelay DelayShowLosepopup{1.5f};

    // The name under which the record is registered with the store. Changing it registers the
    // progress under a different name.
    static constexpr const char* kSaveName = "GameDataSave";

    // --- the record and the content ---
    GameDataSave Data;
    // This table and the ones below are replaced as a group by LoadContentTables, so pointers into
    // them should not be held across a reload.
    StatsCharacter statsCharacter;
    ItemResourceData itemResourceData;
    SkinResourceData skinResourceData;
    SkillInfoData skillInfoData;
    MissionIngameData missionIngameData;
    ItemsIngameData itemsIngameData;
    MapModeResourceData mapModeResourceData;

    GameData();
    ~GameData() override;
    void OnStart() override;

    // --- save-record contract ---
    nlohmann::ordered_json GetData() override { return ToJson(Data); }
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    // Save raises this flag and nothing in this class lowers it; that is left to whoever calls
    // SetDataChanged with false.
    bool GetDataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    void LoadData();
    void Save();
    // Registers the record again before saving, whereas Save relies on the registration made at
    // construction.
    void SaveData();
    // Fills ListNamePlayerRandom from the data configuration's bot names.
    void LoadAsset();
    // Loads the content tables from content/tables (logs problems, keeps what loaded).
    bool LoadContentTables();
    static int32_t IndexOfModeGameType(ModeGameType night) { return static_cast<int32_t>(night); }

    // --- properties: reading returns the field, writing stores it and saves ---
#define NG_GAMEDATA_PROPERTY(Type, Name, field) \
    Type Name() const {                         \
        return Data.field;                      \
    }                                           \
    void Set##Name(Type value) {                \
        Data.field = std::move(value);          \
        Save();                                 \
    }
    // Each setter saves even when the value is unchanged, so a run of five setters makes five
    // saves. Values are stored without range checks: a caller that spends Coin or Diamond has to
    // make sure beforehand that the balance suffices. Getters return copies, strings included, so
    // changing the result does not touch the record.
    NG_GAMEDATA_PROPERTY(bool, FirstOpen, FirstOpen)
    NG_GAMEDATA_PROPERTY(bool, FirstPlay, FirstPlay)
    NG_GAMEDATA_PROPERTY(bool, Rated, Rated)
    NG_GAMEDATA_PROPERTY(bool, RemoveAds, RemoveAds)
    NG_GAMEDATA_PROPERTY(bool, GDPR, GDPR)
    NG_GAMEDATA_PROPERTY(bool, GDPRShowed, GDPRShowed)
    NG_GAMEDATA_PROPERTY(int32_t, Coin, Coin)
    NG_GAMEDATA_PROPERTY(int32_t, Diamond, Diamond)
    NG_GAMEDATA_PROPERTY(int32_t, CurrentLevel, CurrentLevel)
    NG_GAMEDATA_PROPERTY(ModeGameType, CurrentNight, CurrentNight)
    NG_GAMEDATA_PROPERTY(int32_t, CountGamePlay, CountGamePlay)
    NG_GAMEDATA_PROPERTY(int32_t, CountGoBackHome, CountGoBackHome)
    NG_GAMEDATA_PROPERTY(int32_t, CountWinShowMoreDiamond, CountWinShowMoreDiamond)
    NG_GAMEDATA_PROPERTY(bool, MuteAll, MuteAll)
    NG_GAMEDATA_PROPERTY(bool, Music, Music)
    NG_GAMEDATA_PROPERTY(bool, SoundFX, SoundFX)
    NG_GAMEDATA_PROPERTY(bool, Vibrate, Vibrate)
    NG_GAMEDATA_PROPERTY(float, MasterVolume, MasterVolume)
    NG_GAMEDATA_PROPERTY(float, MusicVolume, MusicVolume)
    NG_GAMEDATA_PROPERTY(float, SoundFXVolume, SoundFXVolume)
    NG_GAMEDATA_PROPERTY(int32_t, SkinSelectedID, skinSelectedID)
    NG_GAMEDATA_PROPERTY(int32_t, TrySkinSelectedID, trySkinSelectedID)
    NG_GAMEDATA_PROPERTY(int32_t, LastSkinSelectedID, lastSkinSelectedID)
    NG_GAMEDATA_PROPERTY(int32_t, CountRewardLottery, CountRewardLottery)
    NG_GAMEDATA_PROPERTY(int32_t, LevelShowLottery, LevelShowLottery)
    NG_GAMEDATA_PROPERTY(int32_t, IndexOfDayDaily, indexOfDayDaily)
    NG_GAMEDATA_PROPERTY(int32_t, DayClamReward, dayClamReward)
    NG_GAMEDATA_PROPERTY(int32_t, Day, day)
    NG_GAMEDATA_PROPERTY(int32_t, FirstDay, firstDay)
    NG_GAMEDATA_PROPERTY(int32_t, DayClamRewardDate, dayClamRewardDate)
    NG_GAMEDATA_PROPERTY(std::string, TimeResetPersonal, timeResetPersonal)
    NG_GAMEDATA_PROPERTY(bool, FirstTimeOpenSpin, FirstTimeOpenSpin)
    NG_GAMEDATA_PROPERTY(float, StartAngleSpin, StartAngleSpin)
    NG_GAMEDATA_PROPERTY(std::string, TimeSpin, TimeSpin)
    NG_GAMEDATA_PROPERTY(int32_t, IdSkinSpin, IdSkinSpin)
    NG_GAMEDATA_PROPERTY(int32_t, IdWeaponSkinSpin, IdWeaponSkinSpin)
    NG_GAMEDATA_PROPERTY(std::string, PlayerName, PlayerName)
    NG_GAMEDATA_PROPERTY(SkillNameType, BattleSkillSelected, SkillBattleSelected)
    NG_GAMEDATA_PROPERTY(int32_t, ProgressSkinVictoryCurrentCount, ProgressSkinVictoryCurrentCount)
#undef NG_GAMEDATA_PROPERTY
    int32_t LevelUnlocked() const {
        // Written by hand because its setter limits the value, which the generated setters do not
        // do.
        return Data.LevelUnlocked;
    }
    void SetLevelUnlocked(int32_t value);  // clamped to TotalLevel
    int32_t LevelCurrentChallenge() const {
        return Data.CurrentChallengeLevel;
    }
    // Changes the record in memory without raising the changed flag or calling the store.
    void SetLevelCurrentChallenge(int32_t value) {
        Data.CurrentChallengeLevel = value;
    }  // not saved

    // --- list operations ---
    NightGamePlayData& GetNightGamePlayData(ModeGameType night);
    void SetNightGamePlayData(const NightGamePlayData& data);
    void UnlockSkin(int32_t id);
    void LockSkin(int32_t id);
    bool CheckSkinUnlock(int32_t id) const;
    // Compares with the selected skin only; the skin being tried and whether the skin is unlocked
    // play no part.
    bool CheckSkinSelected(int32_t id) const {
        return id == Data.skinSelectedID;
    }
    std::vector<int32_t> ListIdSkinLock() const;
    // Null when no progress was recorded for this skin. SetSkinAdsProgressData saves at once for a
    // new entry, but an update of an existing one waits for the next save.
    SkinProgressData* GetSkinAdsProgressData(int32_t id);
    void SetSkinAdsProgressData(const SkinProgressData& entry);
    void AddListSkinIDPersonal(int32_t id);
    bool IsAddedListSkinIDPersonal(int32_t id) const;
    void AddListWeaponSkinIDPersonal(int32_t id);
    bool IsAddedListWeaponSkinIDPersonal(int32_t id) const;
    // Inserts or updates by id, so an id appears once however often it is set, and saves in both
    // cases.
    void SetPresonalItemData(const PersonalItemData& item);
    PersonalItemData* GetPersonalItemData(int32_t id);
    void SetPersonalCardOpenedRewardCountData(const PersonalCardOpenedRewardCountData& item);
    PersonalCardOpenedRewardCountData* GetPersonalCardOpenedRewardItemData(int32_t id);
    void ResetListPersonalItemData();
    // Gives direct access to the stored deque. Adding at its end keeps references to existing
    // elements valid, though not iterators; changes made this way need a Save of their own.
    std::deque<PersonalItemData>& ListPersonalItemData() {
        return Data.ListPersonalItemData;
    }
    bool IsSkillUnlocked(int32_t id) const;
    bool IsSkillUnlocked(SkillNameType type) const;
    void SetSkillData(const SkillData& data);
    SkillData* GetSkillData(int32_t id);
    // Null has two possible causes: the type is not in the skill table, or the player does not
    // have the skill.
    SkillData* GetSkillData(SkillNameType type);
    void UpgradeSkill(int32_t id);
    void UpgradeSkill(SkillNameType type);
    // Fills a list keyed by type, separate from the skill levels: unlocking here does not make
    // IsSkillUnlocked true, nor the other way round.
    void UnlockSkillBattle(SkillNameType type);
    bool IsSkillBattleUnlocked(SkillNameType type) const;
    bool IsSkinVictoryProgressDisplayed(int32_t id) const;
    // Records an id once; repeated calls neither add it again nor save.
    // ClearSkinVictoryProgressDisplay empties the list, after which the same ids can be recorded
    // anew.
    void SetSkinVictoryProgressDisplay(int32_t id);
    void ClearSkinVictoryProgressDisplay();

  private:
    // Starts false and is not part of Data, so it is not written with the record.
    bool dataChanged_ = false;
};
