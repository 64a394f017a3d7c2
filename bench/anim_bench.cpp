// Cost of the skeleton runtime for a crowd: 50 skeletons (survivors and monsters) running their
// animations, advanced and posed once a 1/60 s frame; the same through the engine's frame with
// Animators; and drawing them with the software renderer at 1280x720.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace {

// kCast has ten rows and is dealt round by i % 10, so each row appears five times: 35 survivors
// and 15 monsters.
constexpr int kSkeletons = 50;

struct Cast {
    const char* figure;
    const char* animation;
};
// Mostly survivors running, a few standing, and monsters walking or attacking.
const Cast kCast[] = {{"survivor", "run_grabhand"},
                      {"survivor", "run_item"},
                      {"survivor", "idle_item"},
                      {"survivor", "run_grabhand2"},
                      {"grabbo", "walk"},
                      {"survivor", "caught_run"},
                      {"stilta", "run"},
                      {"survivor", "dance_3"},
                      {"clanko", "attack"},
                      {"survivor", "walk"}};

// Spreads the skins by index so that neighbours differ: 3 gives Char/A3, 7 gives Char/B7 and 25
// wraps to Char/B1.
std::string SkinFor(int i) {
    return i % 3 == 0 ? "Char/A" + std::to_string(i % 9) : "Char/B" + std::to_string(i % 24);
}

// Builds a new skin for this skeleton by merging the body skin and, for every fourth figure, an
// item: i = 5 adds Item/item2_5. A skin name the figure's data does not have is skipped, so
// survivors and monsters can share this code. The slots are reset last, once the new skin is set.
void Dress(ng::anim::Skeleton& s, int i) {
    auto mix = std::make_shared<ng::anim::Skin>("mix");
    if (auto b = s.data().FindSkin(SkinFor(i))) mix->AddSkin(*b);
    if (i % 4 == 1)
        if (auto item =
                s.data().FindSkin("Item/item" + std::to_string(1 + i % 4) + "_" + std::to_string(i % 6)))
            mix->AddSkin(*item);
    s.SetSkin(mix);
    s.SetSlotsToSetupPose();
}

}  // namespace

// Making and dressing the players happens before the timed loop. The time reported is for one
// frame of the whole crowd, not for one skeleton.
static void BM_UpdateAndPose50Skeletons(benchmark::State& state) {
    std::vector<std::unique_ptr<ng::anim::SkeletonPlayer>> players;
    for (int i = 0; i < kSkeletons; ++i) {
        const Cast& c = kCast[i % std::size(kCast)];
        auto p = std::make_unique<ng::anim::SkeletonPlayer>();
        p->SetData(ng::anim::AnimAssets::Shared().Skeleton(c.figure));
        Dress(*p->skeleton(), i);
        p->state().SetAnimation(0, c.animation, true)->timeScale = 1.7f;
        // Staggers the starts, from 0 s for the first to 0.637 s for the last, so that figures
        // with the same animation are not all at the same point in it.
        p->Update(0.013f * static_cast<float>(i));
        players.push_back(std::move(p));
    }
    for (auto _ : state) {
        for (auto& p : players) {
            p->Update(1.0f / 60);
            p->Pose();
        }
        // Reading a posed bone gives the result a use, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(players.front()->skeleton()->bones().back().world.tx);
    }
    state.counters["skeletons"] = kSkeletons;
}
BENCHMARK(BM_UpdateAndPose50Skeletons)->Unit(benchmark::kMicrosecond);

namespace {

// An engine with 50 animated figures, each with an Animator on its graph; drawing optional.
struct Crowd {
    ng::Engine engine;
    // Stays null unless the crowd is made with drawing on.
    ng::render::RenderSystem* rs = nullptr;
    explicit Crowd(bool draw) {
        if (draw) {
            rs = engine.AddSystem<ng::render::RenderSystem>(ng::render::RenderSettings{});
            auto* cam = engine.CreateObject("camera")->AddComponent<ng::render::Camera>();
            cam->orthographicSize = 5;
        }
        for (int i = 0; i < kSkeletons; ++i) {
            const Cast& c = kCast[i % std::size(kCast)];
            ng::GameObject* o = engine.CreateObject(c.figure);
            // Ten columns 1.7 apart and five rows 2 apart: figure 0 stands at (-8, -4) and figure
            // 49 at (7.3, 4).
            o->transform().SetPosition(
                {-8.0f + static_cast<float>(i % 10) * 1.7f, -4.0f + static_cast<float>(i / 10) * 2.0f, 0});
            // figure is a char pointer, so it is made a string to compare the text and not the
            // address.
            float scale = std::string(c.figure) == "survivor" ? 0.9f : 0.5f;
            o->transform().SetLocalScale({scale, scale, 1});
            auto* r = o->AddComponent<ng::anim::SkeletonRenderer>();
            r->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton(c.figure));
            Dress(*r->skeleton(), i);
            auto* a = o->AddComponent<ng::anim::Animator>();
            // Whatever number the graph's event carries, the figure plays its own row's animation,
            // which keeps the mix fixed. The row is captured by copy, and the handler is in place
            // before the graph is set.
            a->StartAnimEvent = [r, c](int) { r->state().SetAnimation(0, c.animation, true); };
            a->SetGraph(ng::anim::AnimAssets::Shared().Graph(c.figure));
            // Ten of the 50 figures get an afterimage, all of them survivors, since rows 0 and 5
            // of kCast are.
            if (i % 5 == 0) o->AddComponent<ng::anim::SkeletonAfterimage>();
        }
        // Runs one frame here to keep first-frame work out of the timed loops.
        engine.Tick(1.0f / 60);
    }
};

}  // namespace

// Times the engine's whole frame with no render system added, so drawing has no part in it.
static void BM_Frame50AnimatedFigures(benchmark::State& state) {
    Crowd crowd(false);
    for (auto _ : state) crowd.engine.Tick(1.0f / 60);
}
BENCHMARK(BM_Frame50AnimatedFigures)->Unit(benchmark::kMicrosecond);

static void BM_Draw50FiguresSoftware1280x720(benchmark::State& state) {
    Crowd crowd(true);
    if (!crowd.rs->ok()) {
        // SkipWithError only marks the run as failed; the return is what keeps the code from going
        // on to draw.
        state.SkipWithError("no software renderer");
        return;
    }
    for (int i = 0; i < 10; ++i) crowd.engine.Tick(1.0f / 60);  // textures rasterised once
    for (auto _ : state) {
        // The tick is timed along with the drawing, so the figure covers animation as well.
        crowd.engine.Tick(1.0f / 60);
        crowd.rs->DrawFrame(crowd.engine);
    }
    // Taken from the last frame only; a low count shows that figures were left out and the time is
    // not for the full crowd.
    state.counters["drawn"] = crowd.rs->lastFrameStats().renderersDrawn;
}
BENCHMARK(BM_Draw50FiguresSoftware1280x720)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
