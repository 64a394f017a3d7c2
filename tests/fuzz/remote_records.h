#pragma once
// The remote configuration records: one JSON document read as every record kind. A record that
// reads must write back and read again.
// Also replayed by the unit tests over tests/fuzz/regressions/remote_records/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/remote_records.h"

namespace fuzz_remote_records {

template <class R>
void Try(const nlohmann::json& json) {
    R record;
    std::string error;
    if (!RecordFromJson(json, record, error)) return;
    R again;
    if (!RecordFromText(RecordToText(record), again, error)) std::abort();
    if (RecordToText(again) != RecordToText(record)) std::abort();
}

inline void TryEveryKind(const nlohmann::json& json) {
    Try<GameRemote>(json);
    Try<SpinConfig>(json);
    Try<IAPConfig>(json);
    Try<DailyRewardConfig>(json);
    Try<SkinConfig>(json);
    Try<SelectModeConfig>(json);
    Try<DataConfig>(json);
    Try<GamePlayConfig>(json);
    Try<BoosterNormalConfig>(json);
}

}  // namespace fuzz_remote_records

inline int FuzzRemoteRecords(const uint8_t* data, size_t size) {
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    // A whole defaults document holds one record per key; each is tried as every kind.
    fuzz_remote_records::TryEveryKind(json);
    if (json.is_object())
        for (const auto& item : json.items()) fuzz_remote_records::TryEveryKind(item.value());
    return 0;
}
