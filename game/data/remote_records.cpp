/*
 * Converts remote configuration records to and from JSON through tables that pair a key with a
 * pointer to a member. RecordFromText parses and passes the result to RecordFromJson, which walks
 * the record's table and lets the ReadValue overload for the member's type check and convert each
 * value. The result is all or nothing: the first unfit value rejects the record and leaves the
 * caller's copy alone. RecordToText goes the other way through RecordToJson.
 */
#include "game/data/remote_records.h"

#include <cmath>
#include <limits>
#include <variant>

using nlohmann::json;

namespace {

// One field of a record: its name and where it lives. The tables below are the single place
// that knows each record's layout; reading and writing both walk them.
template <class R>
struct Field {
    using Member = std::variant<bool R::*, int32_t R::*, float R::*, std::string R::*,
                                std::vector<int32_t> R::*, std::vector<float> R::*>;
    // The JSON key, looked up exactly as written. It points to a string literal, so it needs no
    // owner.
    const char* name;
    // The variant lists the member types a record may have. Another type needs an alternative
    // there plus a ReadValue and a TypeName overload.
    Member member;
};

// Declared without a general body, so using a record that has no table fails the build.
template <class R>
const std::vector<Field<R>>& Fields();

template <>
const std::vector<Field<GameRemote>>& Fields<GameRemote>() {
    using R = GameRemote;
    // Built once, on the first call, and kept until program exit, so the returned reference can be
    // held. Table order decides which of several bad fields is reported; it does not shape the
    // output, because json sorts its keys.
    static const std::vector<Field<R>> f = {
        {"NoInternetBlock", &R::NoInternetBlock},
        {"CoinGetInReward", &R::CoinGetInReward},
        {"DiamondGetInReward", &R::DiamondGetInReward},
        {"CoinWinMode", &R::CoinWinMode},
        {"DiamondWinMode", &R::DiamondWinMode},
        {"SizeCameraGameplay", &R::SizeCameraGameplay},
        {"useAdsIngame", &R::useAdsIngame},
        {"DiamondGetInGift", &R::DiamondGetInGift},
        {"useAppopenFloor", &R::useAppopenFloor},
        {"ShowMoregameVictory", &R::ShowMoregameVictory},
        {"BonusDiamondRewardAds", &R::BonusDiamondRewardAds},
        {"MoreTimeLoseNormal", &R::MoreTimeLoseNormal},
    };
    return f;
}

template <>
const std::vector<Field<SpinConfig>>& Fields<SpinConfig>() {
    using R = SpinConfig;
    static const std::vector<Field<R>> f = {
        {"TimeResetSpin", &R::TimeResetSpin},
        {"ListPercentageSpin", &R::ListPercentageSpin},
        {"ListTypeSpinReward", &R::ListTypeSpinReward},
        {"ListTypeSpin", &R::ListTypeSpin},
        {"ListValueSpin", &R::ListValueSpin},
        {"DefaultSpinReward", &R::DefaultSpinReward},
        {"DefaultDiamondSpinReward", &R::DefaultDiamondSpinReward},
        {"StarSpin", &R::StarSpin},
        {"DiamondSpin", &R::DiamondSpin},
    };
    return f;
}

template <>
const std::vector<Field<IAPConfig>>& Fields<IAPConfig>() {
    using R = IAPConfig;
    static const std::vector<Field<R>> f = {
        {"coinAdsAmount", &R::coinAdsAmount},
        {"diamondAdsAmount", &R::diamondAdsAmount},
    };
    return f;
}

template <>
const std::vector<Field<DailyRewardConfig>>& Fields<DailyRewardConfig>() {
    using R = DailyRewardConfig;
    // The strings must match the document's keys letter for letter, including spellings such as
    // DiamonDay7. A key changed on one side only counts as absent, and the member keeps its
    // earlier value without an error.
    static const std::vector<Field<R>> f = {
        {"DailyGiftDay1", &R::DailyGiftDay1},
        {"DailyGiftDay2", &R::DailyGiftDay2},
        {"DailyGiftDay3", &R::DailyGiftDay3},
        {"DailyGiftDay4", &R::DailyGiftDay4},
        {"DailyGiftDay5", &R::DailyGiftDay5},
        {"DailyGiftDay6", &R::DailyGiftDay6},
        {"DailyGiftDay7", &R::DailyGiftDay7},
        {"DailySkinDay3", &R::DailySkinDay3},
        {"DailySkinDay5", &R::DailySkinDay5},
        {"DailySkinDay7", &R::DailySkinDay7},
        {"DiamonDay7", &R::DiamonDay7},
        {"DailyGiftDay7HadSkin", &R::DailyGiftDay7HadSkin},
        {"DiamonDay7HadSkin", &R::DiamonDay7HadSkin},
        {"FirstDailyRewardLevel", &R::FirstDailyRewardLevel},
    };
    return f;
}

template <>
const std::vector<Field<SkinConfig>>& Fields<SkinConfig>() {
    using R = SkinConfig;
    static const std::vector<Field<R>> f = {
        {"ListTotalSkin", &R::ListTotalSkin},
        {"ListSkinRandompage1", &R::ListSkinRandompage1},
        {"ListSkinRandompage2", &R::ListSkinRandompage2},
        {"ListSkinRandompage3", &R::ListSkinRandompage3},
        {"ListPirceRandom", &R::ListPirceRandom},
        {"ListPriceRandomDiamond", &R::ListPriceRandomDiamond},
        {"SkinProgress", &R::SkinProgress},
        {"DiamondUnlockSkin", &R::DiamondUnlockSkin},
    };
    return f;
}

template <>
const std::vector<Field<SelectModeConfig>>& Fields<SelectModeConfig>() {
    static const std::vector<Field<SelectModeConfig>> f = {
        {"DiamondUnlockNight", &SelectModeConfig::DiamondUnlockNight},
    };
    return f;
}

template <>
const std::vector<Field<DataConfig>>& Fields<DataConfig>() {
    static const std::vector<Field<DataConfig>> f = {{"ListNamePlayer", &DataConfig::ListNamePlayer}};
    return f;
}

template <>
const std::vector<Field<GamePlayConfig>>& Fields<GamePlayConfig>() {
    // With no fields, reading accepts any JSON object and changes nothing, and writing gives an
    // empty object.
    static const std::vector<Field<GamePlayConfig>> f;
    return f;
}

template <>
const std::vector<Field<BoosterNormalConfig>>& Fields<BoosterNormalConfig>() {
    static const std::vector<Field<BoosterNormalConfig>> f = {
        {"MoreTimeBooster", &BoosterNormalConfig::MoreTimeBooster},
    };
    return f;
}

// Integers written as 15.0 by a hand-edited document are still integers; 1.5 is not.
bool ReadValue(const json& v, int32_t& out) {
    // Must precede the signed test, which is also true for unsigned values: one beyond int64_t
    // could turn negative there and slip through the range check.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) return false;
        out = static_cast<int32_t>(v.get<uint64_t>());
        return true;
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // No separate finite test is needed: NaN differs from its own floor, and an infinity fails
        // one of the range tests. The cast below is therefore reached only by whole numbers that
        // fit.
        if (d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}
bool ReadValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    // A number past float's range would read as infinity (and write back as null).
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
bool ReadValue(const json& v, bool& out) {
    // Strict: the numbers 0 and 1 are refused, not taken as false and true.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool ReadValue(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
template <class T>
bool ReadValue(const json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    // Elements are converted into a separate list, so one bad element refuses the array and leaves
    // out as it was. An empty array is valid and gives an empty list. The overload for T applies
    // the same rules as for a single value.
    std::vector<T> values(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (!ReadValue(v[i], values[i])) return false;
    }
    out = std::move(values);
    return true;
}

// The TypeName overloads use their argument only to select the text that completes "expected ..."
// in an error; its value is ignored.
const char* TypeName(bool) {
    return "true or false";
}
const char* TypeName(int32_t) {
    return "a 32-bit integer";
}
const char* TypeName(float) {
    return "a number";
}
const char* TypeName(const std::string&) {
    return "a string";
}
const char* TypeName(const std::vector<int32_t>&) {
    return "an array of 32-bit integers";
}
const char* TypeName(const std::vector<float>&) {
    return "an array of numbers";
}

}  // namespace

template <class R>
json RecordToJson(const R& record) {
    json out = json::object();
    for (const Field<R>& f : Fields<R>()) {
        // visit calls the lambda with the pointer type the field really holds, so record.*member
        // has its true type and json picks the matching form.
        std::visit([&](auto member) { out[f.name] = record.*member; }, f.member);
    }
    return out;
}

template <class R>
bool RecordFromJson(const json& in, R& out, std::string& error) {
    if (!in.is_object()) {
        error = std::string(R::kRemoteKey) + ": expected a JSON object";
        return false;
    }
    // Fields are read into this copy, so a bad value late in the table cannot leave out half
    // updated.
    R next = out;  // absent members keep what out held
    for (const Field<R>& f : Fields<R>()) {
        auto it = in.find(f.name);
        // Only a missing key is skipped. A null that is present fits no ReadValue overload, so
        // {"CoinWinMode": null} rejects a GameRemote.
        if (it == in.end()) continue;
        // A return inside the lambda would leave only the visit, so ok carries the result out to
        // the loop.
        bool ok = true;
        std::visit(
            [&](auto member) {
                if (!ReadValue(*it, next.*member)) {
                    error =
                        std::string(R::kRemoteKey) + "." + f.name + ": expected " + TypeName(next.*member);
                    ok = false;
                }
            },
            f.member);
        // Stops at the first bad field, so error holds one message, such as one starting with the
        // record's kRemoteKey, a dot and CoinWinMode. On success error is not touched.
        if (!ok) return false;
    }
    out = std::move(next);
    return true;
}

template <class R>
std::string RecordToText(const R& record) {
    // dump without an indent gives compact text on a single line.
    return RecordToJson(record).dump();
}

template <class R>
bool RecordFromText(const std::string& text, R& out, std::string& error) {
    json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that is valid JSON but not an object, such as [1], passes here and is refused by
    // RecordFromJson with its own message.
    if (parsed.is_discarded()) {
        error = std::string(R::kRemoteKey) + ": not valid JSON";
        return false;
    }
    return RecordFromJson(parsed, out, error);
}

// The templates' bodies are in a .cpp, so other sources can only link to the versions instantiated
// here.
#define NG_REMOTE_RECORD(R)                                         \
    template json RecordToJson<R>(const R&);                        \
    template bool RecordFromJson<R>(const json&, R&, std::string&); \
    template std::string RecordToText<R>(const R&);                 \
    template bool RecordFromText<R>(const std::string&, R&, std::string&);
// A new record needs a line here, a Fields table above and a kRemoteKey member for its error
// messages.
NG_REMOTE_RECORD(GameRemote)
NG_REMOTE_RECORD(SpinConfig)
NG_REMOTE_RECORD(IAPConfig)
NG_REMOTE_RECORD(DailyRewardConfig)
NG_REMOTE_RECORD(SkinConfig)
NG_REMOTE_RECORD(SelectModeConfig)
NG_REMOTE_RECORD(DataConfig)
NG_REMOTE_RECORD(GamePlayConfig)
NG_REMOTE_RECORD(BoosterNormalConfig)
#undef NG_REMOTE_RECORD
