/*
 * Holds the player's record in memory, changes it through small operations and passes it to the
 * save store. Construction loads the content tables first, then registers the object with the
 * store and asks for a load; saved text comes in through SetData. The list operations look an
 * entry up by id or type, change or append it, and mostly end in Save, which raises the changed
 * flag and calls the store. Skill operations by type first translate the type to an id through the
 * skill table. Bot names and the full skin list come from FirebaseRemote, and both users cope with
 * its absence.
 */
#include "game/data/game_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/content_tables_loader.h"
#include "game/data/firebase_remote.h"
#include "game/foundation/save_game_manager.h"

namespace {
template <class C, class T>
bool Contains(const C& c, const T& v) {
    return std::find(c.begin(), c.end(), v) != c.end();
}
// Returns a pointer to the element inside the container, so callers can change the record in
// place, or null when no entry has the id. Removing the element leaves the pointer dangling.
template <class C>
auto* FindById(C& c, int32_t id) {
    auto it = std::find_if(c.begin(), c.end(), [id](const auto& e) { return e.id == id; });
    return it == c.end() ? nullptr : &*it;
}
}  // namespace

int32_t GameData::TargetObjectsFor(ModeGameType night) {
    auto i = static_cast<size_t>(night);
    return i < NightTargetObjects.size() ? NightTargetObjects[i] : 0;
}

GameData::GameData() {
    // Loaded at creation, before any other object's start-up reads it.
    LoadContentTables();
    LoadData();
}

GameData::~GameData() {
    // The store was given a raw pointer to this object, so it has to be taken back before the
    // object goes away.
    SaveGameManager::instance().UnregisterData(this);
}

void GameData::OnStart() {
    // The audio manager takes the saved volumes when it exists (it applies them itself at its own
    // start-up too, so the order of the two does not matter).
}

bool GameData::LoadContentTables() {
    ContentTables tables;
    std::string error;
    // The leading :: picks the free function; without it the name would find this member. The
    // tables are moved over even when ok is false, so whatever was loaded is still used.
    bool ok = ::LoadContentTables(tables, error);
    statsCharacter = std::move(tables.statsCharacter);
    itemResourceData = std::move(tables.itemResourceData);
    skinResourceData = std::move(tables.skinResourceData);
    skillInfoData = std::move(tables.skillInfoData);
    missionIngameData = std::move(tables.missionIngameData);
    itemsIngameData = std::move(tables.itemsIngameData);
    mapModeResourceData = std::move(tables.mapModeResourceData);
    return ok;
}

// Empty text means a new profile, and text that does not parse is logged and also gives a default
// record. Otherwise the values are read into the existing Data, which is not reset first. Nothing
// is saved here.
void GameData::SetData(const std::string& data) {
    if (data.empty()) {
        Data = GameDataSave{};
        return;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(data);
    } catch (const std::exception& e) {
        ng::log::Error(std::string("GameDataSave does not parse, starting fresh: ") + e.what());
        Data = GameDataSave{};
        return;
    }
    std::vector<std::string> warnings;
    FromJson(json, Data, warnings);
    for (const auto& w : warnings) ng::log::Warning(w);
}

void GameData::OnAllDataLoaded() {
    ng::log::Info("All Data Loaded!!!");
}

void GameData::RegisterSaveData() {
    SaveGameManager::instance().RegisterMandatoryData(kSaveName, this);
}

void GameData::LoadData() {
    // Registration comes before the load so that the store knows this record when it reads.
    RegisterSaveData();
    SaveGameManager::instance().Load(true, true, true);
}

void GameData::Save() {
    // Raised before the store is called, so that it finds the record marked as changed if it asks
    // GetDataChanged.
    SetDataChanged(true);
    SaveGameManager::instance().Save(true, true, true);
}

void GameData::SaveData() {
    RegisterSaveData();
    Save();
}

// Splits the text at each semicolon and keeps empty pieces: "Ann;Bob" gives two names, "Ann;"
// gives "Ann" and an empty one, and empty text gives a single empty name. Without a FirebaseRemote
// the old list stays as it was.
void GameData::LoadAsset() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    if (!remote) return;
    const std::string& names = remote->GetDataConfig().ListNamePlayer;
    ListNamePlayerRandom.clear();
    size_t start = 0;
    while (true) {
        size_t sep = names.find(';', start);
        ListNamePlayerRandom.push_back(
            names.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
}

void GameData::SetLevelUnlocked(int32_t value) {
    // Only the upper end is limited: 7 is stored as 5, while a value below the current one is
    // stored and lowers the progress.
    Data.LevelUnlocked = std::min(value, TotalLevel);
    Save();
}

// Finds the night's entry or appends and saves a default one, so the caller gets a usable
// reference either way. Edits made through the reference are not written until something calls
// Save.
NightGamePlayData& GameData::GetNightGamePlayData(ModeGameType night) {
    for (auto& n : Data.ListNightGamePlayData)
        if (n.modeGameType == night) return n;
    NightGamePlayData fresh;
    fresh.modeGameType = night;
    Data.ListNightGamePlayData.push_back(fresh);
    Save();
    return Data.ListNightGamePlayData.back();
}

// Appends the data only when the night has no entry yet. The fields of an existing entry are not
// overwritten from the argument; they are changed through the reference from GetNightGamePlayData,
// and this call then saves them.
void GameData::SetNightGamePlayData(const NightGamePlayData& data) {
    bool exists = std::any_of(Data.ListNightGamePlayData.begin(), Data.ListNightGamePlayData.end(),
                              [&](const auto& n) { return n.modeGameType == data.modeGameType; });
    if (!exists) Data.ListNightGamePlayData.push_back(data);
    Save();
}

void GameData::UnlockSkin(int32_t id) {
    // A skin already owned is not added twice and causes no write.
    if (Contains(Data.listSkinUnlocked, id)) return;
    Data.listSkinUnlocked.push_back(id);
    Save();
}

void GameData::LockSkin(int32_t id) {
    auto it = std::find(Data.listSkinUnlocked.begin(), Data.listSkinUnlocked.end(), id);
    if (it == Data.listSkinUnlocked.end()) return;
    Data.listSkinUnlocked.erase(it);
    Save();
}

bool GameData::CheckSkinUnlock(int32_t id) const {
    return Contains(Data.listSkinUnlocked, id);
}

// Keeps the order of the configured skin list. An empty result means either that every listed skin
// is unlocked or that there is no FirebaseRemote.
std::vector<int32_t> GameData::ListIdSkinLock() const {
    std::vector<int32_t> locked;
    FirebaseRemote* remote = FirebaseRemote::Instance();
    if (!remote) return locked;
    for (int32_t id : remote->GetSkinConfig().ListTotalSkin)
        if (!CheckSkinUnlock(id)) locked.push_back(id);
    return locked;
}

SkinProgressData* GameData::GetSkinAdsProgressData(int32_t id) {
    return FindById(Data.ListSkinAdsProgressData, id);
}

void GameData::SetSkinAdsProgressData(const SkinProgressData& entry) {
    if (SkinProgressData* e = GetSkinAdsProgressData(entry.id)) {
        e->progress = entry.progress;  // written with the next save
        return;
    }
    Data.ListSkinAdsProgressData.push_back(entry);
    Save();
}

void GameData::AddListSkinIDPersonal(int32_t id) {
    if (Contains(Data.listSkinIDAddedPersonal, id)) return;
    Data.listSkinIDAddedPersonal.push_back(id);
    Save();
}
bool GameData::IsAddedListSkinIDPersonal(int32_t id) const {
    return Contains(Data.listSkinIDAddedPersonal, id);
}

void GameData::AddListWeaponSkinIDPersonal(int32_t id) {
    if (Contains(Data.ListWeaponSkinIDAddedPersonal, id)) return;
    Data.ListWeaponSkinIDAddedPersonal.push_back(id);
    Save();
}
bool GameData::IsAddedListWeaponSkinIDPersonal(int32_t id) const {
    return Contains(Data.ListWeaponSkinIDAddedPersonal, id);
}

void GameData::SetPresonalItemData(const PersonalItemData& item) {
    if (PersonalItemData* e = GetPersonalItemData(item.id)) {
        e->progress = item.progress;
        e->isFlip = item.isFlip;
        e->isCollected = item.isCollected;
    } else {
        Data.ListPersonalItemData.push_back(item);
    }
    Save();
}
PersonalItemData* GameData::GetPersonalItemData(int32_t id) {
    return FindById(Data.ListPersonalItemData, id);
}

void GameData::SetPersonalCardOpenedRewardCountData(const PersonalCardOpenedRewardCountData& item) {
    if (auto* e = GetPersonalCardOpenedRewardItemData(item.id)) {
        e->count = item.count;
    } else {
        Data.ListPersonalCardOpenedRewardCountData.push_back(item);
    }
    Save();
}
PersonalCardOpenedRewardCountData* GameData::GetPersonalCardOpenedRewardItemData(int32_t id) {
    return FindById(Data.ListPersonalCardOpenedRewardCountData, id);
}

// Cards and their opened-reward counts are dropped together with one save. Pointers obtained
// earlier from the two getters are invalid afterwards.
void GameData::ResetListPersonalItemData() {
    Data.ListPersonalItemData.clear();
    Data.ListPersonalCardOpenedRewardCountData.clear();
    Save();
}

bool GameData::IsSkillUnlocked(int32_t id) const {
    return std::any_of(Data.ListSkillData.begin(), Data.ListSkillData.end(),
                       [id](auto& s) { return s.id == id; });
}
// A type that the skill table does not know counts as locked.
bool GameData::IsSkillUnlocked(SkillNameType type) const {
    const SkillInfo* info = skillInfoData.GetSkillInfo(type);
    return info && IsSkillUnlocked(info->id);
}

// For a skill already in the list only the level is taken over, and it is not checked against the
// maximum; UpgradeSkill does that check.
void GameData::SetSkillData(const SkillData& data) {
    if (SkillData* e = GetSkillData(data.id)) {
        e->level = data.level;
    } else {
        Data.ListSkillData.push_back(data);
    }
    Save();
}
SkillData* GameData::GetSkillData(int32_t id) {
    return FindById(Data.ListSkillData, id);
}
SkillData* GameData::GetSkillData(SkillNameType type) {
    const SkillInfo* info = skillInfoData.GetSkillInfo(type);
    return info ? GetSkillData(info->id) : nullptr;
}

// Does nothing for a skill the player does not have, so it cannot unlock one. With a levelMax of
// 3, level 2 becomes 3 and further calls change and save nothing.
void GameData::UpgradeSkill(int32_t id) {
    SkillData* e = GetSkillData(id);
    if (!e) return;
    const SkillInfo* info = skillInfoData.GetSkillInfo(id);
    // A skill missing from the table gets a maximum of 1, so one at level 1 or above cannot rise.
    int32_t levelMax = info ? info->levelMax : 1;
    if (e->level >= levelMax) return;
    ++e->level;
    Save();
}
void GameData::UpgradeSkill(SkillNameType type) {
    const SkillInfo* info = skillInfoData.GetSkillInfo(type);
    if (info) UpgradeSkill(info->id);
}

void GameData::UnlockSkillBattle(SkillNameType type) {
    if (Contains(Data.ListSkillBattleUnlocked, type)) return;
    Data.ListSkillBattleUnlocked.push_back(type);
    Save();
}
bool GameData::IsSkillBattleUnlocked(SkillNameType type) const {
    return Contains(Data.ListSkillBattleUnlocked, type);
}

bool GameData::IsSkinVictoryProgressDisplayed(int32_t id) const {
    return Contains(Data.ListIdSkinVictoryProgressDisplayed, id);
}
void GameData::SetSkinVictoryProgressDisplay(int32_t id) {
    if (Contains(Data.ListIdSkinVictoryProgressDisplayed, id)) return;
    Data.ListIdSkinVictoryProgressDisplayed.push_back(id);
    Save();
}
void GameData::ClearSkinVictoryProgressDisplay() {
    Data.ListIdSkinVictoryProgressDisplayed.clear();
    Save();
}
