#pragma once
// KeyValueStore: small named values (ints and strings) kept in one JSON file of the data folder
// ("prefs.json"), for service flags that live outside the progress record. Every change is written
// at once (durably: the old file or the new one, never a mix).
//
// A file that cannot be read or parsed is logged and treated as empty; values of the wrong kind
// read as the default. Process-wide, main thread only. The file is read on first use and again
// whenever the data folder has changed since (or after ResetForTests).
#include <string>

namespace ng::platform {

class KeyValueStore {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Forgets what was read, so the next call reads the (possibly new) data folder's file.
    static void ResetForTests();
    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace ng::platform
