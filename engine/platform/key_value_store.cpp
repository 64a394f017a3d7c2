/*
 * Answers reads from one in-memory JSON object and rewrites the whole file after a change. Every
 * public call except the reset goes through Loaded, which returns the shared static Store and
 * reloads it when the path differs. Setters change that object before Write runs, so later reads
 * see the new value even when the write fails.
 */
#include "engine/platform/key_value_store.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"

namespace ng::platform {
namespace {

struct Store {
    bool loaded = false;
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};

Store& TheStore() {
    static Store s;
    return s;
}

Store& Loaded() {
    Store& s = TheStore();
    const std::string path = DataFolder() + "/" + KeyValueStore::kFileName;
    if (s.loaded && s.path == path) return s;
    // Set before the read, so a missing or broken file is dealt with once per path and not on
    // every call.
    s.loaded = true;
    s.path = path;
    s.values = nlohmann::json::object();
    if (!Exists(s.path)) return s;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadAllBytes(s.path, bytes, &error)) {
        log::Warning("key-value store: " + error + "; starting empty");
        return s;
    }
    // The final false turns exceptions off: bad syntax yields a discarded value, which fails
    // is_object just as an array such as [1] does.
    nlohmann::json parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!parsed.is_object()) {
        log::Warning("key-value store: " + s.path + " is not a JSON object; starting empty");
        return s;
    }
    s.values = std::move(parsed);
    return s;
}

void Write(Store& s) {
    const std::string text = s.values.dump(1);
    std::string error;
    if (!WriteFileDurable(s.path, std::vector<uint8_t>(text.begin(), text.end()), &error))
        log::Warning("key-value store: " + error);
}

}  // namespace

int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
    const Store& s = Loaded();
    auto it = s.values.find(key);
    // A 1.0 in the file is a float, not an integer, so it reads as the default.
    return it != s.values.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Store& s = Loaded();
    s.values[key] = value;
    Write(s);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Store& s = Loaded();
    auto it = s.values.find(key);
    return it != s.values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Store& s = Loaded();
    s.values[key] = value;
    Write(s);
}

bool KeyValueStore::HasKey(const std::string& key) {
    return Loaded().values.contains(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    // Deleting an absent key leaves the file untouched.
    if (s.values.erase(key) > 0) Write(s);
}

void KeyValueStore::ResetForTests() {
    TheStore() = Store{};
}

}  // namespace ng::platform
