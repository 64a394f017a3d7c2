// Survivor bots' costs, headless, one thread, on the real first level ("Levels/Level_1").
//   BM_BotsMatchFrame  1/60 s frames of six bots and BossGrabbo all running their brains
//                      (decisions, looking around, hand targets, escape draws, path agents,
//                      physics, animation): three seeded 30 s stretches of play, each replayed five
//                      times. It reports the frame time's p50 and p99 (microseconds) and their ratio:
//                      escape draws and path plans must not spike a frame (p99 within 2x the p50).
//                      A frame's figure is its least time over the replays (its own work, without the
//                      machine's interruptions); raw_p50_us / raw_p99_us are over every replay.
//   BM_EscapeDraw      one bounded escape draw on the level's roaming grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/survivors/character_ai.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"
#include "game/match/target_key_level.h"

namespace {

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct BotsScene {
    ng::Engine engine;
    LevelController* level = nullptr;

    explicit BotsScene(uint64_t seed) {
        ng::log::SetLevel(ng::log::Level::Error);
        const std::string folder = (std::filesystem::temp_directory_path() / "nightgrab-bots-bench").string();
        std::filesystem::create_directories(folder);
        ng::platform::SetDataFolderOverride(folder);
        SetGameEngine(&engine);
        engine.random().Seed(seed);
        engine.AddSystem<ng::PhysicsWorld>();
        engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterMatchTemplates(engine);
        engine.Instantiate("Levels/Level_1");
        engine.Tick(1.0f / 60);
        level = LevelController::Exists() ? LevelController::Instance() : nullptr;
        ng::Vec3 start{}, spawn{};
        if (level && level->startPoint) start = level->startPoint->transform().position();
        if (level && !level->posInstanceBossGrabbo.empty() && level->posInstanceBossGrabbo[0])
            spawn = level->posInstanceBossGrabbo[0]->transform().position();
        ng::GameObject* m = engine.Instantiate(MonsterTemplatePath(NamePrefabPool::BossGrabboAI));
        m->transform().SetPosition(spawn);
        for (int a = 0; a < 6; ++a) {
            ng::GameObject* b = engine.Instantiate(kCharacterAITemplate);
            b->transform().SetPosition(start + ng::Vec3{static_cast<float>(a) - 2.5f, -2.5f, 0});
            b->GetComponent<CharacterManager>()->SetDataInit(a + 1, a, "Bot", false);
        }
        engine.Tick(1.0f / 60);
    }
    ~BotsScene() { SetGameEngine(nullptr); }
};

// Per-frame figures of one seeded stretch of play, replayed kReplays times from a fresh scene:
// the same frames do the same work in every replay, so a frame's least time is its own cost and
// the rest is the machine's (another process on the core, the host). Both are reported.
constexpr int kStretchFrames = 60 * 30;
constexpr int kStretches = 3;
constexpr int kReplays = 5;

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_BotsMatchFrame(benchmark::State& state) {
    std::vector<double> least, raw;
    for (auto _ : state) {
        for (int stretch = 0; stretch < kStretches; ++stretch) {
            std::vector<double> best(kStretchFrames, 1e300);
            for (int replay = 0; replay < kReplays; ++replay) {
                state.PauseTiming();
                auto scene = std::make_unique<BotsScene>(static_cast<uint64_t>(stretch + 1));
                state.ResumeTiming();
                for (int f = 0; f < kStretchFrames; ++f) {
                    // Thread CPU time: on a shared machine, wall time measures the other processes' turns.
                    const double t0 = ThreadMicros();
                    scene->engine.Tick(1.0f / 60);
                    const double spent = ThreadMicros() - t0;
                    raw.push_back(spent);
                    best[static_cast<size_t>(f)] = std::min(best[static_cast<size_t>(f)], spent);
                }
                state.PauseTiming();
                scene.reset();
                state.ResumeTiming();
            }
            least.insert(least.end(), best.begin(), best.end());
        }
    }
    if (least.empty()) return;
    const double p50 = Quantile(least, 0.50), p99 = Quantile(least, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["p99_over_p50"] = p99 / std::max(1e-9, p50);
    state.counters["raw_p50_us"] = Quantile(raw, 0.50);
    state.counters["raw_p99_us"] = Quantile(raw, 0.99);
    state.SetItemsProcessed(static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_BotsMatchFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EscapeDraw(benchmark::State& state) {
    BotsScene scene(1);
    if (!scene.level) {
        state.SkipWithError("no level");
        return;
    }
    for (auto _ : state)
        // No position lies beyond this monster: the draw runs to its bound.
        benchmark::DoNotOptimize(CharacterAI::DrawEscapePosition(*scene.level, {-200, 0}, {-100, 0}));
}
BENCHMARK(BM_EscapeDraw);

}  // namespace

BENCHMARK_MAIN();
