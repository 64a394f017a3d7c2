#pragma once
// Enumerations shared across the game, with their names. Dumps, logs and analytics print
// enumeration values by name, and the content tables are authored with the names, so every
// enumeration here has ToString and a parser. The numeric values are persisted: never renumber.
#include <cstdint>
#include <string_view>

enum class ItemResourceType : int32_t { None = 0, Coin = 1, Diamond = 2, Skin = 3 };

enum class SkillNameType : int32_t {
    None = 0,
    BoostSpeed = 1,
    MoreBox = 2,
    ShowMap = 3,
    MoreFood = 4,
    MoreFuse = 5,
    MorePin = 6,
    Hulk = 7,
    Shield = 8,
    Thor = 9,
    Blue = 10,
    Tumble = 11,
    MoreTime = 12,
};

// The nights. A night's index in every per-night table is its value.
enum class ModeGameType : int32_t {
    Night1 = 0,
    Night2 = 1,
    Night3 = 2,
    Night4 = 3,
    Night5 = 4,
    Night6 = 5,
    Night7 = 6,
    Night8 = 7,
    Night9 = 8,
    Night10 = 9,
};

// The mini-task kinds. The mini-task table has one row per kind, at the kind's value.
enum class MissionIngameName : int32_t {
    None = 0,
    Wiring = 1,
    MonitorTree = 2,
    RebootWifi = 3,
    ChangeTemperature = 4,
    EmptyGarbage = 5,
    ReplaceWaterJug = 6,
    WashingMachine = 7,
    UploadFile = 8,
    ConveyorBelt = 9,
    Beverage = 10,
    Camera = 11,
    MemoryButton = 12,
    Memory2Button = 13,
    PianoMemory = 14,
    CameraTivi = 15,
    CharcoalDisc = 16,
    FindBear = 17,
    PutBox = 18,
    CloseBox = 19,
};

enum class RewardType : int32_t { None = 0, Skin = 1, Item = 2 };

// Number of values of each enumeration (they are dense from 0).
inline constexpr int32_t kItemResourceTypeCount = 4;
inline constexpr int32_t kSkillNameTypeCount = 13;
inline constexpr int32_t kModeGameTypeCount = 10;
inline constexpr int32_t kMissionIngameNameCount = 20;
inline constexpr int32_t kRewardTypeCount = 3;

// The value's name as written in code ("RebootWifi"), or "" for a value outside the enumeration.
// The returned text is static.
const char* ToString(ItemResourceType value);
const char* ToString(SkillNameType value);
const char* ToString(ModeGameType value);
const char* ToString(MissionIngameName value);
const char* ToString(RewardType value);

// Parses a name exactly as ToString writes it (case-sensitive). On failure returns false and
// leaves out unchanged.
bool FromString(std::string_view name, ItemResourceType& out);
bool FromString(std::string_view name, SkillNameType& out);
bool FromString(std::string_view name, ModeGameType& out);
bool FromString(std::string_view name, MissionIngameName& out);
bool FromString(std::string_view name, RewardType& out);

// Converts a stored integer; false (out unchanged) when the integer names no value.
bool FromInt(int64_t value, ItemResourceType& out);
bool FromInt(int64_t value, SkillNameType& out);
bool FromInt(int64_t value, ModeGameType& out);
bool FromInt(int64_t value, MissionIngameName& out);
bool FromInt(int64_t value, RewardType& out);
