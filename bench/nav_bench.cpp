// Path queries on the real levels: A* between random pairs of walkable cells, with and without
// string pulling, and the start-up scan of a level's grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/nav/path_grid.h"
#include "game/match/level_data.h"
#include "game/match/level_validation.h"

namespace {

// Measures path search, grid scanning and level validation, with the level number as the benchmark
// argument. LevelFixture loads the level, scans its grid and draws the query pairs on first use,
// before the timed loop, and later calls get the same data back. The two path benchmarks walk the
// same pairs in the same order, so the gap between them is the price of smoothing.
struct Fixture {
    LevelData level;
    ng::nav::PathGrid grid;
    std::vector<std::pair<ng::Vec2, ng::Vec2>> pairs;
};

// Loaded once per level; the pairs are fixed by the seed so runs compare.
const Fixture& LevelFixture(int number) {
    // Indexed directly by level number: 7 slots cover levels 1 to 6 and slot 0 stays idle. A level
    // 7 needs both arrays enlarged.
    static Fixture fixtures[7];
    static bool loaded[7] = {};
    Fixture& f = fixtures[number];
    if (loaded[number]) return f;
    // Set before loading, so a failed load is not tried again; its pairs stay empty, which the
    // path benchmarks test for.
    loaded[number] = true;
    std::string error;
    if (!LoadLevelData("Levels/Level_" + std::to_string(number), f.level, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return f;
    }
    f.grid = ScanLevelPathGrid(f.level);
    std::vector<ng::Vec2> walkable;
    for (int y = 0; y < f.grid.Depth(); ++y)
        for (int x = 0; x < f.grid.Width(); ++x)
            if (f.grid.IsWalkable(ng::nav::Cell{x, y})) walkable.push_back(f.grid.CellToWorld({x, y}));
    std::mt19937 rng(1234u + static_cast<unsigned>(number));
    std::uniform_int_distribution<size_t> pick(0, walkable.size() - 1);
    // The two picks are independent, so a pair may start and end on the same cell. The count must
    // match the 1023 mask in the path benchmarks.
    for (int i = 0; i < 1024; ++i) f.pairs.push_back({walkable[pick(rng)], walkable[pick(rng)]});
    return f;
}

void BM_FindPath(benchmark::State& state) {
    const Fixture& f = LevelFixture(static_cast<int>(state.range(0)));
    if (f.pairs.empty()) {
        state.SkipWithError("level did not load");
        return;
    }
    size_t i = 0, waypoints = 0;
    for (auto _ : state) {
        // The mask wraps the index, so query 1024 uses pair 0 again; this works because the pair
        // count is a power of two.
        const auto& [from, to] = f.pairs[i++ & 1023];
        auto path = f.grid.FindPath(from, to);
        waypoints += path.size();
        benchmark::DoNotOptimize(path);
    }
    // Average path length per query: paths of 10, 20 and 30 points report 20.
    state.counters["waypoints"] =
        benchmark::Counter(static_cast<double>(waypoints) / static_cast<double>(state.iterations()));
}

void BM_FindPathSmoothed(benchmark::State& state) {
    const Fixture& f = LevelFixture(static_cast<int>(state.range(0)));
    if (f.pairs.empty()) {
        state.SkipWithError("level did not load");
        return;
    }
    size_t i = 0, waypoints = 0;
    for (auto _ : state) {
        const auto& [from, to] = f.pairs[i++ & 1023];
        // The search is timed together with the smoothing, and the waypoints counted are those
        // left after it.
        auto path = f.grid.Smooth(f.grid.FindPath(from, to));
        waypoints += path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["waypoints"] =
        benchmark::Counter(static_cast<double>(waypoints) / static_cast<double>(state.iterations()));
}

void BM_ScanLevel(benchmark::State& state) {
    const Fixture& f = LevelFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ScanLevelPathGrid(f.level));
}

void BM_ValidateLevel(benchmark::State& state) {
    const Fixture& f = LevelFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ValidateLevel(f.level));
}

}  // namespace

BENCHMARK(BM_FindPath)->DenseRange(1, 6);
BENCHMARK(BM_FindPathSmoothed)->DenseRange(1, 6);
BENCHMARK(BM_ScanLevel)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidateLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
