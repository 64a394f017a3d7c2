#pragma once
// The content tables: one JSON document read as every table.
// Also replayed by the unit tests over tests/fuzz/regressions/content_tables/.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/content_tables_loader.h"

inline int FuzzContentTables(const uint8_t* data, size_t size) {
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    ContentTables t;
    ParseItemResourceData(doc, "fuzz.json", t.itemResourceData, errors);
    ParseSkinResourceData(doc, "fuzz.json", t.skinResourceData, errors);
    ParseMapModeResourceData(doc, "fuzz.json", t.mapModeResourceData, errors);
    ParseMissionIngameData(doc, "fuzz.json", t.missionIngameData, errors);
    ParseSkillInfoData(doc, "fuzz.json", t.skillInfoData, errors);
    ParseItemsIngameData(doc, "fuzz.json", t.itemsIngameData, errors);
    ParseStatsCharacter(doc, "fuzz.json", t.statsCharacter, errors);
    return 0;
}
