#pragma once
// The events of the process-wide bus. Numbers are part of the contract: keep them.
#include <cstdint>
#include <string>

enum class EventID : int32_t {
    StartGame = 0,
    PauseGame = 1,
    ContinueGame = 2,
    ChangeSkin = 3,
    Victory = 4,
    Lose = 5,
    PlayerDead = 6,
    PlayerRevive = 7,
    StartTimeCountdown = 8,
    EndTimeCountdown = 9,
    UpdateData = 10,
    UpdateSkin = 11,
    WatchAd = 12,
    BannerShowing = 13,
    Reserved14 = 14,
    Reserved15 = 15,
    SetMusic = 16,
    SetSound = 17,
    SetVibrate = 18,
    ActiveMagnet = 19,
    DeactiveMagnet = 20,
    CheckMagnet = 21,
    StopCheckMagnet = 22,
    PauseCharacter = 23,
    ContinuesCharacter = 24,
    ReviveBoat = 25,
    UpdateShopSkin = 26,
    CheckSidePully = 27,
    CheckStateAtkButton = 28,
    Reserved29 = 29,
    SetupMenu = 30,
    Reserved31 = 31,
    UpdateSkill = 32,
    PrivateCollectObject = 33,
    SkinClick = 34,
    UpdatePlayerInfo = 35,
    LoseNoRevive = 36,
    MoreTime = 37,
    Reserved38 = 38,
    UpdateDiamondInProgress = 39,
    MissionCompleled = 40,
    SetupItemIngame = 41,
    DoneTutMiniTask = 42,
};

constexpr int kEventIDCount = 43;

// The value's name ("MissionCompleled"); reserved values print as their number.
std::string ToString(EventID id);
