#pragma once
// The save decoder: the plain form of a set file (a name-to-text map), each record text as the
// progress record, and the Base64 form.
// Also replayed by the unit tests over tests/fuzz/regressions/save_decoder/.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/game_data_save.h"
#include "game/foundation/save_game_manager.h"

inline int FuzzSaveDecoder(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> plain(data, data + size);
    LoadGameDictionary map;
    std::string error;
    if (SaveGameManager::ParseSaveDictionary(plain, map, &error)) {
        for (const auto& [name, text] : map) {
            const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
            if (json.is_discarded()) continue;
            GameDataSave record;
            std::vector<std::string> warnings;
            FromJson(json, record, warnings);
        }
    }
    static SaveGameManager* store = [] {
        auto* s = new SaveGameManager();
        s->DeviceKey();  // the machine's id, read once
        return s;
    }();
    store->EncryptBase64ToString(std::string(plain.begin(), plain.end()));
    return 0;
}
