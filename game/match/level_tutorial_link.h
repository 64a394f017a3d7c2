#pragma once
// LevelTutorialLink: what the level objects tell the tutorial scene, which sits in a room above
// them. The tutorial installs the calls while it lives and clears them when it goes; outside the
// tutorial they are empty and the objects behave as in a match.
#include <cstdint>
#include <functional>

#include "game/data/enums.h"

struct LevelTutorialLink {
    std::function<void()> touchMachine;                  // a machine worked one stage
    std::function<void(int32_t slot)> collectItem;       // the start point took the carried object
    std::function<void(MissionIngameName)> missionDone;  // a mission spot was completed
    static LevelTutorialLink& Current();
};
