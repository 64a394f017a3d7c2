// Survivor costs, headless, one thread, on the real first level ("Levels/Level_1").
//   BM_SurvivorFrame      one 1/60 s frame with the player's survivor running about (stick,
//                         hand targeting every frame, a hand thrown every half second), five bots on
//                         the survivor base standing by and six target objects.
//   BM_RopeWrapStep       one physics step of a thrown rope's wrapping test against the level's
//                         walls (the sight ray, and the unwrap test while bent).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "game/characters/survivors/character_control.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/rope_wrap_controller.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"
#include "game/match/single_joystick.h"
#include "game/match/target_key_level.h"

namespace {

struct SurvivorScene {
    ng::Engine engine;
    CharacterControl* player = nullptr;
    SingleJoystick* stick = nullptr;
    ng::Vec3 start{};

    SurvivorScene() {
        ng::log::SetLevel(ng::log::Level::Off);  // the bare stick complains of its missing pictures
        const std::string folder =
            (std::filesystem::temp_directory_path() / "nightgrab-survivor-bench").string();
        std::filesystem::create_directories(folder);
        ng::platform::SetDataFolderOverride(folder);
        SetGameEngine(&engine);
        engine.AddSystem<ng::PhysicsWorld>();
        engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterMatchTemplates(engine);
        engine.Instantiate("Levels/Level_1");
        engine.Tick(1.0f / 60);
        LevelController* lc = LevelController::Exists() ? LevelController::Instance() : nullptr;
        if (lc && lc->startPoint) start = lc->startPoint->transform().position();
        ng::GameObject* o = engine.Instantiate(kCharacterControlTemplate);
        o->transform().SetPosition(start + ng::Vec3{0, -3, 0});
        player = o->GetComponent<CharacterControl>();
        player->SetDataInit(0, 0, "Player", false);
        stick = engine.CreateObject("Stick")->AddComponent<SingleJoystick>();
        player->SetJoystick(stick);
        for (int a = 1; a <= 5; ++a) {
            ng::GameObject* b = engine.Instantiate(kCharacterAITemplate);
            b->transform().SetPosition(start + ng::Vec3{static_cast<float>(a) - 3.0f, -2.5f, 0});
            b->GetComponent<CharacterManager>()->SetDataInit(a, a, "Bot", false);
        }
        for (int k = 0; k < 6; ++k) {
            ng::GameObject* key = engine.Instantiate(KeyLevel::kTemplate);
            key->transform().SetPosition(start + ng::Vec3{static_cast<float>(k * 3) - 6.0f, -5.0f, 0});
            key->GetComponent<KeyLevel>()->Init(k);
        }
        engine.Tick(1.0f / 60);
    }
    ~SurvivorScene() { SetGameEngine(nullptr); }
};

void BM_SurvivorFrame(benchmark::State& state) {
    SurvivorScene s;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // A new heading every second; the hands thrown every half second.
        if (frame % 60 == 1) {
            const float a = static_cast<float>(frame / 60) * 2.3f;
            s.stick->inputVector = {std::cos(a), std::sin(a), 0};
        }
        if (frame % 30 == 0) s.player->HandAttack();
        s.engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_SurvivorFrame);

void BM_RopeWrapStep(benchmark::State& state) {
    SurvivorScene s;
    RopeControl* rope = s.player->ropeRight.Get();
    RopeWrapController* wrap = rope->ropWrap.Get();
    // The hand held far off across the room, the rope tested again and again.
    ng::Transform& hand = rope->transform();
    hand.SetParent(&s.player->transform(), true);
    hand.SetPosition(s.start + ng::Vec3{12, 6, 0});
    for (auto _ : state) {
        wrap->RopeIsJustShot();
        for (int i = 0; i < 4; ++i) wrap->WrapStep();
        benchmark::DoNotOptimize(wrap->pivotsAdded);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_RopeWrapStep);

}  // namespace

BENCHMARK_MAIN();
