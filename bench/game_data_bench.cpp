// A full progress-record change: GameData::SetCoin serialises the whole record, scrambles it and
// writes it durably with the backup kept. The record is filled like a long-played profile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/foundation/save_game_manager.h"

// Times SetCoin on a component inside a short-lived engine that saves into a temporary directory
// of its own. The folder and device id overrides come first, and the cached platform values are
// reset after them, before the component exists. Filling the record and reading its size stay
// outside the timed loop, and the engine's scope ends before the directory is removed.
static void BM_GameDataChange(benchmark::State& state) {
    ng::log::SetLevel(ng::log::Level::Warning);
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("nightgrab-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    ng::platform::SetDataFolderOverride(dir.string());
    ng::platform::SetDeviceIdOverride("bench-device-0123456789");
    SaveGameManager::instance().ResetCachedPlatformValues();
    {
        ng::Engine engine;
        SetGameEngine(&engine);
        GameData* g = engine.CreateObject("GameData")->AddComponent<GameData>();
        for (int n = 0; n < 10; ++n) g->GetNightGamePlayData(static_cast<ModeGameType>(n)).CountWinNights = n;
        for (int s = 0; s < 24; ++s) g->UnlockSkin(s);
        for (int s = 0; s < 12; ++s) g->SetSkinAdsProgressData({s, s});
        for (int i = 0; i < 16; ++i)
            g->SetPresonalItemData({i, 1, RewardType::Item, ItemResourceType::Coin, 100, i});
        int coins = 0;
        // The value rises each time (1, 2, 3), so no call repeats the amount set by the one
        // before.
        for (auto _ : state) g->SetCoin(++coins);
        state.counters["record_bytes"] = static_cast<double>(g->GetData().dump().size());
        SaveGameManager::instance().DeleteAll();
        SetGameEngine(nullptr);
    }
    std::filesystem::remove_all(dir);
}
// Each repetition runs the whole function again; false keeps the individual results beside the
// aggregates.
BENCHMARK(BM_GameDataChange)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(false);

BENCHMARK_MAIN();
