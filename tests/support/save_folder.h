/*
 * Creates a randomly numbered folder under the system's temporary directory, redirects the data
 * folder and device id for the save manager, and deletes the saves and the folder at the end.
 */
#pragma once
// A throw-away save folder and device id for the length of a test.
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "game/foundation/save_game_manager.h"

namespace ngtest {

class SaveFolder {
  public:
    explicit SaveFolder(const std::string& deviceId = "test-device-0001") {
        std::random_device rd;
        path = (std::filesystem::temp_directory_path() / ("nightgrab-test-" + std::to_string(rd()))).string();
        std::filesystem::create_directories(path);
        ng::platform::SetDataFolderOverride(path);
        ng::platform::SetDeviceIdOverride(deviceId);
        // Runs after the overrides, so that it clears the throw-away folder and the cached values
        // are read afresh.
        SaveGameManager::instance().DeleteAll();
        SaveGameManager::instance().ResetCachedPlatformValues();
    }
    ~SaveFolder() {
        SaveGameManager::instance().DeleteAll();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    std::string path;
};

}  // namespace ngtest
