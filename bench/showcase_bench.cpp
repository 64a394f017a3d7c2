// A frame of the Showcase scene on a real level with 7 skeleton characters (six survivors in
// different skins and Grabbo, each with its light), the night's light map and the caption: the
// characters are what render_bench leaves out. Each iteration steps the engine one 1/60 s frame
// (the skeletons animate and pose), draws, presents and waits for the frame to be finished (a
// one-pixel read-back), so the driver's work is inside the timing.
//   match   the match camera (orthographicSize 7.2): small figures, much level
//   close   the line-up camera (3.4): big figures, the skeletons' parts fill the screen
//
//   showcase_bench                      all
//   LP_NUM_THREADS=2 showcase_bench     llvmpipe limited to 2 threads
// cpu_all_ms is the CPU time of all the process's threads per frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/match/level_template.h"
#include "game/showcase/showcase_scene.h"

using namespace ng;

namespace {

ShowcaseShot SevenCharacters(float zoom) {
    ShowcaseShot shot;
    shot.level = 1;
    shot.place = "Level_1";
    shot.title = "Seven characters";
    shot.id = "bench";
    shot.zoom = zoom;
    shot.seconds = 1e9f;
    const char* runs[] = {"run", "run2", "run_item", "run3", "walk", "run4"};
    for (int i = 0; i < 6; ++i) {
        std::vector<std::string> skins{"Char/B" + std::to_string(i * 4)};
        if (i == 2) skins.push_back("Item/item1_2");
        shot.figures.push_back({"survivor", skins, runs[i], skins.front(), ""});
    }
    shot.figures.push_back({"grabbo", {}, "run", "Grabbo", ""});
    return shot;
}

struct World {
    std::unique_ptr<Engine> engine;
    render::RenderSystem* rs = nullptr;
    bool ok = false;
    ~World() {
        engine.reset();
        SetGameEngine(nullptr);
    }
};

std::unique_ptr<World> Build(bool accelerated, int w, int h, float zoom) {
    auto world = std::make_unique<World>();
    world->engine = std::make_unique<Engine>();
    Engine& e = *world->engine;
    SetGameEngine(&e);
    e.AddSystem<InputSystem>(false);
    e.AddSystem<ui::UISystem>(e);
    e.AddSystem<PhysicsWorld>();
    render::RenderSettings settings;
    settings.headless = !accelerated;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    settings.resizable = false;
    world->rs = e.AddSystem<render::RenderSystem>(settings);
    if (!world->rs->ok() || (accelerated && world->rs->graphics().isSoftware())) return world;
    GameObject* services = e.CreateObject("Services");
    services->AddComponent<GameData>();
    e.DontDestroyOnLoad(services);
    RegisterMatchTemplates(e);
    RegisterShowcaseScene(e);
    e.LoadSceneNow(kShowcaseScene);
    ShowcaseDirector* director = e.FindObjectOfType<ShowcaseDirector>();
    if (!director) return world;
    director->SetPlan({SevenCharacters(zoom)});
    director->autoAdvance = false;
    for (int i = 0; i < 4; ++i) e.Tick(1.0f / 60);
    world->ok = director->currentShot() == 0 && director->figureCount() == 7;
    return world;
}

void Frame(benchmark::State& state, bool accelerated, int w, int h, float zoom) {
    std::unique_ptr<World> world = Build(accelerated, w, h, zoom);
    if (!world->ok) {
        state.SkipWithError(accelerated ? "no accelerated renderer or no showcase" : "no showcase");
        return;
    }
    Engine& e = *world->engine;
    render::RenderSystem& rs = *world->rs;
    render::Graphics& g = rs.graphics();
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // The window renderer draws and presents inside Tick; the headless one only when asked.
    auto step = [&] {
        e.Tick(1.0f / 60);
        if (rs.headless()) rs.DrawFrame(e);
        SDL_RenderReadPixels(g.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    };
    // Warm the texture cache: rasterising the parts' SVG is a load-time cost.
    for (int i = 0; i < 30; ++i) step();
    auto processCpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double cpuStart = processCpu();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["cpu_all_ms"] = (processCpu() - cpuStart) / static_cast<double>(state.iterations());
    const render::RenderStats& st = rs.lastFrameStats();
    state.counters["renderers"] = st.renderersDrawn;
    state.counters["lights"] = st.lightsDrawn;
    state.SetLabel(g.rendererName());
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    log::SetLevel(log::Level::Warning);
    // The progress record the level reads goes to a folder of its own, not the player's.
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "nightgrab-showcase-bench";
    std::filesystem::create_directories(saves);
    platform::SetDataFolderOverride(saves.string());
    struct Case {
        const char* name;
        bool accelerated;
        int w, h;
        float zoom;
    } cases[] = {
        {"BM_ShowcaseAccelerated/match/1280x720", true, 1280, 720, 7.2f},
        {"BM_ShowcaseAccelerated/close/1280x720", true, 1280, 720, 3.4f},
        {"BM_ShowcaseAccelerated/match/1920x1080", true, 1920, 1080, 7.2f},
        {"BM_ShowcaseAccelerated/close/1920x1080", true, 1920, 1080, 3.4f},
        {"BM_ShowcaseSoftware/match/1280x720", false, 1280, 720, 7.2f},
        {"BM_ShowcaseSoftware/close/1280x720", false, 1280, 720, 3.4f},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(
            c.name, [c](benchmark::State& st) { Frame(st, c.accelerated, c.w, c.h, c.zoom); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    SDL_Quit();
    return 0;
}
