// Cost of one 1/60 s frame of the runtime: an empty scene, and 1,000 objects each with a per-frame
// component, a routine waiting on short timed waits, and a looping tween.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace {

struct Spinner : ng::Component {
    float angle = 0;
    void OnUpdate() override { angle += 90.0f * engine().time().deltaTime; }
};

struct Pulse : ng::Component {
    int beats = 0;
    void OnStart() override { StartRoutine(Beat(), "beat"); }
    ng::Routine Beat() {
        for (;;) {
            co_await ng::WaitSeconds{0.1f};
            ++beats;
        }
    }
};

void Populate(ng::Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        ng::GameObject* o = e.CreateObject("o");
        o->transform().SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        o->AddComponent<Spinner>();
        o->AddComponent<Pulse>();
        ng::tween::Move(o->transform(), {static_cast<float>(i % 40), static_cast<float>(i / 40) + 1, 0}, 1.0f)
            .SetLoops(-1, ng::LoopType::Yoyo);
    }
}

}  // namespace

static void BM_FrameEmptyScene(benchmark::State& state) {
    ng::Engine e;
    for (auto _ : state) e.Tick(1.0f / 60);
}
BENCHMARK(BM_FrameEmptyScene);

static void BM_Frame1000Objects(benchmark::State& state) {
    ng::Engine e;
    Populate(e, 1000);
    e.Tick(1.0f / 60);
    for (auto _ : state) e.Tick(1.0f / 60);
    state.counters["objects"] = static_cast<double>(e.objects().size());
    state.counters["routines"] = static_cast<double>(e.scheduler().Count());
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
