// Survivor bots' costs, headless, one thread, on the real first level ("Levels/Level_1").
//   BM_BotsMatchFrame  one 1/60 s frame of six bots and BossGrabbo all running their brains
//                      (decisions, looking around, hand targets, escape draws, path agents,
//                      physics, animation). The scene is built again every 30 s of play. Besides the mean it
//                      reports the frame time's p50 and p99 (microseconds) and their ratio: escape draws and
//                      path plans must not spike a frame (p99 within 2x the p50).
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

void BM_BotsMatchFrame(benchmark::State& state) {
    uint64_t seed = 1;
    auto scene = std::make_unique<BotsScene>(seed);
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % (60 * 30) == 0) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<BotsScene>(++seed);
            state.ResumeTiming();
        }
        // Thread CPU time: on a shared machine, wall time measures the other processes' turns.
        const double t0 = ThreadMicros();
        scene->engine.Tick(1.0f / 60);
        frames.push_back(ThreadMicros() - t0);
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) {
        return frames[static_cast<size_t>(q * static_cast<double>(frames.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99_over_p50"] = at(0.99) / std::max(1e-9, at(0.50));
}
BENCHMARK(BM_BotsMatchFrame)->Iterations(60 * 90);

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
