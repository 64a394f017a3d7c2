// How a match frame's cost grows with what exists: headless, one thread, the real first level
// built by the level builder, a monster and a camera on the start point, the render system's
// visibility pass running as in a headless night.
//
//   characters  5 to 100 survivor bots standing idle (their brains switched off) on the 1x level:
//               the frame's CPU time p50, and the cost of each character past the first five
//               (budget: at most 2 us a frame each)
//   area        the same 6 idle bots on the first level tiled 1x1, 2x2 and 3x3 (1x, 4x, 9x the
//               area, with everything the level holds repeated): p50 against the 1x level's
//               (budget: flat, within 10 %)
//   thinking    the same growth with the bots' brains on, for the record (no budget: a thinking
//               bot plans paths and looks around)
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/survivors/character_ai.h"
#include "game/data/game_data.h"
#include "game/foundation/runtime.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"
#include "game/match/target_key_level.h"

namespace {

constexpr double kBudgetPerCharacterUs = 2.0;
constexpr double kBudgetAreaGrowth = 1.10;
constexpr int kWarmFrames = 60;
constexpr int kFrames = 600;
constexpr int kScenes = 3;
constexpr int kTileGap = 2;  // world units (tiles, path nodes) between the copies of a tiled level

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Level 1 repeated k x k times side by side, everything in it moved along (ids kept apart).
LevelData Tiled(const LevelData& L, int k) {
    if (k == 1) return L;
    LevelData out = L;
    out.mapWidth = L.mapWidth * k + kTileGap * (k - 1);
    out.mapHeight = L.mapHeight * k + kTileGap * (k - 1);
    out.pathGridWidth = L.pathGridWidth * k + kTileGap * (k - 1);
    out.pathGridDepth = L.pathGridDepth * k + kTileGap * (k - 1);
    out.floors.clear();
    out.walls.clear();
    out.props.clear();
    out.cabinets.clear();
    out.vents.clear();
    out.missionSpots.clear();
    out.doors.clear();
    out.machines.clear();
    out.monsterSpawns.clear();
    const float half = static_cast<float>(k - 1) * 0.5f;
    // Copies sit a little apart: edge to edge, the outer walls of neighbours would overlap and
    // pinch whatever stands at a seam between two walls (a level never has that).
    const ng::Vec2 pitch{static_cast<float>(L.mapWidth + kTileGap),
                         static_cast<float>(L.mapHeight + kTileGap)};
    for (int iy = 0; iy < k; ++iy)
        for (int ix = 0; ix < k; ++ix) {
            const ng::Vec2 d{(static_cast<float>(ix) - half) * pitch.x,
                             (static_cast<float>(iy) - half) * pitch.y};
            const int idBase = (iy * k + ix) * 100000;
            auto box = [&](LevelBox b) { return LevelBox{b.min + d, b.max + d}; };
            for (LevelFloor f : L.floors) {
                f.id += idBase;
                f.box = box(f.box);
                out.floors.push_back(f);
            }
            for (LevelWall w : L.walls) {
                w.id += idBase;
                for (ng::Vec2& p : w.points) p += d;
                out.walls.push_back(w);
            }
            for (LevelProp p : L.props) {
                p.id += idBase;
                p.position += d;
                out.props.push_back(p);
            }
            for (LevelCabinet c : L.cabinets) {
                c.id += idBase;
                c.box = box(c.box);
                c.trigger = box(c.trigger);
                out.cabinets.push_back(c);
            }
            for (LevelVent v : L.vents) {
                v.id += idBase;
                v.group += "_" + std::to_string(iy * k + ix);
                v.trigger = box(v.trigger);
                v.position += d;
                v.exit += d;
                out.vents.push_back(v);
            }
            for (LevelMissionSpot m : L.missionSpots) {
                m.id += idBase;
                m.trigger = box(m.trigger);
                m.position += d;
                m.moveToTarget += d;
                out.missionSpots.push_back(m);
            }
            for (LevelDoor door : L.doors) {
                door.id += idBase;
                door.closed = box(door.closed);
                door.open = box(door.open);
                for (LevelDoorSwitch& s : door.switches) {
                    s.id += idBase;
                    s.position += d;
                }
                out.doors.push_back(door);
            }
            for (LevelMarker m : L.machines) {
                m.id += idBase;
                m.position += d;
                out.machines.push_back(m);
            }
            for (LevelMarker m : L.monsterSpawns) {
                m.id += idBase;
                m.position += d;
                out.monsterSpawns.push_back(m);
            }
        }
    // The middle copy keeps the start (k is odd or the start moves with the lower-left copy).
    const float shift = k % 2 ? 0.0f : 0.5f;
    out.startPoint.position += ng::Vec2{shift * pitch.x, shift * pitch.y};
    out.startPoint.box = LevelBox{out.startPoint.box.min + (out.startPoint.position - L.startPoint.position),
                                  out.startPoint.box.max + (out.startPoint.position - L.startPoint.position)};
    return out;
}

struct Scene {
    ng::Engine engine;
    explicit Scene(const LevelData& level, int bots, bool thinking) {
        const std::string folder =
            (std::filesystem::temp_directory_path() / "nightgrab-growth-bench").string();
        std::filesystem::create_directories(folder);
        ng::platform::SetDataFolderOverride(folder);
        SetGameEngine(&engine);
        engine.random().Seed(1);
        engine.AddSystem<ng::PhysicsWorld>();
        ng::render::RenderSettings render;
        render.headless = true;
        engine.AddSystem<ng::render::RenderSystem>(render);
        engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterMatchTemplates(engine);
        BuildLevelObject(engine, level);
        engine.Tick(1.0f / 60);
        LevelController* lc = LevelController::Exists() ? LevelController::Instance() : nullptr;
        ng::Vec3 start{}, spawn{};
        if (lc && lc->startPoint) start = lc->startPoint->transform().position();
        if (lc && !lc->posInstanceBossGrabbo.empty() && lc->posInstanceBossGrabbo[0])
            spawn = lc->posInstanceBossGrabbo[0]->transform().position();
        ng::GameObject* cam = engine.CreateObject("Camera");
        cam->AddComponent<ng::render::Camera>();
        cam->transform().SetPosition(start);
        ng::GameObject* m = engine.Instantiate(MonsterTemplatePath(NamePrefabPool::BossGrabboAI));
        m->transform().SetPosition(spawn);
        if (!thinking)
            if (auto* ai = m->GetComponent<BossAI>()) ai->SetEnabled(false);
        for (int a = 0; a < bots; ++a) {
            ng::GameObject* b = engine.Instantiate(kCharacterAITemplate);
            b->transform().SetPosition(
                start + ng::Vec3{static_cast<float>(a % 10) - 4.5f, -2.5f - static_cast<float>(a / 10), 0});
            auto* ai = b->GetComponent<CharacterAI>();
            ai->SetDataInit(a + 1, a % 6, "Bot", false);
            if (!thinking) ai->SetEnabled(false);
        }
        engine.Tick(1.0f / 60);
    }
    ~Scene() { SetGameEngine(nullptr); }

    double P50() {
        for (int i = 0; i < kWarmFrames; ++i) engine.Tick(1.0f / 60);
        std::vector<double> frames;
        for (int i = 0; i < kFrames; ++i) {
            const double t0 = ThreadMicros();
            engine.Tick(1.0f / 60);
            frames.push_back(ThreadMicros() - t0);
        }
        std::sort(frames.begin(), frames.end());
        return frames[frames.size() / 2];
    }
};

// The least p50 of a few fresh scenes: what one scene costs, without the machine's moods (a
// shared host moves a whole run's figures by a third).
double Measure(const LevelData& level, int bots, bool thinking) {
    double best = 1e300;
    for (int i = 0; i < kScenes; ++i) {
        Scene s(level, bots, thinking);
        best = std::min(best, s.P50());
    }
    return best;
}

}  // namespace

int main() {
    ng::log::SetLevel(ng::log::Level::Error);
    LevelData level;
    std::string error;
    if (!LoadLevelData("Levels/Level_1", level, error)) {
        std::fprintf(stderr, "growth_bench: %s\n", error.c_str());
        return 1;
    }
    const std::vector<int> counts{5, 10, 25, 50, 100};
    for (bool thinking : {false, true}) {
        std::printf("%s bots on the 1x level\n", thinking ? "thinking" : "idle");
        std::printf("  %5s %9s %16s\n", "bots", "p50_us", "us_per_extra_bot");
        double first = 0;
        double worstSlope = 0;
        for (int n : counts) {
            const double p50 = Measure(level, n, thinking);
            if (n == counts.front()) first = p50;
            const double slope = n > counts.front() ? (p50 - first) / (n - counts.front()) : 0;
            worstSlope = std::max(worstSlope, slope);
            std::printf("  %5d %9.1f %16.2f\n", n, p50, slope);
        }
        if (!thinking)
            std::printf("  cost of an extra idle bot: %.2f us (budget <= %.1f us)%s\n", worstSlope,
                        kBudgetPerCharacterUs, worstSlope <= kBudgetPerCharacterUs ? "" : "  OVER");
        else
            std::printf("  cost of an extra thinking bot: %.2f us (no budget)\n", worstSlope);
    }
    std::printf("area, 6 idle bots\n  %5s %9s %8s\n", "area", "p50_us", "vs_1x");
    double base = 0, worst = 0;
    for (int k : {1, 2, 3}) {
        const double p50 = Measure(Tiled(level, k), 6, false);
        if (k == 1) base = p50;
        worst = std::max(worst, p50 / base);
        std::printf("  %4dx %9.1f %7.2fx\n", k * k, p50, p50 / base);
    }
    std::printf("  growth from 1x to 9x: %.2fx (budget: flat, <= %.2fx)%s\n", worst, kBudgetAreaGrowth,
                worst <= kBudgetAreaGrowth ? "" : "  OVER");
    return 0;
}
