// The sound bank at start-up: what the start pays (reading the presets, making the manager) and
// what the render worker spends in the background (every clip, in the device format).
#include <benchmark/benchmark.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/runtime.h"

namespace {

const ng::audio::AudioFormat kDevice{44100, 2};

std::string BankPath() {
    return ng::content::Path(AudioManager::kBankFile);
}

// Reading and checking every preset: the part of the bank on the start-up path.
void BM_ReadBank(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = ng::audio::SoundBank::Load(BankPath(), kDevice);
        benchmark::DoNotOptimize(bank->entries().size());
    }
}
BENCHMARK(BM_ReadBank)->Unit(benchmark::kMillisecond);

// The audio manager's creation (silent device, so nothing renders).
void BM_AudioManagerStart(benchmark::State& state) {
    ng::log::SetLevel(ng::log::Level::Warning);
    for (auto _ : state) {
        ng::Engine engine;
        SetGameEngine(&engine);
        engine.AddSystem<ng::audio::AudioSystem>(ng::audio::DeviceDef::Silent());
        AudioManager* am = engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
        benchmark::DoNotOptimize(am->sounds.size());
        SetGameEngine(nullptr);
    }
}
BENCHMARK(BM_AudioManagerStart)->Unit(benchmark::kMillisecond);

// Opening the output on the dummy driver (the path of a machine without a sound card). Closing,
// which waits for the mixer thread's last buffer, happens at exit and is not counted.
void BM_OpenDummyDevice(benchmark::State& state) {
    ng::log::SetLevel(ng::log::Level::Warning);
    ng::audio::DeviceDef def;
    def.drivers = {"dummy"};
    for (auto _ : state) {
        auto audio = std::make_unique<ng::audio::AudioSystem>(def);
        if (audio->deviceKind() != ng::audio::DeviceKind::Dummy)
            state.SkipWithError("the dummy driver did not open");
        state.PauseTiming();
        audio.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDummyDevice)->Unit(benchmark::kMillisecond);

// Rendering clips on one thread: the worker's whole job, the effects alone (what must be ready
// first) and the music alone.
void RenderBank(benchmark::State& state, int which) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bank = ng::audio::SoundBank::Load(BankPath(), kDevice);
        state.ResumeTiming();
        size_t bytes = 0;
        for (const auto& e : bank->entries()) {
            if ((which == 1 && e->music) || (which == 2 && !e->music)) continue;
            for (const auto& c : e->clips) bytes += c->bytes();
        }
        benchmark::DoNotOptimize(bytes);
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    }
}
void BM_RenderWholeBank(benchmark::State& state) {
    RenderBank(state, 0);
}
void BM_RenderEffects(benchmark::State& state) {
    RenderBank(state, 1);
}
void BM_RenderMusic(benchmark::State& state) {
    RenderBank(state, 2);
}
BENCHMARK(BM_RenderWholeBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
