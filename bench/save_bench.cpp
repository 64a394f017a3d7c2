// Cost of one save of the progress record: serialise, scramble, write a synced temporary file, rotate
// the backup, rename, sync the folder. Budget: 2 ms at the 99th percentile.
// Each run also reports its own per-save percentiles (p50_us, p99_us, max_us) as counters; the
// repetitions show how steady they are. Files go to a fresh folder under $TMPDIR (or /tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "engine/platform/files.h"
#include "game/foundation/i_save_data.h"
#include "game/foundation/save_game_manager.h"

namespace {

// A record shaped like the progress record: currencies, flags, per-night stats, skin lists.
class FakeProgress : public ISaveData {
  public:
    FakeProgress() {
        data["Coin"] = 123456;
        data["Diamond"] = 789;
        data["CurrentNight"] = 2;
        data["IsFirstOpen"] = false;
        data["PlayerName"] = "玩家 0";
        data["CountGamePlay"] = 321;
        nlohmann::ordered_json nights = nlohmann::ordered_json::array();
        for (int i = 0; i < 10; ++i) {
            // A list made up entirely of pairs that begin with a string becomes one JSON object; a
            // plain number list such as ListMissionDone stays an array.
            nights.push_back({{"Night", i},
                              {"IsUnlock", i < 3},
                              {"CountPlay", 40 + i},
                              {"CountWin", 20 + i},
                              {"CountLose", 20},
                              {"BestTime", 31.25 + i},
                              {"IsPlayTutorial", i < 2},
                              {"ListMissionDone", {1, 4, 7, 9, 12}},
                              {"ListTargetCollected", {2, 3, 5, 8, 13, 21}}});
        }
        data["ListNightGamePlayData"] = nights;
        std::vector<int> skins;
        // Forty ids in steps of seven, 1000 to 1273; the bought list below takes the first 25, up
        // to 1168.
        for (int i = 0; i < 40; ++i) skins.push_back(1000 + i * 7);
        data["ListIdSkin"] = skins;
        data["ListIdSkinBought"] = std::vector<int>(skins.begin(), skins.begin() + 25);
        data["DailyReward"] = {
            {"Day", 5}, {"LastClaim", "2026-12-22T07:30:00Z"}, {"Claimed", {1, 1, 1, 1, 1, 0, 0}}};
        data["Spin"] = {{"FreeSpinLeft", 1}, {"LastSpin", "2026-12-22T07:30:00Z"}, {"AdSpinCount", 3}};
        data["Settings"] = {{"Music", 0.8}, {"Sound", 1.0}, {"Vibration", true}, {"Language", "en"}};
        nlohmann::ordered_json boosters = nlohmann::ordered_json::object();
        for (const char* name : {"Speed", "Shield", "Radar", "Freeze", "Magnet", "ExtraTime"})
            boosters[name] = 3;
        data["Boosters"] = boosters;
        nlohmann::ordered_json offers = nlohmann::ordered_json::array();
        for (int i = 0; i < 8; ++i)
            offers.push_back({{"IdSkin", 1000 + i}, {"Seen", i % 2 == 0}, {"Day", 20260000 + i}});
        data["ListSkinOffer"] = offers;
    }
    // Returned by value, so each call copies the whole tree, and the timed GetData().dump() calls
    // include that copy.
    nlohmann::ordered_json GetData() override { return data; }
    // Drops the text it is given, so loading cannot change the record, and the cost of applying
    // loaded data stays out of BM_Load.
    void SetData(const std::string&) override {}
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override {}
    bool GetDataChanged() const override { return changed; }
    void SetDataChanged(bool value) override { changed = value; }

    nlohmann::ordered_json data;
    bool changed = true;
};

// A fresh folder that lasts as long as the object. The benchmarks declare it first, so it is
// deleted last, after the store and the record are gone.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the real name over the X's, so it needs a writable string. If it fails,
        // path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "ng-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        // With an error code, a file system failure here does not throw; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Sorts the caller's vector in place and reads the percentiles by rank. An empty vector must
// return early, since size() - 1 would wrap around and back() has nothing to read.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The rank is q * n rounded down: 1000 saves give index 990 for p99. Up to 100 saves that is
    // the last index, so p99_us equals max_us. The clamp keeps a q of 1 inside the vector.
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// The library may call this several times while it settles the iteration count, and again for each
// repetition. Folder, store and samples are local, so the counters describe one call only.
void BM_Save(benchmark::State& state) {
    const bool hasBackup = state.range(0) != 0;
    TempFolder folder;
    ng::platform::SetDataFolderOverride(folder.path);
    ng::platform::SetDeviceIdOverride("3d1219c7c4c5404aaa1f6d2a48adfda4");
    SaveGameManager store;
    FakeProgress record;
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, false, hasBackup);  // the first save has no main file to rotate
    // Now there is a main file, so the timed saves below start from the ordinary case.
    store.Save(true, false, hasBackup);

    std::vector<double> micros;
    for (auto _ : state) {
        record.changed = true;
        // The library reports only an average per run, so percentiles need a clock around each
        // save. Setting the flag and storing the sample stay outside it.
        const auto start = std::chrono::steady_clock::now();
        store.Save(true, false, hasBackup);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // Size of the record's own JSON, before it is wrapped and scrambled.
    state.counters["record_bytes"] = static_cast<double>(record.GetData().dump().size());
    ReportPercentiles(state, micros);
}
// The extra statistic takes the worst of the five repetitions for each figure, so the max of
// p99_us is the worst p99, not the slowest save. Real time is used because waiting for the disk
// costs little CPU time.
BENCHMARK(BM_Save)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("backup")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// The same save minus the disk: what the main thread spends on serialising and scrambling.
void BM_SerialiseAndScramble(benchmark::State& state) {
    ng::platform::SetDeviceIdOverride("3d1219c7c4c5404aaa1f6d2a48adfda4");
    SaveGameManager store;
    FakeProgress record;
    for (auto _ : state) {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        map["_keys"] = {"GameDataSave"};
        // The record goes in as a string inside JSON, so its quotes are escaped and the final text
        // is longer than the record's dump.
        map["_values"] = {record.GetData().dump()};
        const std::string text = map.dump();
        // A new buffer each round, because the scrambling works on the bytes in place.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        store.SimpleEncrypt(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SerialiseAndScramble)->Unit(benchmark::kMicrosecond);

// Where a save's time goes: the same steps as the store's, timed one by one (p50 and p99 of each).
// On a journaling file system the two syncs (the new file's data, then the folder with the
// renames) are nearly all of it, and they follow the disk's load, not this code.
void BM_SaveSteps(benchmark::State& state) {
    TempFolder folder;
    ng::platform::SetDeviceIdOverride("3d1219c7c4c5404aaa1f6d2a48adfda4");
    SaveGameManager store;
    FakeProgress record;
    // All three names share one folder, so the renames stay on one file system and one folder sync
    // covers them.
    const std::string main = folder.path + "/save", backup = folder.path + "/_save", temp = main + ".tmp";
    // kSteps is the count and sizes the arrays; kNames must keep the same order.
    enum Step { Encode, WriteSync, Check, Renames, FolderSync, kSteps };
    static const char* kNames[] = {"encode", "write_sync", "check", "renames", "folder_sync"};
    std::vector<double> micros[kSteps];
    std::vector<uint8_t> last;
    // Gives the first round a main file to read and to rotate.
    ng::platform::WriteFileDurable(main, {'{', '}'}, nullptr);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // Called at the end of a step. The next step starts from the same clock reading, so no
        // time is lost between them; storing the sample counts towards the next step.
        auto lap = [&](Step step) {
            auto t1 = std::chrono::steady_clock::now();
            micros[step].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            t0 = t1;
        };
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        map["_keys"] = {"GameDataSave"};
        map["_values"] = {record.GetData().dump()};
        const std::string text = map.dump();
        std::vector<uint8_t> bytes(text.begin(), text.end());
        store.SimpleEncrypt(bytes);
        lap(Encode);
        ng::platform::WriteFileSynced(temp, bytes, nullptr);
        lap(WriteSync);
        std::vector<uint8_t> onDisk;
        ng::platform::ReadAllBytes(main, onDisk, nullptr);
        // Vectors of different length compare unequal at once, as in the first round; later rounds
        // compare every byte of the previous save.
        benchmark::DoNotOptimize(onDisk == last);
        lap(Check);
        // The old main must move away first. In the other order the new file would end up as the
        // backup, with no main left.
        ng::platform::Rename(main, backup, nullptr);
        ng::platform::Rename(temp, main, nullptr);
        lap(Renames);
        ng::platform::SyncParentFolder(main, nullptr);
        lap(FolderSync);
        // Kept for the next round's check, after the last lap so that no step pays for it.
        last = std::move(bytes);
    }
    for (int i = 0; i < kSteps; ++i) {
        std::vector<double>& v = micros[i];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        state.counters[std::string(kNames[i]) + "_p50_us"] = v[v.size() / 2];
        state.counters[std::string(kNames[i]) + "_p99_us"] =
            v[std::min(v.size() - 1, static_cast<size_t>(0.99 * v.size()))];
    }
}
// A fixed 200 rounds puts p50 at index 100 and p99 at index 198, the second slowest sample.
BENCHMARK(BM_SaveSteps)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Load(benchmark::State& state) {
    TempFolder folder;
    ng::platform::SetDataFolderOverride(folder.path);
    ng::platform::SetDeviceIdOverride("3d1219c7c4c5404aaa1f6d2a48adfda4");
    SaveGameManager store;
    FakeProgress record;
    store.RegisterMandatoryData("GameDataSave", &record);
    // Loading needs a saved file, so one is written before the timing starts.
    store.Save(true, false, true);
    for (auto _ : state) store.Load(true, false, true);
}
BENCHMARK(BM_Load)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
