#pragma once
// Mini-task table: row k describes kind k, starting with None, so it has one row per kind.
#include <string>
#include <vector>

#include "game/data/enums.h"

struct MissionIngameInfo {
    MissionIngameName missionIngameName = MissionIngameName::None;
    std::string normalSprite;     // an open spot's picture and the HUD slot icon (art name)
    std::string completedSprite;  // a done or unusable spot's picture (art name)
    std::string description;      // HUD task text; the HUD appends the progress count
};

// Read-only after loading; returned pointers point into the list (valid while the table lives).
struct MissionIngameData {
    std::vector<MissionIngameInfo> missionIngameInfo;

    // First row of that kind, or nullptr.
    const MissionIngameInfo* GetMissionIngameInfo(MissionIngameName kind) const;
};
