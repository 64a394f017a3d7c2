#include "game/data/game_data_save.h"

#include <limits>
#include <type_traits>

namespace {

using OJ = nlohmann::ordered_json;
using J = nlohmann::json;

// --- reading one value -----------------------------------------------------------------------------

struct Reader {
    const J& obj;
    std::string where;
    std::vector<std::string>& warnings;

    void Bad(const char* key, const char* expected) {
        warnings.push_back(where + "." + key + ": expected " + expected + ", keeping the default");
    }

    template <class T>
    bool Value(const J& v, T& out, const char* key);

    template <class T>
    void Field(const char* key, T& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return;  // absent: keep the default
        T value = out;
        if (Value(*it, value, key)) out = std::move(value);
    }
};

bool ReadInt(const J& v, int32_t& out) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto x = v.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != static_cast<double>(static_cast<int64_t>(d)) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

template <class T>
bool Reader::Value(const J& v, T& out, const char* key) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return Bad(key, "a boolean"), false;
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (!ReadInt(v, out)) return Bad(key, "a 32-bit integer"), false;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        int32_t raw = 0;
        if (!ReadInt(v, raw)) return Bad(key, "an integer"), false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!v.is_number()) return Bad(key, "a number"), false;
        out = v.get<float>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return Bad(key, "a string"), false;
        out = v.get<std::string>();
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

// Records --------------------------------------------------------------------------------------------

template <class Fn>
void Each(const J& arr, const char* key, Reader& r, Fn fn) {
    if (!arr.is_array()) {
        r.Bad(key, "an array");
        return;
    }
    for (size_t i = 0; i < arr.size(); ++i) fn(arr[i], r.where + "." + key + "[" + std::to_string(i) + "]");
}

template <class T>
void IntList(Reader& r, const char* key, std::vector<T>& out) {
    auto it = r.obj.find(key);
    if (it == r.obj.end() || it->is_null()) return;
    if (!it->is_array()) return r.Bad(key, "an array");
    std::vector<T> list;
    for (const J& v : *it) {
        T x{};
        if (!r.Value(v, x, key)) return;  // a bad element keeps the whole default list
        list.push_back(x);
    }
    out = std::move(list);
}

template <class T, class ReadOne>
void RecordList(Reader& r, const char* key, std::deque<T>& out, ReadOne readOne) {
    auto it = r.obj.find(key);
    if (it == r.obj.end() || it->is_null()) return;
    std::deque<T> list;
    bool ok = true;
    Each(*it, key, r, [&](const J& v, const std::string& where) {
        if (!v.is_object()) {
            r.warnings.push_back(where + ": expected an object, skipped");
            return;
        }
        T item;
        Reader inner{v, where, r.warnings};
        readOne(inner, item);
        list.push_back(item);
    });
    if (!it->is_array()) ok = false;
    if (ok) out = std::move(list);
}

void Read(Reader& r, NightGamePlayData& d) {
    r.Field("modeGameType", d.modeGameType);
    r.Field("NightUnlocked", d.NightUnlocked);
    r.Field("FirstPlayNights", d.FirstPlayNights);
    r.Field("FirstDeadNights", d.FirstDeadNights);
    r.Field("FirstWinNights", d.FirstWinNights);
    r.Field("FirstReviveNights", d.FirstReviveNights);
    r.Field("FirstQuitNights", d.FirstQuitNights);
    r.Field("CountWinNights", d.CountWinNights);
    r.Field("CountLoseNights", d.CountLoseNights);
}
OJ Write(const NightGamePlayData& d) {
    return OJ{{"modeGameType", static_cast<int32_t>(d.modeGameType)},
              {"NightUnlocked", d.NightUnlocked},
              {"FirstPlayNights", d.FirstPlayNights},
              {"FirstDeadNights", d.FirstDeadNights},
              {"FirstWinNights", d.FirstWinNights},
              {"FirstReviveNights", d.FirstReviveNights},
              {"FirstQuitNights", d.FirstQuitNights},
              {"CountWinNights", d.CountWinNights},
              {"CountLoseNights", d.CountLoseNights}};
}
void Read(Reader& r, SkinProgressData& d) {
    r.Field("id", d.id);
    r.Field("progress", d.progress);
}
OJ Write(const SkinProgressData& d) { return OJ{{"id", d.id}, {"progress", d.progress}}; }
void Read(Reader& r, PersonalItemData& d) {
    r.Field("id", d.id);
    r.Field("idRewardType", d.idRewardType);
    r.Field("rewardType", d.rewardType);
    r.Field("itemResourceType", d.itemResourceType);
    r.Field("rewardValue", d.rewardValue);
    r.Field("progress", d.progress);
    r.Field("isFlip", d.isFlip);
    r.Field("isCollected", d.isCollected);
}
OJ Write(const PersonalItemData& d) {
    return OJ{{"id", d.id},
              {"idRewardType", d.idRewardType},
              {"rewardType", static_cast<int32_t>(d.rewardType)},
              {"itemResourceType", static_cast<int32_t>(d.itemResourceType)},
              {"rewardValue", d.rewardValue},
              {"progress", d.progress},
              {"isFlip", d.isFlip},
              {"isCollected", d.isCollected}};
}
void Read(Reader& r, PersonalCardOpenedRewardCountData& d) {
    r.Field("id", d.id);
    r.Field("count", d.count);
}
OJ Write(const PersonalCardOpenedRewardCountData& d) { return OJ{{"id", d.id}, {"count", d.count}}; }
void Read(Reader& r, SkillData& d) {
    r.Field("id", d.id);
    r.Field("level", d.level);
}
OJ Write(const SkillData& d) { return OJ{{"id", d.id}, {"level", d.level}}; }

template <class T>
OJ WriteList(const std::deque<T>& list) {
    OJ a = OJ::array();
    for (const T& x : list) a.push_back(Write(x));
    return a;
}
template <class T>
OJ WriteInts(const std::vector<T>& list) {
    OJ a = OJ::array();
    for (const T& x : list) a.push_back(static_cast<int32_t>(x));
    return a;
}

}  // namespace

nlohmann::ordered_json ToJson(const GameDataSave& d) {
    OJ j = OJ::object();
    j["FirstOpen"] = d.FirstOpen;
    j["FirstPlay"] = d.FirstPlay;
    j["Rated"] = d.Rated;
    j["RemoveAds"] = d.RemoveAds;
    j["GDPR"] = d.GDPR;
    j["GDPRShowed"] = d.GDPRShowed;
    j["Coin"] = d.Coin;
    j["Diamond"] = d.Diamond;
    j["CurrentLevel"] = d.CurrentLevel;
    j["LevelUnlocked"] = d.LevelUnlocked;
    j["CurrentNight"] = static_cast<int32_t>(d.CurrentNight);
    j["CountGamePlay"] = d.CountGamePlay;
    j["CountGoBackHome"] = d.CountGoBackHome;
    j["CountWinShowMoreDiamond"] = d.CountWinShowMoreDiamond;
    j["ListNightGamePlayData"] = WriteList(d.ListNightGamePlayData);
    j["MuteAll"] = d.MuteAll;
    j["Music"] = d.Music;
    j["SoundFX"] = d.SoundFX;
    j["Vibrate"] = d.Vibrate;
    j["MasterVolume"] = d.MasterVolume;
    j["MusicVolume"] = d.MusicVolume;
    j["SoundFXVolume"] = d.SoundFXVolume;
    j["skinSelectedID"] = d.skinSelectedID;
    j["trySkinSelectedID"] = d.trySkinSelectedID;
    j["listSkinUnlocked"] = WriteInts(d.listSkinUnlocked);
    j["lastSkinSelectedID"] = d.lastSkinSelectedID;
    j["ListSkinAdsProgressData"] = WriteList(d.ListSkinAdsProgressData);
    j["CountRewardLottery"] = d.CountRewardLottery;
    j["LevelShowLottery"] = d.LevelShowLottery;
    j["indexOfDayDaily"] = d.indexOfDayDaily;
    j["dayClamReward"] = d.dayClamReward;
    j["day"] = d.day;
    j["firstDay"] = d.firstDay;
    j["ListPersonalItemData"] = WriteList(d.ListPersonalItemData);
    j["listSkinIDAddedPersonal"] = WriteInts(d.listSkinIDAddedPersonal);
    j["ListWeaponSkinIDAddedPersonal"] = WriteInts(d.ListWeaponSkinIDAddedPersonal);
    j["ListPersonalCardOpenedRewardCountData"] = WriteList(d.ListPersonalCardOpenedRewardCountData);
    j["timeResetPersonal"] = d.timeResetPersonal;
    j["FirstTimeOpenSpin"] = d.FirstTimeOpenSpin;
    j["StartAngleSpin"] = d.StartAngleSpin;
    j["TimeSpin"] = d.TimeSpin;
    j["IdSkinSpin"] = d.IdSkinSpin;
    j["IdWeaponSkinSpin"] = d.IdWeaponSkinSpin;
    j["ListSkillData"] = WriteList(d.ListSkillData);
    j["PlayerName"] = d.PlayerName;
    j["SkillBattleSelected"] = static_cast<int32_t>(d.SkillBattleSelected);
    j["ListSkillBattleUnlocked"] = WriteInts(d.ListSkillBattleUnlocked);
    j["ProgressSkinVictoryCurrentCount"] = d.ProgressSkinVictoryCurrentCount;
    j["ListIdSkinVictoryProgressDisplayed"] = WriteInts(d.ListIdSkinVictoryProgressDisplayed);
    j["CurrentChallengeLevel"] = d.CurrentChallengeLevel;
    return j;
}

bool FromJson(const nlohmann::json& json, GameDataSave& d, std::vector<std::string>& warnings) {
    d = GameDataSave{};
    if (!json.is_object()) {
        warnings.push_back("GameDataSave: expected a JSON object");
        return false;
    }
    Reader r{json, "GameDataSave", warnings};
    r.Field("FirstOpen", d.FirstOpen);
    r.Field("FirstPlay", d.FirstPlay);
    r.Field("Rated", d.Rated);
    r.Field("RemoveAds", d.RemoveAds);
    r.Field("GDPR", d.GDPR);
    r.Field("GDPRShowed", d.GDPRShowed);
    r.Field("Coin", d.Coin);
    r.Field("Diamond", d.Diamond);
    r.Field("CurrentLevel", d.CurrentLevel);
    r.Field("LevelUnlocked", d.LevelUnlocked);
    r.Field("CurrentNight", d.CurrentNight);
    r.Field("CountGamePlay", d.CountGamePlay);
    r.Field("CountGoBackHome", d.CountGoBackHome);
    r.Field("CountWinShowMoreDiamond", d.CountWinShowMoreDiamond);
    RecordList(r, "ListNightGamePlayData", d.ListNightGamePlayData,
               [](Reader& in, NightGamePlayData& x) { Read(in, x); });
    r.Field("MuteAll", d.MuteAll);
    r.Field("Music", d.Music);
    r.Field("SoundFX", d.SoundFX);
    r.Field("Vibrate", d.Vibrate);
    r.Field("MasterVolume", d.MasterVolume);
    r.Field("MusicVolume", d.MusicVolume);
    r.Field("SoundFXVolume", d.SoundFXVolume);
    r.Field("skinSelectedID", d.skinSelectedID);
    r.Field("trySkinSelectedID", d.trySkinSelectedID);
    IntList(r, "listSkinUnlocked", d.listSkinUnlocked);
    r.Field("lastSkinSelectedID", d.lastSkinSelectedID);
    RecordList(r, "ListSkinAdsProgressData", d.ListSkinAdsProgressData,
               [](Reader& in, SkinProgressData& x) { Read(in, x); });
    r.Field("CountRewardLottery", d.CountRewardLottery);
    r.Field("LevelShowLottery", d.LevelShowLottery);
    r.Field("indexOfDayDaily", d.indexOfDayDaily);
    r.Field("dayClamReward", d.dayClamReward);
    r.Field("day", d.day);
    r.Field("firstDay", d.firstDay);
    RecordList(r, "ListPersonalItemData", d.ListPersonalItemData,
               [](Reader& in, PersonalItemData& x) { Read(in, x); });
    IntList(r, "listSkinIDAddedPersonal", d.listSkinIDAddedPersonal);
    IntList(r, "ListWeaponSkinIDAddedPersonal", d.ListWeaponSkinIDAddedPersonal);
    RecordList(r, "ListPersonalCardOpenedRewardCountData", d.ListPersonalCardOpenedRewardCountData,
               [](Reader& in, PersonalCardOpenedRewardCountData& x) { Read(in, x); });
    r.Field("timeResetPersonal", d.timeResetPersonal);
    r.Field("FirstTimeOpenSpin", d.FirstTimeOpenSpin);
    r.Field("StartAngleSpin", d.StartAngleSpin);
    r.Field("TimeSpin", d.TimeSpin);
    r.Field("IdSkinSpin", d.IdSkinSpin);
    r.Field("IdWeaponSkinSpin", d.IdWeaponSkinSpin);
    RecordList(r, "ListSkillData", d.ListSkillData, [](Reader& in, SkillData& x) { Read(in, x); });
    r.Field("PlayerName", d.PlayerName);
    r.Field("SkillBattleSelected", d.SkillBattleSelected);
    IntList(r, "ListSkillBattleUnlocked", d.ListSkillBattleUnlocked);
    r.Field("ProgressSkinVictoryCurrentCount", d.ProgressSkinVictoryCurrentCount);
    IntList(r, "ListIdSkinVictoryProgressDisplayed", d.ListIdSkinVictoryProgressDisplayed);
    r.Field("CurrentChallengeLevel", d.CurrentChallengeLevel);
    return true;
}
