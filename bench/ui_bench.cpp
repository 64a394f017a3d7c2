// The UI's share of a match frame: a HUD-sized tree (stick, buttons, slots, avatars, labels) among
// world objects, laid out and touched every frame; and drawing it on both renderers.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// One scene shared by the benchmarks below. The constructor builds the whole tree and ends with a
// tick, so the timed loops start on a tree that has already been through a frame.
struct Hud {
    ng::Engine engine;
    ng::InputSystem* input;
    ng::ui::UISystem* ui;

    explicit Hud(bool render, bool headless = true) {
        // headless matters only when render is true; otherwise no render system exists and nothing
        // is drawn.
        if (render) {
            ng::render::RenderSettings s;
            s.headless = headless;
            engine.AddSystem<ng::render::RenderSystem>(s);
        }
        input = engine.AddSystem<ng::InputSystem>(false);
        ui = engine.AddSystem<ng::ui::UISystem>(engine);
        for (int i = 0; i < 400; ++i) engine.CreateObject("world");  // level objects the UI walks past
        ng::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<ng::ui::Canvas>();
        canvas->AddComponent<ng::ui::CanvasScaler>();
        // Returns the new object, so a call can be chained into AddComponent or serve as the
        // parent of further elements.
        auto add = [&](ng::GameObject* parent, const char* name, ng::Vec2 anchor, ng::Vec2 pos,
                       ng::Vec2 size) {
            ng::GameObject* o = engine.CreateObject(name, parent);
            ng::ui::EnsureRect(*o).Place(anchor, {0.5f, 0.5f}, pos, size);
            return o;
        };
        ng::GameObject* stick = add(canvas, "joystick", {0, 0}, {200, 200}, {220, 220});
        stick->AddComponent<ng::ui::Image>()->sprite = "ui/stick_base";
        add(stick, "knob", {0.5f, 0.5f}, {}, {90, 90})->AddComponent<ng::ui::Image>()->sprite =
            "ui/stick_knob";
        for (int i = 0; i < 3; ++i) {
            // x runs -120, -270, -420: centres 150 apart for buttons 130 wide leave gaps of 20.
            ng::GameObject* b =
                add(canvas, "btn", {1, 0}, {-120.0f - 150.0f * static_cast<float>(i), 140}, {130, 130});
            b->AddComponent<ng::ui::Image>()->sprite = "ui/button_round";
            b->AddComponent<ng::ui::Button>();
        }
        // Nine slots of 70 with eight gaps of 8 take 694, just inside the width of 700.
        ng::GameObject* slots = add(canvas, "slots", {0.5f, 1}, {0, -60}, {700, 90});
        slots->AddComponent<ng::ui::HorizontalLayoutGroup>()->spacing = 8;
        for (int i = 0; i < 9; ++i) {
            ng::GameObject* s = add(slots, "slot", {0.5f, 0.5f}, {}, {70, 70});
            s->AddComponent<ng::ui::Image>()->sprite = "ui/panel";
            add(s, "tick", {0.5f, 0.5f}, {}, {40, 40})->AddComponent<ng::ui::Image>()->sprite =
                "ui/icon_tick";
        }
        // Six avatars of 70 with five gaps of 6 take 450 of the 500 height.
        ng::GameObject* avatars = add(canvas, "avatars", {0, 1}, {120, -200}, {200, 500});
        avatars->AddComponent<ng::ui::VerticalLayoutGroup>()->spacing = 6;
        for (int i = 0; i < 6; ++i) {
            ng::GameObject* a = add(avatars, "avatar", {0.5f, 0.5f}, {}, {180, 70});
            a->AddComponent<ng::ui::Image>()->sprite = "ui/avatar_border_alive";
            add(a, "count", {0.5f, 0.5f}, {30, 0}, {80, 40})->AddComponent<ng::ui::Text>()->text =
                std::to_string(i);
        }
        auto* timer = add(canvas, "time", {0.5f, 1}, {0, -140}, {200, 60})->AddComponent<ng::ui::Text>();
        timer->text = "00:45";
        timer->effect = ng::ui::Text::Effect::Outline;
        engine.Tick(1.0f / 60);
    }
};

// Layout and routing of a frame with one finger on the stick.
void BM_UiFrame(benchmark::State& state) {
    Hud hud(false);
    float x = 200;
    // The pointer goes down once and is never released, so each Move in the loop is a drag. On a
    // screen 720 high, 520 from the top is 200 from the bottom, the stick's centre.
    hud.input->InjectPointer(0, ng::PointerPhase::Down, {200, 520});
    for (auto _ : state) {
        // x climbs from 200 to 263 in steps of 3 and then jumps back, so the finger moves on every
        // frame and none is idle.
        x = x > 260 ? 200 : x + 3;
        hud.input->InjectPointer(0, ng::PointerPhase::Move, {x, 520});
        hud.engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    Hud hud(false);
    // The point is the first button's centre on a canvas 1280 wide: 1280 - 120 = 1160.
    // DoNotOptimize keeps the compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui->Raycast({1160, 140}));
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

// Drawing the HUD at 1280 x 720: software surface (screenshots) and the accelerated renderer.
void BM_UiDraw(benchmark::State& state) {
    const bool software = state.range(0) == 0;
    // Only the accelerated run needs SDL's video subsystem. It is checked first because the
    // benchmark library may call this function several times while it settles the iteration count.
    if (!software && !SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    Hud hud(true, software);
    auto* rs = hud.engine.GetSystem<ng::render::RenderSystem>();
    if (!rs->ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        // The engine is not ticked in this loop, so the time is that of clearing and drawing
        // alone.
        rs->graphics().Clear(ng::Color::Black());
        hud.ui->Draw(rs->graphics(), rs->textures());
        // SDL batches draw commands; without the flush their cost could fall outside the iteration
        // that issued them. It does not wait for a GPU to finish.
        SDL_RenderFlush(rs->graphics().renderer());
    }
    state.SetLabel(rs->graphics().rendererName());
}
BENCHMARK(BM_UiDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
