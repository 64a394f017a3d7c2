// Whole nights, headless, as a player's run plays them: the match scene from the role choice to
// the night's result, with the autoplay at the controls of one side and every system the game
// starts with (input, UI, physics, the software renderer idle, silent audio).
//
//   night_bench [--nights 1-3] [--seeds 5] [--sides survivor,monster] [--first-seed 1] [--replays 3]
//               [--wall-plays 3]
//
// Each night runs in a child process of its own (a fresh game, as a player's start is), and
// reports back through a pipe. For each night and side it prints game seconds over wall seconds,
// game seconds over the thread's CPU seconds (what the machine's load does not move), and the
// frame's CPU time p50 / p99 / max; the summary puts each figure beside its budget. The match's
// start-up (the frame that builds the scene and the one that starts its objects: the level, its
// path grid, the figures) is reported apart, in start_ms, and in one summary line with the night.
//
// A seeded night plays the same frames every time, so each night is played --replays times (3)
// with every frame timed, and each frame's least CPU time is taken as its cost: what is left over
// in the other replays is the machine's (another process on the core, the host), not the game's.
// The frame figures and x_cpu use those least times. x_wall comes from --wall-plays plays (3) that
// read no clock per frame (reading the thread's CPU clock costs a few percent of a frame), the
// median of their wall times; with --wall-plays 0 it is the first timed replay's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/automation/autoplay.h"
#include "game/data/game_clock.h"
#include "game/foundation/runtime.h"
#include "game/foundation/save_game_manager.h"
#include "game/meta/game_scenes.h"

namespace {

constexpr double kBudgetMedianRatio = 1000;
constexpr double kBudgetWorstRatio = 600;
constexpr double kBudgetP99Us = 125;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 400;  // a night with its offers declined ends well before

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct NightResult {
    int night = 0;
    int side = 0;  // 0 survivor, 1 monster
    int seed = 0;
    int result = 0;  // 1 win, -1 lose, 0 none within the limit
    int frames = 0;
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    double p50 = 0, p99 = 0, max = 0;
    double maxAt = 0;    // game seconds into the night of the slowest frame
    double startMs = 0;  // CPU time of the match's start-up frames (not in the figures above)
};

// Plays one night in this process; the caller is a fresh child. With timeFrames `frames` gets each
// frame's CPU time; without, no clock is read per frame (the thread's CPU clock costs about half a
// microsecond a read here, a few percent of a frame) and only the night's wall time is measured.
NightResult PlayNight(int night, int side, int seed, bool timeFrames, std::vector<double>& frames) {
    NightResult r;
    r.night = night;
    r.side = side;
    r.seed = seed;
    ng::log::SetLevel(ng::log::Level::Error);
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("nightgrab-night-bench-" + std::to_string(getpid())))
            .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ng::platform::SetDataFolderOverride(folder);
    SaveGameManager::instance().ResetCachedPlatformValues();

    ng::Engine engine;
    SetGameEngine(&engine);
    engine.random().Seed(static_cast<uint64_t>(seed));
    RegisterGameScenes(engine, GameStart{kMatchScene, night});
    GameClock::SetTimeSource([&engine] { return engine.time().unscaledTime; });
    engine.AddSystem<ng::InputSystem>(false);
    engine.AddSystem<ng::ui::UISystem>(engine)->minTouchTargetFraction = 48.0f / 411.0f;
    engine.AddSystem<ng::PhysicsWorld>();
    ng::render::RenderSettings render;
    render.headless = true;
    engine.AddSystem<ng::render::RenderSystem>(render);
    engine.AddSystem<ng::audio::AudioSystem>(ng::audio::DeviceDef::Silent());
    Autoplay::Options ao;
    ao.side = side == 0 ? AutoplaySide::Survivor : AutoplaySide::Monster;
    Autoplay autoplay(engine, ao);

    engine.LoadSceneNow(kBootScene);
    frames.clear();
    frames.reserve(kMaxFrames);
    int startFrames = 0;  // of the match scene's start-up, counted from its first frame
    double gameStart = 0;
    auto wallStart = std::chrono::steady_clock::now();
    int played = 0;
    for (int i = 0; i < kMaxFrames; ++i) {
        const double t0 = timeFrames ? ThreadMicros() : 0;
        engine.Tick(kStep);
        autoplay.OnFrame();
        const double spent = timeFrames ? ThreadMicros() - t0 : 0;
        // The match's start-up, measured apart: the scene's first frame builds it, the second starts
        // every object in it (the level is laid out and its grid scanned, the figures spawned).
        if (startFrames < 2 && (startFrames > 0 || engine.activeSceneName() == kMatchScene)) {
            ++startFrames;
            r.startMs += spent / 1e3;
            gameStart = engine.time().time;
            wallStart = std::chrono::steady_clock::now();
            continue;
        }
        if (startFrames < 2) continue;
        ++played;
        if (timeFrames) frames.push_back(spent);
        if (spent > r.max) {
            r.max = spent;
            r.maxAt = engine.time().time - gameStart;
        }
        r.cpuSeconds += spent / 1e6;
        if (!autoplay.result().empty()) {
            r.result = autoplay.result() == "Win" ? 1 : -1;
            break;
        }
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    r.gameSeconds = engine.time().time - gameStart;
    r.frames = played;
    GameClock::SetTimeSource({});
    SetGameEngine(nullptr);
    std::filesystem::remove_all(folder);
    return r;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool RunChild(int night, int side, int seed, bool timeFrames, NightResult& out, std::vector<double>& frames) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        std::vector<double> frames;
        NightResult r = PlayNight(night, side, seed, timeFrames, frames);
        const int sent = static_cast<int>(frames.size());
        bool ok = WriteAll(fds[1], &r, sizeof r) && WriteAll(fds[1], &sent, sizeof sent) &&
                  WriteAll(fds[1], frames.data(), frames.size() * sizeof(double));
        close(fds[1]);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    int sent = 0;
    bool ok = ReadAll(fds[0], &out, sizeof out) && ReadAll(fds[0], &sent, sizeof sent) && sent >= 0 &&
              sent <= kMaxFrames;
    if (ok) {
        frames.resize(static_cast<size_t>(sent));
        ok = ReadAll(fds[0], frames.data(), frames.size() * sizeof(double));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Plays the night `wallPlays` times with no clock read per frame, for its wall time (the median of
// those plays), then `replays` times with each frame timed; the result carries each frame's least
// time over the timed replays (the first one's raw frames when the replays did not play the same
// frames).
bool PlayReplays(int night, int side, int seed, int wallPlays, int replays, NightResult& out, bool& same) {
    std::vector<double> least, frames, walls;
    same = true;
    NightResult first;
    for (int k = 0; k < wallPlays; ++k) {
        NightResult r;
        if (!RunChild(night, side, seed, false, r, frames)) return false;
        if (k == 0) first = r;
        if (r.frames != first.frames || r.result != first.result) same = false;
        walls.push_back(r.wallSeconds);
    }
    for (int k = 0; k < replays; ++k) {
        NightResult r;
        if (!RunChild(night, side, seed, true, r, frames)) return false;
        if (k == 0) {
            out = r;
            least = frames;
            if (wallPlays > 0 && (r.frames != first.frames || r.result != first.result)) same = false;
            continue;
        }
        if (r.frames != out.frames || r.result != out.result) {
            same = false;
            continue;
        }
        for (size_t i = 0; i < frames.size(); ++i) least[i] = std::min(least[i], frames[i]);
        out.startMs = std::min(out.startMs, r.startMs);
    }
    if (!walls.empty()) {
        std::sort(walls.begin(), walls.end());
        out.wallSeconds = walls[walls.size() / 2];
    }
    out.cpuSeconds = 0;
    out.max = 0;
    for (size_t i = 0; i < least.size(); ++i) {
        out.cpuSeconds += least[i] / 1e6;
        if (least[i] > out.max) {
            out.max = least[i];
            out.maxAt = static_cast<double>(i + 1) * kStep;
        }
    }
    if (!least.empty()) {
        std::sort(least.begin(), least.end());
        auto at = [&](double q) {
            return least[static_cast<size_t>(q * static_cast<double>(least.size() - 1))];
        };
        out.p50 = at(0.5);
        out.p99 = at(0.99);
    }
    return true;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    int firstNight = 1, lastNight = 3, seeds = 5, firstSeed = 1, replays = 3, wallPlays = 3;
    bool sides[2] = {true, true};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--nights") {
            const size_t dash = v.find('-');
            firstNight = std::atoi(v.substr(0, dash).c_str());
            lastNight = dash == std::string::npos ? firstNight : std::atoi(v.substr(dash + 1).c_str());
        } else if (a == "--seeds") {
            seeds = std::atoi(v.c_str());
        } else if (a == "--replays") {
            replays = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--wall-plays") {
            wallPlays = std::max(0, std::atoi(v.c_str()));
        } else if (a == "--first-seed") {
            firstSeed = std::atoi(v.c_str());
        } else if (a == "--sides") {
            sides[0] = v.find("survivor") != std::string::npos;
            sides[1] = v.find("monster") != std::string::npos;
        }
    }
    std::printf("%-5s %-8s %-4s %-6s %6s %7s %9s %9s %8s %8s %8s %6s %8s\n", "night", "side", "seed",
                "result", "frames", "game_s", "x_wall", "x_cpu", "p50_us", "p99_us", "max_us", "max_at",
                "start_ms");
    std::vector<double> wallRatios, cpuRatios, p99s, withStart;
    int failures = 0;
    for (int night = firstNight; night <= lastNight; ++night)
        for (int side = 0; side < 2; ++side) {
            if (!sides[side]) continue;
            for (int s = 0; s < seeds; ++s) {
                NightResult r;
                bool same = true;
                if (!PlayReplays(night, side, firstSeed + s, wallPlays, replays, r, same)) {
                    std::printf("%-5d %-8s %-4d the night's process failed\n", night,
                                side ? "monster" : "survivor", firstSeed + s);
                    ++failures;
                    continue;
                }
                const double xWall = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
                const double xCpu = r.cpuSeconds > 0 ? r.gameSeconds / r.cpuSeconds : 0;
                wallRatios.push_back(xWall);
                cpuRatios.push_back(xCpu);
                p99s.push_back(r.p99);
                withStart.push_back(r.gameSeconds / (r.cpuSeconds + r.startMs / 1e3));
                std::printf("%-5d %-8s %-4d %-6s %6d %7.1f %9.0f %9.0f %8.1f %8.1f %8.1f %6.2f %8.2f\n",
                            r.night, r.side ? "monster" : "survivor", r.seed,
                            r.result > 0   ? "win"
                            : r.result < 0 ? "lose"
                                           : "none",
                            r.frames, r.gameSeconds, xWall, xCpu, r.p50, r.p99, r.max, r.maxAt, r.startMs);
                if (!same)
                    std::printf("      (the replays played different frames: the first one's figures)\n");
            }
        }
    if (wallRatios.empty()) return 1;
    const double load = [] {
        double l[1] = {0};
        return getloadavg(l, 1) == 1 ? l[0] : -1;
    }();
    std::printf("\nnights: %zu, machine load (1 min): %.2f\n", wallRatios.size(), load);
    std::printf(
        "game time / wall time   median %7.0fx  worst %7.0fx   budget: median >= %.0fx, every night >= "
        "%.0fx (%s)\n",
        Median(wallRatios), *std::min_element(wallRatios.begin(), wallRatios.end()), kBudgetMedianRatio,
        kBudgetWorstRatio,
        wallPlays > 0 ? "each night's median over plays that read no clock a frame" : "the timed replay's");
    std::printf(
        "game time / CPU time    median %7.0fx  worst %7.0fx   (each frame's least time over the replays: "
        "the game's own cost)\n",
        Median(cpuRatios), *std::min_element(cpuRatios.begin(), cpuRatios.end()));
    std::printf(
        "with the start-up (CPU) median %7.0fx  worst %7.0fx   (the match's two start-up frames added)\n",
        Median(withStart), *std::min_element(withStart.begin(), withStart.end()));
    std::printf("frame p99 (CPU)         median %7.1fus worst %7.1fus  budget: <= %.0f us every night\n",
                Median(p99s), *std::max_element(p99s.begin(), p99s.end()), kBudgetP99Us);
    return failures ? 1 : 0;
}
