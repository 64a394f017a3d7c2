// Building the real levels: the whole start-up of a level template (its objects and colliders, the
// path-grid scan from the physics world, the roaming grid and the dealing of mini-task kinds), and
// the two scans on their own.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/runtime.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"

namespace {

// An engine with physics and the level templates (their content read once, on the first build).
struct World {
    World() {
        ng::log::SetLevel(ng::log::Level::Error);
        SetGameEngine(&engine);
        engine.AddSystem<ng::PhysicsWorld>();
        RegisterLevelTemplates(engine);
    }
    ~World() {
        EventDispatcher::ClearAllListener();
        SetGameEngine(nullptr);
    }
    // Builds the level and runs its start-up (the first frame).
    LevelController* Build(int number) {
        ng::GameObject* root = engine.Instantiate("Levels/Level_" + std::to_string(number));
        if (!root) return nullptr;
        engine.Tick(1.0f / 60);
        return root->GetComponent<LevelController>();
    }
    void Drop(LevelController* level) {
        engine.Destroy(&level->gameObject());
        engine.Tick(1.0f / 60);
    }
    ng::Engine engine;
};

void BM_BuildLevel(benchmark::State& state) {
    World w;
    const int number = static_cast<int>(state.range(0));
    if (LevelController* warm = w.Build(number)) {
        w.Drop(warm);
    } else {
        state.SkipWithError("level did not build");
        return;
    }
    size_t roaming = 0, objects = 0;
    for (auto _ : state) {
        LevelController* level = w.Build(number);
        state.PauseTiming();
        roaming = level->listPosGrid.size();
        objects = w.engine.objects().size();
        w.Drop(level);
        state.ResumeTiming();
    }
    state.counters["roaming"] = static_cast<double>(roaming);
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_ScanPathGrid(benchmark::State& state) {
    World w;
    LevelController* level = w.Build(static_cast<int>(state.range(0)));
    if (!level) {
        state.SkipWithError("level did not build");
        return;
    }
    for (auto _ : state) {
        level->ScanPathGrid();
        benchmark::DoNotOptimize(level->pathGrid.WalkableCount());
    }
    state.counters["cells"] = static_cast<double>(level->pathGrid.CellCount());
}

void BM_RoamingGrid(benchmark::State& state) {
    World w;
    LevelController* level = w.Build(static_cast<int>(state.range(0)));
    if (!level) {
        state.SkipWithError("level did not build");
        return;
    }
    for (auto _ : state) {
        level->GridCheck();
        benchmark::DoNotOptimize(level->listPosGrid.data());
    }
    state.counters["roaming"] = static_cast<double>(level->listPosGrid.size());
}

}  // namespace

BENCHMARK(BM_BuildLevel)->DenseRange(1, kLevelTemplateCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPathGrid)->DenseRange(1, kLevelTemplateCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoamingGrid)->DenseRange(1, kLevelTemplateCount)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
