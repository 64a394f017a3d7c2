// Rendering a match-like frame: the walls of a level (Level_1) with their shadow casters, about
// 300 sprites on screen, 7 point lights, the light map; at 1280x720, 1920x1080 and 2400x1080 (a
// 20:9 phone), through the accelerated renderer (OpenGL; SDL_VIDEODRIVER=offscreen when there is
// no display) and through the software renderer used for screenshots. Each iteration draws,
// presents and waits for the frame to be finished (a one-pixel read-back), so the GPU driver's
// work is inside the timing.
//
//   render_bench                       all
//   LP_NUM_THREADS=2 render_bench      llvmpipe limited to 2 threads
//   LP_NUM_THREADS=0 render_bench      llvmpipe rasterising on the calling thread (one core)
// cpu_all_ms is the CPU time of all the process's threads per frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/polygon_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/level_data.h"

using namespace ng;
using namespace ng::render;

namespace {

struct Scene {
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    std::vector<GameObject*> walkers;
    bool ok = false;
};

Scene Build(bool accelerated, int w, int h) {
    Scene s;
    s.engine = std::make_unique<Engine>();
    RenderSettings settings;
    settings.headless = !accelerated;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    settings.resizable = false;
    s.rs = s.engine->AddSystem<RenderSystem>(settings);
    if (!s.rs->ok() || (accelerated && s.rs->graphics().isSoftware())) return s;
    Engine& e = *s.engine;

    LevelData level;
    std::string error;
    if (!LoadLevelData("Levels/Level_1", level, error)) {
        log::Error("render_bench: " + error);
        return s;
    }
    Vec2 centre = level.startPoint.position + Vec2{4, 3};
    GameObject* cam = e.CreateObject("Main Camera");
    cam->transform().SetPosition({centre.x, centre.y, -10});
    cam->AddComponent<Camera>()->orthographicSize = 7.2f;

    for (const LevelFloor& f : level.floors) {
        GameObject* o = e.CreateObject("floor");
        o->transform().SetPosition({f.box.Centre().x, f.box.Centre().y, 0});
        auto* sp = o->AddComponent<SpriteRenderer>();
        sp->SetArt("tiles/floor_" + f.floorStyle);
        sp->SetSize(f.box.Size());
        sp->drawMode = SpriteDrawMode::Tiled;
        sp->blend = BlendMode::None;  // opaque tiles
        sp->SetSortingLayer("Floor");
    }
    for (const LevelWall& wall : level.walls) {
        GameObject* o = e.CreateObject("wall");
        auto* poly = o->AddComponent<PolygonRenderer>();
        poly->SetShape(wall.points);
        poly->faceHeight = 0.45f;
        poly->outlineWidth = 0.05f;
        poly->ySort = true;
        o->AddComponent<ShadowCaster2D>()->SetShape(wall.points);
    }
    // 300 sprites over the view, from a dozen pictures, y-sorted like characters and props.
    const char* arts[] = {"props/desk",   "props/plant",        "props/crate",
                          "props/barrel", "props/bench",        "props/shelf",
                          "props/sofa",   "props/office_chair", "objects/cabinet_closed",
                          "char/body",    "char/head",          "monsters/grabbo/body"};
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        GameObject* o = e.CreateObject("sprite");
        o->transform().SetPosition({centre.x + (rnd() - 0.5f) * 24, centre.y + (rnd() - 0.5f) * 13.5f, 0});
        auto* sp = o->AddComponent<SpriteRenderer>();
        sp->SetArt(arts[i % 12]);
        float size = 0.6f + rnd() * 1.2f;
        sp->SetSize({size, size});
        sp->ySort = true;
    }
    // Characters walking among them: never cached, and the props in front of them are drawn again.
    for (int i = 0; i < 7; ++i) {
        GameObject* o = e.CreateObject("walker");
        o->transform().SetPosition({centre.x + (rnd() - 0.5f) * 20, centre.y + (rnd() - 0.5f) * 11, 0});
        auto* sp = o->AddComponent<SpriteRenderer>();
        sp->SetArt(i == 0 ? "monsters/grabbo/body" : "char/body");
        sp->SetSize({1.2f, 1.2f});
        sp->ySort = true;
        s.walkers.push_back(o);
    }
    for (int i = 0; i < 7; ++i) {
        GameObject* o = e.CreateObject("light");
        o->transform().SetPosition({centre.x + (rnd() - 0.5f) * 20, centre.y + (rnd() - 0.5f) * 11, 0});
        auto* l = o->AddComponent<Light2D>();
        l->innerRadius = 1.2f;
        l->outerRadius = 5 + rnd() * 2;
        l->color = Color::Hex(i % 2 ? 0xfff1d6 : 0xc6d8ff);
    }
    s.rs->lighting().enabled = true;
    // Experiments: NG_BENCH_LIGHT_DIV=N, NG_BENCH_LIGHT_NEAREST=1.
    if (const char* d = std::getenv("NG_BENCH_LIGHT_DIV")) s.rs->lighting().resolutionDivisor = std::atoi(d);
    if (std::getenv("NG_BENCH_LIGHT_NEAREST")) s.rs->lighting().smoothMap = false;
    s.ok = true;
    return s;
}

// Walkers step along small circles, as characters do every frame.
void Walk(Scene& s, int frame) {
    for (size_t i = 0; i < s.walkers.size(); ++i) {
        Vec3 p = s.walkers[i]->transform().position();
        float a = 0.05f * static_cast<float>(frame) + static_cast<float>(i);
        s.walkers[i]->transform().SetPosition({p.x + 0.04f * std::cos(a), p.y + 0.04f * std::sin(a), 0});
    }
}

void Frame(benchmark::State& state, bool accelerated, int w, int h, bool cache) {
    Scene s = Build(accelerated, w, h);
    if (!s.ok) {
        state.SkipWithError(accelerated ? "no accelerated renderer" : "no renderer");
        return;
    }
    Graphics& g = s.rs->graphics();
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // Warm the texture cache (rasterising SVG is a load-time cost, not a frame cost); the second
    // frame sees a settled zoom and takes the exact-size pictures.
    // Then long enough for the props and walls to count as holding still and fill the static layer
    // cache (when it is on), as they do in the first half second of a match.
    s.rs->staticCache().enabled = cache;
    s.rs->staticCache().onSoftware = cache;
    int frame = 0;
    for (int i = 0; i < s.rs->staticCache().stableFrames + 4; ++i) {
        Walk(s, frame++);
        s.rs->DrawFrame(*s.engine);
    }
    auto processCpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double cpuStart = processCpu();
    for (auto _ : state) {
        Walk(s, frame++);
        s.rs->DrawFrame(*s.engine);
        g.Present();
        SDL_RenderReadPixels(g.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    // CPU of every thread (the driver's rasteriser threads too), per frame: steadier than wall
    // time on a busy machine.
    state.counters["cpu_all_ms"] = (processCpu() - cpuStart) / static_cast<double>(state.iterations());
    // NG_BENCH_SHOTS=DIR keeps the last frame of each run as a PNG, to compare looks.
    if (const char* dir = std::getenv("NG_BENCH_SHOTS"))
        g.SavePng(std::string(dir) + "/" + (accelerated ? "gl_" : "sw_") + std::to_string(w) +
                  (cache ? "" : "_nocache") + ".png");
    const RenderStats& st = s.rs->lastFrameStats();
    state.counters["renderers"] = st.renderersDrawn;
    state.counters["lights"] = st.lightsDrawn;
    state.counters["casters"] = st.castersUsed;
    state.counters["cached"] = st.renderersCached;
    state.SetLabel(s.rs->graphics().rendererName());
}

}  // namespace

int main(int argc, char** argv) {
    // No display here: the offscreen driver still gives an OpenGL renderer.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    log::SetLevel(log::Level::Warning);
    struct Res {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}};
    for (Res r : sizes) {
        std::string suffix = std::to_string(r.w) + "x" + std::to_string(r.h);
        // NoCache: every renderer drawn every frame, as before the static layer cache.
        for (bool cache : {true, false}) {
            std::string tail = suffix + (cache ? "" : "/NoCache");
            benchmark::RegisterBenchmark(
                ("BM_FrameAccelerated/" + tail).c_str(),
                [r, cache](benchmark::State& st) { Frame(st, true, r.w, r.h, cache); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                ("BM_FrameSoftware/" + tail).c_str(),
                [r, cache](benchmark::State& st) { Frame(st, false, r.w, r.h, cache); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
