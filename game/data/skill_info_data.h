#pragma once
// Skill table: the boosters' titles, pictures, saved ids and upgrade caps.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/enums.h"

struct SkillInfo {
    std::string skillNameString;  // title shown in the booster shop
    int32_t id = 0;               // id used in the saved skill levels
    SkillNameType skillName = SkillNameType::None;
    std::string icon;  // the booster's picture (art name)
    int32_t levelMax = 1;
};

// Read-only after loading; returned pointers point into the list (valid while the table lives).
struct SkillInfoData {
    std::vector<SkillInfo> listSkillInfo;

    // First row with that id / that skill, or nullptr.
    const SkillInfo* GetSkillInfo(int32_t id) const;
    const SkillInfo* GetSkillInfo(SkillNameType skill) const;
};
