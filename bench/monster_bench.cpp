// AI monster costs, headless, one thread, on the real first level ("Levels/Level_1").
//   BM_MonsterMatchFrame  one 1/60 s frame of six standing survivors and BossGrabbo hunting them
//                         (senses, decisions, path agent, physics, animation); the scene is built
//                         again every 20 s of play so the monster keeps finding survivors.
//   BM_MonsterSenses      the monster's look for survivors alone: two box queries and the sight
//                         lines, with survivors inside both boxes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"
#include "game/match/target_key_level.h"

namespace {

struct HuntScene {
    ng::Engine engine;
    BossAI* monster = nullptr;

    // survivorsNear: the survivors stand around the monster instead of at the start point.
    explicit HuntScene(bool survivorsNear) {
        ng::log::SetLevel(ng::log::Level::Error);
        const std::string folder =
            (std::filesystem::temp_directory_path() / "nightgrab-monster-bench").string();
        std::filesystem::create_directories(folder);
        ng::platform::SetDataFolderOverride(folder);
        SetGameEngine(&engine);
        engine.AddSystem<ng::PhysicsWorld>();
        engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterMatchTemplates(engine);
        engine.Instantiate("Levels/Level_1");
        engine.Tick(1.0f / 60);
        LevelController* lc = LevelController::Exists() ? LevelController::Instance() : nullptr;
        ng::Vec3 start{}, spawn{};
        if (lc && lc->startPoint) start = lc->startPoint->transform().position();
        if (lc && !lc->posInstanceBossGrabbo.empty() && lc->posInstanceBossGrabbo[0])
            spawn = lc->posInstanceBossGrabbo[0]->transform().position();
        ng::GameObject* m = engine.Instantiate(MonsterTemplatePath(NamePrefabPool::BossGrabboAI));
        m->transform().SetPosition(spawn);
        monster = m->GetComponent<BossAI>();
        const ng::Vec3 around = survivorsNear ? spawn : start;
        for (int a = 0; a < 6; ++a) {
            ng::GameObject* b = engine.Instantiate(kCharacterAITemplate);
            b->transform().SetPosition(
                around + ng::Vec3{static_cast<float>(a) - 2.5f, survivorsNear ? 2.0f : -2.5f, 0});
            b->GetComponent<CharacterManager>()->SetDataInit(a, a, "Bot", false);
        }
        engine.Tick(1.0f / 60);
    }
    ~HuntScene() { SetGameEngine(nullptr); }
};

void BM_MonsterMatchFrame(benchmark::State& state) {
    auto scene = std::make_unique<HuntScene>(false);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % (60 * 20) == 0) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<HuntScene>(false);
            state.ResumeTiming();
        }
        scene->engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_MonsterMatchFrame);

void BM_MonsterSenses(benchmark::State& state) {
    HuntScene scene(true);
    BossAI* m = scene.monster;
    for (auto _ : state) {
        m->isAttack = m->isCarry = false;
        m->isWalk = m->isRun = false;
        m->missChance = 2;  // every attack a miss: nobody is caught, the senses stay busy
        m->LookForSurvivors();
        benchmark::DoNotOptimize(m->lstTargetAttack.size());
    }
}
BENCHMARK(BM_MonsterSenses);

}  // namespace

BENCHMARK_MAIN();
