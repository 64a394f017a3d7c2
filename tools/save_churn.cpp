// Saves the progress record over and over through the game's own save path, for kill trials.
//   save_churn DATA_DIR DEVICE_ID
// Loads the progress record as the game does at start-up, then raises its coins by one and saves,
// again and again, printing each coin count once its save has returned (flushed at once). A harness
// kills it at a random moment; the next start must read at least the last count printed.
// Stops by itself after a minute, so a harness that dies leaves nothing running.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/foundation/save_game_manager.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_churn DATA_DIR DEVICE_ID\n");
        return 64;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    ng::log::SetLevel(ng::log::Level::Error);
    ng::platform::SetDataFolderOverride(argv[1]);
    ng::platform::SetDeviceIdOverride(argv[2]);
    SaveGameManager::instance().ResetCachedPlatformValues();

    ng::Engine engine;
    SetGameEngine(&engine);
    GameData* data = engine.CreateObject("Services")->AddComponent<GameData>();
    std::printf("start %d\n", data->Coin());
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        const int32_t next = data->Coin() + 1;
        data->SetCoin(next);  // writes the whole record through the save store
        if (data->GetDataChanged()) {
            std::fprintf(stderr, "save_churn: the save of %d failed\n", next);
            return 1;
        }
        std::printf("saved %d\n", next);
        std::fflush(stdout);
    }
    SetGameEngine(nullptr);
    return 0;
}
