// Reads and writes scrambled save files by hand, for support and testing.
//   savefile decode FILE [--device-id ID] [--pretty]   prints the plain JSON of FILE
//   savefile encode JSONFILE OUT [--device-id ID]      writes JSONFILE scrambled to OUT
// Without --device-id the key is this machine's device id, as the game would use it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/device_id.h"
#include "engine/platform/files.h"
#include "game/foundation/save_game_manager.h"

namespace {

int Usage() {
    std::cerr << "usage: savefile decode FILE [--device-id ID] [--pretty]\n"
                 "       savefile encode JSONFILE OUT [--device-id ID]\n";
    return 64;
}

// Each record text shown as the JSON object it holds; texts that are not JSON stay strings.
std::string Pretty(const std::vector<uint8_t>& plain) {
    const auto root = nlohmann::ordered_json::parse(plain.begin(), plain.end());
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    const auto& keys = root.value("_keys", nlohmann::ordered_json::array());
    const auto& values = root.value("_values", nlohmann::ordered_json::array());
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        const auto& value = values[i];
        nlohmann::ordered_json record =
            value.is_string() ? nlohmann::ordered_json::parse(value.get<std::string>(), nullptr, false)
                              : value;
        records[keys[i].get<std::string>()] = record.is_discarded() ? value : record;
    }
    return records.dump(2);
}

int Decode(SaveGameManager& store, const std::string& file, bool pretty) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ng::platform::ReadAllBytes(file, bytes, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    store.SimpleEncrypt(bytes);
    LoadGameDictionary map;
    if (!SaveGameManager::ParseSaveDictionary(bytes, map, &error)) {
        std::cerr << file << " does not decode with device id \"" << store.DeviceKey() << "\": " << error
                  << "\n";
        return 2;
    }
    std::cout << (pretty ? Pretty(bytes) : std::string(bytes.begin(), bytes.end())) << "\n";
    return 0;
}

int Encode(SaveGameManager& store, const std::string& jsonFile, const std::string& out) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ng::platform::ReadAllBytes(jsonFile, bytes, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    LoadGameDictionary map;
    if (!SaveGameManager::ParseSaveDictionary(bytes, map, &error)) {
        std::cerr << jsonFile << " is not a save map {\"_keys\":[...],\"_values\":[...]}: " << error << "\n";
        return 2;
    }
    // Written in the game's own compact layout, whatever the layout of the input.
    const auto root = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    nlohmann::ordered_json canonical = nlohmann::ordered_json::object();
    canonical["_keys"] = root.value("_keys", nlohmann::ordered_json::array());
    canonical["_values"] = root.value("_values", nlohmann::ordered_json::array());
    const std::string text = canonical.dump();
    std::vector<uint8_t> scrambled(text.begin(), text.end());
    store.SimpleEncrypt(scrambled);
    if (!ng::platform::WriteFileDurable(out, scrambled, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    bool pretty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device-id") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage();
            ng::platform::SetDeviceIdOverride(argv[++i]);
        } else if (arg == "--pretty") {
            pretty = true;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    SaveGameManager store;
    if (positional.size() == 2 && positional[0] == "decode") return Decode(store, positional[1], pretty);
    if (positional.size() == 3 && positional[0] == "encode" && !pretty)
        return Encode(store, positional[1], positional[2]);
    return Usage();
}
