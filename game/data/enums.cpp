/*
 * Converts enumeration values to names and back, and checks stored integers. Each enumeration has
 * one array whose index is the numeric value, and the public overloads only choose the array for
 * the templates NameOf, Parse and Convert. This works because the values run from 0 without gaps;
 * the order of each array must therefore match the enumeration exactly.
 */
#include "game/data/enums.h"

#include <array>

namespace {

// The array size comes from the count in enums.h. A surplus name does not compile, but a missing
// one leaves a null pointer at the end, so the enumeration, its count and this list must change
// together.
constexpr std::array<const char*, kItemResourceTypeCount> kItemResourceTypeNames = {"None", "Coin", "Diamond",
                                                                                    "Skin"};
constexpr std::array<const char*, kSkillNameTypeCount> kSkillNameTypeNames = {
    "None", "BoostSpeed", "MoreBox", "ShowMap", "MoreFood", "MoreFuse", "MorePin",
    "Hulk", "Shield",     "Thor",    "Blue",    "Tumble",   "MoreTime",
};
// The number in a name is one more than its value: Night1 is at index 0 and Night10 at index 9.
constexpr std::array<const char*, kModeGameTypeCount> kModeGameTypeNames = {
    "Night1", "Night2", "Night3", "Night4", "Night5", "Night6", "Night7", "Night8", "Night9", "Night10",
};
// Five names to a line, which helps when checking positions: the third line starts at index 10,
// Beverage.
constexpr std::array<const char*, kMissionIngameNameCount> kMissionIngameNameNames = {
    "None",         "Wiring",          "MonitorTree",    "RebootWifi",    "ChangeTemperature",
    "EmptyGarbage", "ReplaceWaterJug", "WashingMachine", "UploadFile",    "ConveyorBelt",
    "Beverage",     "Camera",          "MemoryButton",   "Memory2Button", "PianoMemory",
    "CameraTivi",   "CharcoalDisc",    "FindBear",       "PutBox",        "CloseBox",
};
constexpr std::array<const char*, kRewardTypeCount> kRewardTypeNames = {"None", "Skin", "Item"};

template <class E, size_t N>
const char* NameOf(const std::array<const char*, N>& names, E value) {
    // Widening to a signed 64-bit value lets one test catch both negative and too large values
    // before the array is indexed.
    const auto i = static_cast<int64_t>(value);
    return (i >= 0 && i < static_cast<int64_t>(N)) ? names[static_cast<size_t>(i)] : "";
}

template <class E, size_t N>
bool Parse(const std::array<const char*, N>& names, std::string_view name, E& out) {
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

template <class E, size_t N>
bool Convert(const std::array<const char*, N>&, int64_t value, E& out) {
    // The array is passed only for its length N. The range is tested on the full 64-bit value,
    // before the cast: 4294967297 is refused, whereas narrowing it first could turn it into 1. For
    // RewardType, 2 gives Item and 3 is refused.
    if (value < 0 || value >= static_cast<int64_t>(N)) return false;
    out = static_cast<E>(value);
    return true;
}

}  // namespace

const char* ToString(ItemResourceType v) {
    return NameOf(kItemResourceTypeNames, v);
}
const char* ToString(SkillNameType v) {
    return NameOf(kSkillNameTypeNames, v);
}
const char* ToString(ModeGameType v) {
    return NameOf(kModeGameTypeNames, v);
}
const char* ToString(MissionIngameName v) {
    return NameOf(kMissionIngameNameNames, v);
}
const char* ToString(RewardType v) {
    return NameOf(kRewardTypeNames, v);
}

bool FromString(std::string_view n, ItemResourceType& out) {
    return Parse(kItemResourceTypeNames, n, out);
}
bool FromString(std::string_view n, SkillNameType& out) {
    return Parse(kSkillNameTypeNames, n, out);
}
bool FromString(std::string_view n, ModeGameType& out) {
    return Parse(kModeGameTypeNames, n, out);
}
bool FromString(std::string_view n, MissionIngameName& out) {
    return Parse(kMissionIngameNameNames, n, out);
}
bool FromString(std::string_view n, RewardType& out) {
    return Parse(kRewardTypeNames, n, out);
}

bool FromInt(int64_t v, ItemResourceType& out) {
    return Convert(kItemResourceTypeNames, v, out);
}
bool FromInt(int64_t v, SkillNameType& out) {
    return Convert(kSkillNameTypeNames, v, out);
}
bool FromInt(int64_t v, ModeGameType& out) {
    return Convert(kModeGameTypeNames, v, out);
}
bool FromInt(int64_t v, MissionIngameName& out) {
    return Convert(kMissionIngameNameNames, v, out);
}
bool FromInt(int64_t v, RewardType& out) {
    return Convert(kRewardTypeNames, v, out);
}
