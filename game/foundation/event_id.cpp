/*
 * Turns event numbers into names for log messages, using a table indexed by the enum value.
 */
#include "game/foundation/event_id.h"

namespace {
// Position is the event number, so a left-out line would shift the later names. The nullptr
// entries hold the reserved places 14, 15, 29, 31 and 38.
const char* const kNames[kEventIDCount] = {
    "StartGame",
    "PauseGame",
    "ContinueGame",
    "ChangeSkin",
    "Victory",
    "Lose",
    "PlayerDead",
    "PlayerRevive",
    "StartTimeCountdown",
    "EndTimeCountdown",
    "UpdateData",
    "UpdateSkin",
    "WatchAd",
    "BannerShowing",
    nullptr,
    nullptr,
    "SetMusic",
    "SetSound",
    "SetVibrate",
    "ActiveMagnet",
    "DeactiveMagnet",
    "CheckMagnet",
    "StopCheckMagnet",
    "PauseCharacter",
    "ContinuesCharacter",
    "ReviveBoat",
    "UpdateShopSkin",
    "CheckSidePully",
    "CheckStateAtkButton",
    nullptr,
    "SetupMenu",
    nullptr,
    "UpdateSkill",
    "PrivateCollectObject",
    "SkinClick",
    "UpdatePlayerInfo",
    "LoseNoRevive",
    "MoreTime",
    nullptr,
    "UpdateDiamondInProgress",
    "MissionCompleled",
    "SetupItemIngame",
    "DoneTutMiniTask",
};
}

std::string ToString(EventID id) {
    // The range check comes before the lookup: 40 gives "MissionCompleled", while 14 and 43 give
    // their digits.
    int v = static_cast<int>(id);
    if (v >= 0 && v < kEventIDCount && kNames[v]) return kNames[v];
    return std::to_string(v);
}
