#pragma once
// All read-only content tables, as GameData holds them. Loaded once at start-up
// (content_tables_loader.h) and never changed afterwards.
#include "game/data/item_resource_data.h"
#include "game/data/items_ingame_data.h"
#include "game/data/map_mode_resource_data.h"
#include "game/data/mission_ingame_data.h"
#include "game/data/skill_info_data.h"
#include "game/data/skin_resource_data.h"
#include "game/data/stats_character.h"

struct ContentTables {
    ItemResourceData itemResourceData;
    SkinResourceData skinResourceData;
    MapModeResourceData mapModeResourceData;
    MissionIngameData missionIngameData;
    SkillInfoData skillInfoData;
    ItemsIngameData itemsIngameData;
    StatsCharacter statsCharacter;
};
