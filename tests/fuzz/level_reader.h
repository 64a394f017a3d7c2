#pragma once
// The level reader and the level rules: any text as a level file; what reads is validated.
// Also replayed by the unit tests over tests/fuzz/regressions/level_reader/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/match/level_data.h"
#include "game/match/level_validation.h"

inline int FuzzLevelReader(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        ng::log::SetLevel(ng::log::Level::Error);
        return true;
    }();
    (void)quiet;
    LevelData level;
    std::string error;
    if (!LoadLevelDataFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tmj",
                               "Levels/Level_1", level, error))
        return 0;
    ValidateLevel(level);
    return 0;
}
