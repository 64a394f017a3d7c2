// Physics and path-finding costs, headless, one thread.
//   BM_StepSynthetic/<kinematic>  one engine frame holding one 0.02 s physics step: 7 characters
//                                 wandering among 300 static wall pieces and 40 static triggers
//                                 (0: dynamic characters, Box2D's contacts; 1: kinematic ones, the
//                                 world's own trigger pass).
//   BM_StepLevel/<n>              the same on real level n ("Levels/Level_n") with 7 dynamic characters.
//   BM_Query.../<n>               the queries characters make every frame, on level n: the monster's
//                                 detection box, a survivor's grab-target box, the hand's circle, sight
//                                 lines, the rope's ray.
//   BM_ScanGrid/<n>               scanning level n's path grid through physics queries.
//   BM_FindPath/<n>               A* and smoothing between random walkable cells of level n.
//   BM_AgentsFrame/<n>            a 1/60 s frame of level n with 6 path agents wandering (planning
//                                 included) and a player body.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/path_agent.h"
#include "engine/nav/path_grid.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/match/level_data.h"

namespace {

using ng::BodyType;
using ng::PhysicsLayers;
using ng::Vec2;

// Layer numbers are bit positions and query masks are bit sets, so each number is shifted into
// place before it goes to a query.
constexpr uint32_t kWallMask = 1u << PhysicsLayers::kWall;
constexpr uint32_t kPlayerMask = 1u << PhysicsLayers::kPlayer;
constexpr uint32_t kItemMask = 1u << PhysicsLayers::kItem;

// Walks in a straight line at 5 units/s and picks a new heading every 0.5 s or when it leaves its box.
struct Wander : ng::Component {
    Vec2 lo, hi;
    Vec2 heading{1, 0};
    int steps = 0;
    Wander(Vec2 l, Vec2 h) : lo(l), hi(h) {}
    // The new heading points at a random spot inside the box, so a character that has strayed
    // outside is turned back towards it. The numbers come from the engine's shared generator, so
    // the order in which characters update decides who draws what.
    void OnFixedUpdate() override {
        Vec2 p = transform().position().xy();
        // The counter is tested first, so it advances on every call, even outside the box. 25
        // steps of 0.02 s make the 0.5 s; while a character is outside, it draws a new target each
        // step.
        if (++steps % 25 == 0 || p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) {
            Vec2 to = Vec2{engine().random().Range(lo.x, hi.x), engine().random().Range(lo.y, hi.y)} - p;
            heading = to.Normalized();
        }
        // Velocity is set afresh every step, because damping and contacts would otherwise slow the
        // character down. The object needs a Rigidbody2D, which Character() adds before Wander is
        // attached.
        GetComponent<ng::Rigidbody2D>()->SetVelocity(heading * 5.0f);
    }
};

struct Scene {
    ng::Engine engine;
    // Member initialisers run in declaration order, so engine has to stay above world, whose
    // initialiser calls it.
    ng::PhysicsWorld* world = engine.AddSystem<ng::PhysicsWorld>();
    LevelData level;
    ng::nav::PathGrid grid;
    // ScanGrid() fills this, so it stays empty in the synthetic scene. The level benchmarks index
    // it modulo or in proportion to its size, so they need at least one walkable cell.
    std::vector<Vec2> walkable;  // cell centres
    Vec2 lo, hi;

    ng::GameObject* Static(const std::string& tag, int layer, Vec2 at) {
        ng::GameObject* o = engine.CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }
    void Box(const std::string& tag, int layer, Vec2 centre, Vec2 size, bool trigger) {
        Static(tag, layer, centre)->AddComponent<ng::BoxCollider2D>(size)->SetTrigger(trigger);
    }
    ng::GameObject* Character(Vec2 at, BodyType type) {
        ng::GameObject* o = engine.CreateObject("character");
        o->SetTag("Player");
        o->SetLayer(PhysicsLayers::kPlayer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<ng::Rigidbody2D>(type);
        rb->SetFreezeRotation(true);
        rb->SetLinearDamping(5);
        o->AddComponent<ng::CircleCollider2D>(0.3f);
        return o;
    }
    // Walls, cabinets and door panels must exist before this runs, since the grid learns what is
    // blocked from physics queries. It also rebuilds walkable, which keeps the list in step with
    // the grid.
    void ScanGrid() {
        // The callback answers true for a blocked cell: something on the wall layer overlaps a
        // circle of the level's clearance radius around the cell's centre.
        grid.Scan([&](Vec2 c, float r) { return world->OverlapCircle(c, r, kWallMask, false) != nullptr; },
                  level.pathClearance);
        // BM_ScanGrid repeats the scan on one scene; without the clear, each pass would append the
        // same cells again and inflate the walkable counter.
        walkable.clear();
        // Cells are stored row by row, so evenly spaced indices into walkable also spread over the
        // map's height.
        for (int y = 0; y < grid.Depth(); ++y)
            for (int x = 0; x < grid.Width(); ++x)
                if (grid.IsWalkable(ng::nav::Cell{x, y})) walkable.push_back(grid.CellToWorld({x, y}));
    }
};

// 300 wall pieces (boxes and small convex polygons) in a 60 x 40 hall, 40 triggers between them.
std::unique_ptr<Scene> MakeSynthetic(BodyType characters) {
    auto s = std::make_unique<Scene>();
    s->lo = {-30, -20};
    s->hi = {30, 20};
    for (int i = 0; i < 300; ++i) {
        // The pieces form 20 columns 3 apart and 15 rows 2.6 apart. Piece 47 is in column 7, row
        // 2, at x = -29 + 21 = -8 and y = -19 + 5.2 = -13.8.
        Vec2 at{-29.0f + static_cast<float>(i % 20) * 3.0f, -19.0f + static_cast<float>(i / 20) * 2.6f};
        // Every third piece is a polygon, giving 100 polygons and 200 boxes. As 20 is not a
        // multiple of 3, the pattern shifts from row to row.
        if (i % 3 == 0) {
            s->Static("Wall", PhysicsLayers::kWall, at)
                ->AddComponent<ng::PolygonCollider2D>(
                    std::vector<Vec2>{{-0.6f, -0.4f}, {0.6f, -0.4f}, {0.8f, 0.3f}, {0, 0.6f}, {-0.8f, 0.3f}});
        } else {
            s->Box("Wall", PhysicsLayers::kWall, at, {1.2f, 0.6f}, false);
        }
    }
    // Ten columns and four rows of triggers. The first row, y = -17.7, lies midway between the
    // wall rows at -19 and -16.4, and the spacing of 10.4 is four wall rows, so the later rows
    // fall midway too.
    for (int i = 0; i < 40; ++i)
        s->Box("Mission", PhysicsLayers::kDefault,
               {-27.5f + static_cast<float>(i % 10) * 6.0f, -17.7f + static_cast<float>(i / 10) * 10.4f},
               {1.5f, 1.0f}, true);
    for (int i = 0; i < 7; ++i) {
        ng::GameObject* c = s->Character({-27.5f + static_cast<float>(i) * 8.0f, -18.4f}, characters);
        c->AddComponent<Wander>(s->lo, s->hi);
    }
    // One frame runs here so that the work of starting the new objects stays out of the timed
    // loop.
    s->engine.Tick(ng::Time::kFixedDeltaTime);
    return s;
}

// A real level: walls, cabinets and door panels solid on "Wall"; hiding spots, vents, mission spots
// and door switches as triggers.
std::unique_ptr<Scene> MakeLevel(int n) {
    auto s = std::make_unique<Scene>();
    std::string error;
    if (!LoadLevelData("Levels/Level_" + std::to_string(n), s->level, error)) {
        ng::log::Error("physics_bench: " + error);
        return nullptr;
    }
    const LevelData& L = s->level;
    // The map is centred on the origin and the roaming box stops one unit short of each edge: a
    // width of 60 gives x from -29 to 29.
    s->hi = {static_cast<float>(L.mapWidth) * 0.5f - 1, static_cast<float>(L.mapHeight) * 0.5f - 1};
    s->lo = -s->hi;
    // Wall points are already in world space, so the object stays at the origin; moving it would
    // shift the wall twice.
    for (const LevelWall& w : L.walls)
        s->Static("Wall", PhysicsLayers::kWall, {})->AddComponent<ng::PolygonCollider2D>(w.points);
    for (const LevelCabinet& c : L.cabinets) {
        s->Box("Cabinet", PhysicsLayers::kWall, c.box.Centre(), c.box.Size(), false);
        s->Box("Cabinet", PhysicsLayers::kDefault, c.trigger.Centre(), c.trigger.Size(), true);
    }
    for (const LevelDoor& d : L.doors) {
        // Each panel stands in its closed position on the wall layer, so the grid scan below
        // counts the cells it covers as blocked.
        s->Box("Wall", PhysicsLayers::kWall, d.closed.Centre(), d.closed.Size(), false);
        // These switches are the only objects this scene puts on the item layer, so they are what
        // BM_QueryGrabTargets can find.
        for (const LevelDoorSwitch& sw : d.switches)
            s->Box("ItemActivated", PhysicsLayers::kItem, sw.position, {0.5f, 0.5f}, true);
    }
    for (const LevelVent& v : L.vents)
        s->Box("Holepipe", PhysicsLayers::kDefault, v.position, v.trigger.Size(), true);
    for (const LevelMissionSpot& m : L.missionSpots)
        s->Box("Mission", PhysicsLayers::kDefault, m.position, m.trigger.Size(), true);
    // The grid takes its size from the level first, and the scan comes last because it has to see
    // every solid collider made above.
    s->grid = ng::nav::PathGrid(L.pathGridWidth, L.pathGridDepth);
    s->ScanGrid();
    return s;
}

void AddWanderers(Scene& s, int count) {
    for (int i = 0; i < count; ++i) {
        // Spreads the starts evenly over the walkable list. With 1000 cells and 7 characters the
        // indices are 0, 142, 285, 428, 571, 714 and 857; multiplying before dividing keeps the
        // remainder from being lost.
        Vec2 at = s.walkable[static_cast<size_t>(i) * s.walkable.size() / static_cast<size_t>(count)];
        s.Character(at, BodyType::Dynamic)->AddComponent<Wander>(s.lo, s.hi);
    }
}

void BM_StepSynthetic(benchmark::State& state) {
    auto s = MakeSynthetic(state.range(0) ? BodyType::Kinematic : BodyType::Dynamic);
    for (auto _ : state) s->engine.Tick(ng::Time::kFixedDeltaTime);
    // 300 walls, 40 triggers and 7 characters; change this along with the counts in
    // MakeSynthetic().
    state.counters["colliders"] = 347;
}
BENCHMARK(BM_StepSynthetic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StepLevel(benchmark::State& state) {
    auto s = MakeLevel(static_cast<int>(state.range(0)));
    if (!s) return state.SkipWithError("level did not load");
    AddWanderers(*s, 7);
    for (auto _ : state) s->engine.Tick(ng::Time::kFixedDeltaTime);
    state.counters["walls"] = static_cast<double>(s->level.walls.size());
}
BENCHMARK(BM_StepLevel)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// Shared by the query benchmarks: level n with 7 survivors, stepped a little so they spread.
template <class Q>
void RunQuery(benchmark::State& state, Q query) {
    auto s = MakeLevel(static_cast<int>(state.range(0)));
    if (!s) return state.SkipWithError("level did not load");
    AddWanderers(*s, 7);
    // 50 steps are one second of movement. The world is not ticked again after this, so all timed
    // queries see the same still scene.
    for (int i = 0; i < 50; ++i) s->engine.Tick(ng::Time::kFixedDeltaTime);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // The two multipliers make the points jump about the list in a repeatable order. With 1000
        // cells, the first three picks for a are 0, 919 and 838, and for b 17, 746 and 475.
        Vec2 a = s->walkable[(i * 7919) % s->walkable.size()];
        Vec2 b = s->walkable[(i * 104729 + 17) % s->walkable.size()];
        found += query(*s->world, a, b);
        ++i;
    }
    // Keeps the compiler from treating the summed results as unused and dropping work from the
    // loop.
    benchmark::DoNotOptimize(found);
}

void BM_QueryDetectBox(benchmark::State& state) {
    RunQuery(state, [](ng::PhysicsWorld& w, Vec2 a, Vec2) {
        return w.OverlapBoxAll(a, {12, 10}, 0, kPlayerMask).size();
    });
}
void BM_QueryGrabTargets(benchmark::State& state) {
    RunQuery(state, [](ng::PhysicsWorld& w, Vec2 a, Vec2) {
        return w.OverlapBoxAll(a, {12, 10}, 0, kItemMask).size();
    });
}
void BM_QueryHandCircle(benchmark::State& state) {
    RunQuery(state, [](ng::PhysicsWorld& w, Vec2 a, Vec2) { return w.OverlapCircle(a, 0.1f) ? 1u : 0u; });
}
void BM_QuerySightLine(benchmark::State& state) {
    RunQuery(state, [](ng::PhysicsWorld& w, Vec2 a, Vec2 b) {
        // b gives only the direction; the line is cut or stretched to 6 units, so the distance
        // between the two cells does not change the length tested.
        Vec2 end = a + (b - a).Normalized() * 6.0f;  // attack-box range
        return w.Linecast(a, end, kWallMask) ? 1u : 0u;
    });
}
void BM_QueryRopeRay(benchmark::State& state) {
    RunQuery(state, [](ng::PhysicsWorld& w, Vec2 a, Vec2 b) {
        ng::RaycastHit2D hit = w.Raycast(a, b - a, 12.0f, kWallMask);
        // Fetching the hit collider's vertices is part of the timed work. The hit is tested first,
        // so a miss never touches the collider pointer.
        return hit ? hit.collider->WorldVertices().size() : 0u;
    });
}
BENCHMARK(BM_QueryDetectBox)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryGrabTargets)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryHandCircle)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuerySightLine)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryRopeRay)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ScanGrid(benchmark::State& state) {
    auto s = MakeLevel(static_cast<int>(state.range(0)));
    if (!s) return state.SkipWithError("level did not load");
    for (auto _ : state) s->ScanGrid();
    // Read after the loop, so both counters describe the last scan.
    state.counters["cells"] = s->grid.CellCount();
    state.counters["walkable"] = static_cast<double>(s->walkable.size());
}
BENCHMARK(BM_ScanGrid)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void BM_FindPath(benchmark::State& state) {
    auto s = MakeLevel(static_cast<int>(state.range(0)));
    if (!s) return state.SkipWithError("level did not load");
    size_t i = 0, points = 0;
    for (auto _ : state) {
        Vec2 a = s->walkable[(i * 7919) % s->walkable.size()];
        Vec2 b = s->walkable[(i * 104729 + 17) % s->walkable.size()];
        // Search and smoothing are timed together, and the count is taken after smoothing.
        points += s->grid.Smooth(s->grid.FindPath(a, b, true)).size();
        ++i;
    }
    // kAvgIterations divides the total by the iteration count, so the report shows the average
    // number of waypoints per path.
    state.counters["waypoints"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPath)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void BM_AgentsFrame(benchmark::State& state) {
    auto s = MakeLevel(static_cast<int>(state.range(0)));
    if (!s) return state.SkipWithError("level did not load");
    std::vector<ng::nav::PathAgent*> agents;
    std::vector<ng::GameObject*> markers;
    for (int i = 0; i < 6; ++i) {
        ng::GameObject* c =
            s->Character(s->walkable[static_cast<size_t>(i) * s->walkable.size() / 6], BodyType::Dynamic);
        auto* agent = c->AddComponent<ng::nav::PathAgent>();
        agent->SetGrid(&s->grid);
        agent->maxSpeed = i == 0 ? 8.0f : 5.5f;
        markers.push_back(s->engine.CreateObject("marker"));
        // The agent is given the marker's transform, so the loop below sends it elsewhere by
        // moving the marker, with no further SetDestination() call.
        agent->SetDestination(&markers.back()->transform());
        agents.push_back(agent);
    }
    s->Character(s->walkable[s->walkable.size() / 2], BodyType::Dynamic)->AddComponent<Wander>(s->lo, s->hi);
    size_t k = 0;
    for (auto _ : state) {
        // Like the bots and the monster: a new roaming position once within 1.2 of the marker.
        for (size_t i = 0; i < agents.size(); ++i) {
            Vec2 at = agents[i]->transform().position().xy();
            if (Vec2::Distance(at, markers[i]->transform().position().xy()) < 1.2f) {
                // k is shared by all agents and grows with each arrival, so successive arrivals
                // take successive picks from the sequence.
                Vec2 to = s->walkable[(++k * 7919) % s->walkable.size()];
                markers[i]->transform().SetPosition({to.x, to.y, 0});
            }
        }
        // A frame is shorter than the 0.02 s physics step, so six frames hold about five steps and
        // some frames run none. The reported time is an average over both kinds.
        s->engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_AgentsFrame)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
