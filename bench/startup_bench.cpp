// Start-up and memory of the real game in a window: the time from starting the nightgrab binary to
// its first complete match frame on the screen (cold: a fresh data folder, so every picture is
// rasterised and every sound rendered; warm: the data folder of an earlier start, with its caches),
// and the peak memory (resident set) of a few seconds of a match at several window sizes.
// Budgets: first match frame <= 400 ms under load; peak <= 200 MB at 720p and larger.
//
//   xvfb-run -s "-screen 0 2400x1080x24" startup_bench
//   taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -s "-screen 0 2400x1080x24" startup_bench
// Without a display the window is made by SDL's offscreen driver. The game prints when its frames
// are presented (NG_STARTUP_REPORT); the time is taken here, from the spawn to that line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ng-startup-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct Run {
    double firstMatchFrameMs = -1;  // -1: never seen
    double peakMb = 0;
    int exitStatus = 0;
};

// Starts the game on a match in a window; with stopAtFrame, stops it once the first match frame
// is presented, else lets it run `seconds` of game time.
Run RunGame(const std::string& dataDir, const std::string& window, double seconds, bool stopAtFrame) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    std::vector<std::string> args = {NG_GAME_BINARY,
                                     "--data-dir",
                                     dataDir,
                                     "--window",
                                     window,
                                     "--scene",
                                     "GamePlayMenu",
                                     "--night",
                                     "1",
                                     "--max-seconds",
                                     std::to_string(seconds)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::FILE* lines = fdopen(out[0], "r");
    char line[512];
    while (lines && std::fgets(line, sizeof line, lines)) {
        if (std::string(line).find("first match frame presented") == std::string::npos) continue;
        run.firstMatchFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (stopAtFrame) kill(pid, SIGTERM);
        break;
    }
    // Drain the rest so the game never blocks on a full pipe.
    while (lines && std::fgets(line, sizeof line, lines)) {
    }
    if (lines) std::fclose(lines);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitStatus = status;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

void Percentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["min_ms"] = ms.front();
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}

void BM_FirstMatchFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    TempFolder shared;
    if (warm) RunGame(shared.path, "1280x720", 2, false);  // fills the caches
    std::vector<double> ms;
    for (auto _ : state) {
        TempFolder fresh;
        Run run = RunGame(warm ? shared.path : fresh.path, "1280x720", 10, true);
        if (run.firstMatchFrameMs < 0) {
            state.SkipWithError("the game showed no match frame (is it built, is there a display?)");
            return;
        }
        state.SetIterationTime(run.firstMatchFrameMs / 1000.0);
        ms.push_back(run.firstMatchFrameMs);
    }
    Percentiles(state, ms);
    state.counters["budget_ms"] = 400;
}
BENCHMARK(BM_FirstMatchFrame)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory over five seconds of a match (warm caches, as a player's later starts).
void BM_WindowPeakMemory(benchmark::State& state, std::string window) {
    TempFolder shared;
    RunGame(shared.path, window, 1, false);
    double peak = 0;
    for (auto _ : state) {
        Run run = RunGame(shared.path, window, 5, false);
        if (run.firstMatchFrameMs < 0) {
            state.SkipWithError("the game showed no match frame");
            return;
        }
        peak = std::max(peak, run.peakMb);
        state.SetIterationTime(run.peakMb / 1000.0);  // the figure is the counter, not the time
    }
    state.counters["peak_MB"] = peak;
    state.counters["budget_MB"] = 200;
}
BENCHMARK_CAPTURE(BM_WindowPeakMemory, 1280x720, std::string("1280x720"))->Iterations(2)->UseManualTime();
BENCHMARK_CAPTURE(BM_WindowPeakMemory, 1920x1080, std::string("1920x1080"))->Iterations(2)->UseManualTime();
BENCHMARK_CAPTURE(BM_WindowPeakMemory, 2400x1080, std::string("2400x1080"))->Iterations(2)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // The children inherit these: a window without a display, sound without a device.
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("NG_STARTUP_REPORT", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
