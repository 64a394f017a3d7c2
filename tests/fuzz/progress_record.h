#pragma once
// The progress record reader: any JSON text as the stored GameDataSave. What it reads must write
// back and read again to the same record.
// Also replayed by the unit tests over tests/fuzz/regressions/progress_record/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/game_data_save.h"

inline int FuzzProgressRecord(const uint8_t* data, size_t size) {
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    GameDataSave record;
    std::vector<std::string> warnings;
    if (!FromJson(json, record, warnings)) return 0;
    const nlohmann::ordered_json written = ToJson(record);
    GameDataSave again;
    warnings.clear();
    if (!FromJson(nlohmann::json::parse(written.dump()), again, warnings) || !warnings.empty()) std::abort();
    if (ToJson(again) != written) std::abort();
    return 0;
}
