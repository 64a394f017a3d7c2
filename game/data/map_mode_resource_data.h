#pragma once
// Night table: one row per night, in night order (the night select reads rows by position).
#include <string>
#include <vector>

#include "game/data/enums.h"

struct InfoMap {
    ModeGameType modeGameType = ModeGameType::Night1;
    std::string ModeIMG;   // the night card's picture (art name)
    std::string ModeText;  // the night's title
    bool isUnlockFree = false;
    bool isMostPlayer = false;
    bool isCommingSoon = false;
    bool isSkipCheckUnlockFirst = false;
};

// Read-only after loading; returned pointers point into the list (valid while the table lives).
struct MapModeResourceData {
    std::vector<InfoMap> ListInfoMap;

    // First row for that night, or nullptr.
    const InfoMap* GetInfoMap(ModeGameType night) const;
};
