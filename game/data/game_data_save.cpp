/*
 * Turns the player's save into JSON and back. A Fields overload per record hands each key and its
 * member to a visitor, so writing and reading walk the same list: WriteRecord's visitor stores the
 * member under its key, while Reader::Record's visitor looks the key up and replaces the member if
 * the value fits. Both recurse into nested record lists. Nested readers append to one shared
 * warnings list, each under its own path.
 */
#include "game/data/game_data_save.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using OJ = nlohmann::ordered_json;
using J = nlohmann::json;

// --- one field list per record drives both writing and reading ------------------------------------

template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, NightGamePlayData> {
    // R is const when writing and plain when reading; remove_const_t lets one overload serve both.
    // The requires clauses name different records, so a call fits exactly one overload.
    v("modeGameType", d.modeGameType);
    v("NightUnlocked", d.NightUnlocked);
    v("FirstPlayNights", d.FirstPlayNights);
    v("FirstDeadNights", d.FirstDeadNights);
    v("FirstWinNights", d.FirstWinNights);
    v("FirstReviveNights", d.FirstReviveNights);
    v("FirstQuitNights", d.FirstQuitNights);
    v("CountWinNights", d.CountWinNights);
    v("CountLoseNights", d.CountLoseNights);
}

template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, SkinProgressData> {
    v("id", d.id);
    v("progress", d.progress);
}

template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, PersonalItemData> {
    v("id", d.id);
    v("idRewardType", d.idRewardType);
    v("rewardType", d.rewardType);
    v("itemResourceType", d.itemResourceType);
    v("rewardValue", d.rewardValue);
    v("progress", d.progress);
    v("isFlip", d.isFlip);
    v("isCollected", d.isCollected);
}

template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, PersonalCardOpenedRewardCountData> {
    v("id", d.id);
    v("count", d.count);
}

template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, SkillData> {
    v("id", d.id);
    v("level", d.level);
}

// Keys are written in the order of these calls. A member with no line here is neither saved nor
// loaded, and changing a key makes the value in an existing save read as absent.
template <class R, class V>
void Fields(R& d, V&& v) requires std::is_same_v<std::remove_const_t<R>, GameDataSave> {
    v("FirstOpen", d.FirstOpen);
    v("FirstPlay", d.FirstPlay);
    v("Rated", d.Rated);
    v("RemoveAds", d.RemoveAds);
    v("GDPR", d.GDPR);
    v("GDPRShowed", d.GDPRShowed);
    v("Coin", d.Coin);
    v("Diamond", d.Diamond);
    v("CurrentLevel", d.CurrentLevel);
    v("LevelUnlocked", d.LevelUnlocked);
    v("CurrentNight", d.CurrentNight);
    v("CountGamePlay", d.CountGamePlay);
    v("CountGoBackHome", d.CountGoBackHome);
    v("CountWinShowMoreDiamond", d.CountWinShowMoreDiamond);
    v("ListNightGamePlayData", d.ListNightGamePlayData);
    v("MuteAll", d.MuteAll);
    v("Music", d.Music);
    v("SoundFX", d.SoundFX);
    v("Vibrate", d.Vibrate);
    v("MasterVolume", d.MasterVolume);
    v("MusicVolume", d.MusicVolume);
    v("SoundFXVolume", d.SoundFXVolume);
    v("StickMode", d.StickMode);
    v("StickDeadZone", d.StickDeadZone);
    v("StickSize", d.StickSize);
    v("skinSelectedID", d.skinSelectedID);
    v("trySkinSelectedID", d.trySkinSelectedID);
    v("listSkinUnlocked", d.listSkinUnlocked);
    v("lastSkinSelectedID", d.lastSkinSelectedID);
    v("ListSkinAdsProgressData", d.ListSkinAdsProgressData);
    v("CountRewardLottery", d.CountRewardLottery);
    v("LevelShowLottery", d.LevelShowLottery);
    v("indexOfDayDaily", d.indexOfDayDaily);
    v("dayClamReward", d.dayClamReward);
    v("day", d.day);
    v("firstDay", d.firstDay);
    v("ListPersonalItemData", d.ListPersonalItemData);
    v("listSkinIDAddedPersonal", d.listSkinIDAddedPersonal);
    v("ListWeaponSkinIDAddedPersonal", d.ListWeaponSkinIDAddedPersonal);
    v("ListPersonalCardOpenedRewardCountData", d.ListPersonalCardOpenedRewardCountData);
    v("timeResetPersonal", d.timeResetPersonal);
    v("FirstTimeOpenSpin", d.FirstTimeOpenSpin);
    v("StartAngleSpin", d.StartAngleSpin);
    v("TimeSpin", d.TimeSpin);
    v("IdSkinSpin", d.IdSkinSpin);
    v("IdWeaponSkinSpin", d.IdWeaponSkinSpin);
    v("ListSkillData", d.ListSkillData);
    v("PlayerName", d.PlayerName);
    v("SkillBattleSelected", d.SkillBattleSelected);
    v("ListSkillBattleUnlocked", d.ListSkillBattleUnlocked);
    v("ProgressSkinVictoryCurrentCount", d.ProgressSkinVictoryCurrentCount);
    v("ListIdSkinVictoryProgressDisplayed", d.ListIdSkinVictoryProgressDisplayed);
    v("CurrentChallengeLevel", d.CurrentChallengeLevel);
    v("dayClamRewardDate", d.dayClamRewardDate);
}

// The container tells what it holds: a deque holds records, a vector plain values or enumerations.
// Writing and reading both choose their branch by it.
template <class T>
struct IsDeque : std::false_type {};
template <class T>
struct IsDeque<std::deque<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// --- writing ------------------------------------------------------------------------------------------

template <class R>
OJ WriteRecord(const R& record);

template <class T>
OJ WriteValue(const T& v) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<int32_t>(v);
    } else if constexpr (IsDeque<T>::value) {
        OJ a = OJ::array();
        for (const auto& x : v) a.push_back(WriteRecord(x));
        return a;
    } else if constexpr (IsVector<T>::value) {
        // Starting from array() matters for an empty list: a bare OJ is null, which Reader::Record
        // treats as absent, so an emptied listSkinUnlocked would come back as its default {0}.
        OJ a = OJ::array();
        for (const auto& x : v) a.push_back(WriteValue(x));
        return a;
    } else {
        return v;
    }
}

template <class R>
OJ WriteRecord(const R& record) {
    OJ j = OJ::object();
    Fields(record, [&j](const char* key, const auto& value) { j[key] = WriteValue(value); });
    return j;
}

// --- reading ------------------------------------------------------------------------------------------

// Whole numbers in the int32 range only. The range is checked on the stored value's own type before
// any conversion: a float such as 1e19 must not reach a cast to an integer it does not fit.
bool ReadInt(const J& v, int32_t& out) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // Unsigned comes first because is_number_integer is true for unsigned values too. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(kMax)) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    if (v.is_number_integer()) {
        const auto x = v.get<int64_t>();
        if (x < kMin || x > kMax) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Both limits are exact as doubles: 15.0 gives 15, 1.5 fails the trunc test and
        // 2147483648.0 the range test.
        if (!std::isfinite(d) || d < kMin || d > kMax || d != std::trunc(d)) return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

bool ReadFloat(const J& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // 1e39 is a finite double but lies past the largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads one record. where is its path, used in messages such as "GameDataSave.Coin: expected a
// 32-bit integer"; the caller's warnings list must outlive the reader.
struct Reader {
    std::string where;
    std::vector<std::string>& warnings;

    void Bad(const std::string& key, const char* expected) {
        warnings.push_back(where + "." + key + ": expected " + expected + ", keeping the default");
    }

    template <class R>
    void Record(const J& obj, R& out) {
        Fields(out, [&](const char* key, auto& value) {
            // Looking up known keys, instead of walking obj, is what leaves unknown keys without
            // effect and makes the stored order irrelevant.
            auto it = obj.find(key);
            if (it == obj.end() || it->is_null()) return;  // absent: keep the default
            // Value may leave its output undefined on failure, so it works on a copy and the
            // member changes only after success.
            std::remove_reference_t<decltype(value)> read = value;
            if (Value(*it, read, key)) value = std::move(read);
        });
    }

    // Reads v into out; false (with a warning) when it has the wrong type, out then undefined.
    template <class T>
    bool Value(const J& v, T& out, const std::string& key) {
        if constexpr (std::is_same_v<T, bool>) {
            // Bad returns void; the comma makes the whole return expression false.
            if (!v.is_boolean()) return Bad(key, "a boolean"), false;
            out = v.get<bool>();
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (!ReadInt(v, out)) return Bad(key, "a 32-bit integer"), false;
        } else if constexpr (std::is_enum_v<T>) {
            int32_t raw = 0;
            if (!ReadInt(v, raw)) return Bad(key, "an integer"), false;
            out = static_cast<T>(raw);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!ReadFloat(v, out)) return Bad(key, "a number in the float range"), false;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return Bad(key, "a string"), false;
            out = v.get<std::string>();
        } else if constexpr (IsVector<T>::value) {
            // A bad element keeps the whole default list.
            if (!v.is_array()) return Bad(key, "an array"), false;
            // For [1, "x", 3] the second element fails, one warning names the list's key without
            // an index, and list is dropped. An empty array is valid and replaces a default such
            // as {0}.
            T list;
            for (const J& e : v) {
                typename T::value_type x{};
                if (!Value(e, x, key)) return false;
                list.push_back(x);
            }
            out = std::move(list);
        } else if constexpr (IsDeque<T>::value) {
            // A bad entry is skipped; the rest of the list is kept.
            if (!v.is_array()) return Bad(key, "an array"), false;
            T list;
            // i counts stored positions, not kept entries: for [{}, 5, {}] the warning names [1]
            // and the result has two items.
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string entry = where + "." + key + "[" + std::to_string(i) + "]";
                if (!v[i].is_object()) {
                    warnings.push_back(entry + ": expected an object, skipped");
                    continue;
                }
                // item starts with its record's defaults and Record reports no failure, so an
                // object with a wrong field is still kept, with just that field at its default.
                typename T::value_type item;
                Reader inner{entry, warnings};
                inner.Record(v[i], item);
                list.push_back(item);
            }
            out = std::move(list);
        } else {
            // The condition depends on T, so it fires only when this branch is instantiated: a
            // member of an unhandled type stops the build.
            static_assert(sizeof(T) == 0, "unsupported field type");
        }
        return true;
    }
};

}  // namespace

nlohmann::ordered_json ToJson(const GameDataSave& data) {
    return WriteRecord(data);
}

bool FromJson(const nlohmann::json& json, GameDataSave& d, std::vector<std::string>& warnings) {
    // Reset before the type check, so values from an earlier load cannot show through keys the new
    // document lacks.
    d = GameDataSave{};
    if (!json.is_object()) {
        warnings.push_back("GameDataSave: expected a JSON object");
        return false;
    }
    Reader{"GameDataSave", warnings}.Record(json, d);
    // True even when warnings were added; callers who care about refused fields must look at the
    // list.
    return true;
}
