#pragma once
// Character settings shared by survivors and monsters.

struct SkillsPlayer {
    float plusSpeedMove = 0.0f;  // speed the BoostSpeed booster adds while it is active
};

struct StatsCharacter {
    SkillsPlayer skillplayer;
};
