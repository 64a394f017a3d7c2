// What the engine's physics layer costs over Box2D itself: the same scenes stepped through raw
// Box2D (bodies, fixtures, a contact listener, velocities set and poses read by hand) and through
// the engine (colliders, rigidbodies and a wandering component on each character, one engine frame
// per 0.02 s step), in one run, alternating rounds; the best round of each is compared.
//
//   hall     300 static wall pieces (boxes and convex polygons) and 40 trigger boxes in a 60 x 40
//            hall, 7 dynamic characters wandering
//   level_n  the walls, cabinets, doors, vents and mission spots of "Levels/Level_n" (solid and
//            trigger as the match builds them), 7 dynamic characters wandering
//
// Budget: the layer takes at most 1.10x raw Box2D's time.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/match/level_data.h"

namespace {

using ng::Vec2;

constexpr double kBudget = 1.10;
constexpr int kSteps = 1500;  // 30 s of play
constexpr int kRounds = 7;
constexpr int kCharacters = 7;

// Counts CPU time of the calling thread only, so time spent waiting while other processes run is
// left out. Only the difference between two readings is of use.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A box uses centre and size, a polygon only points. Both runners build from the same list, so
// neither side gets a different scene.
struct Piece {
    enum class Kind { Box, Polygon };
    Kind kind = Kind::Box;
    Vec2 centre{};
    // Full width and height; RunRaw() halves them because Box2D's SetAsBox() takes half extents.
    Vec2 size{};
    std::vector<Vec2> points;  // polygon, world space
    bool trigger = false;
    bool wall = false;  // on the wall layer
};

struct SceneDef {
    std::string name;
    std::vector<Piece> pieces;
    // One character is created per entry, so both runners take their character count from here.
    std::vector<Vec2> starts;
    Vec2 lo, hi;
};

// The same wander for both: a new heading every 0.5 s or when a character leaves its box, drawn
// from a generator of its own so both sides draw the same numbers.
struct Wanderer {
    // Holds the seed at first. It must stay the first member, since both runners brace-initialise
    // a Wanderer with the seed alone.
    uint32_t state;
    Vec2 heading{1, 0};
    int steps = 0;
    float Next(float a, float b) {
        // Unsigned overflow wraps by definition, so the sequence is the same on both sides. The
        // upper 24 bits fit a float exactly and give a fraction from 0 up to but not including 1:
        // a half, between -30 and 30, yields 0.
        state = state * 1664525u + 1013904223u;
        return a + (b - a) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    Vec2 Step(Vec2 p, Vec2 lo, Vec2 hi) {
        if (++steps % 25 == 0 || p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) {
            // Braced initialisers are evaluated left to right, so x is always drawn before y. A
            // plain function call would not promise that order, and the two sides could drift
            // apart.
            const Vec2 to = Vec2{Next(lo.x, hi.x), Next(lo.y, hi.y)} - p;
            heading = to.Normalized();
        }
        return heading * 5.0f;
    }
};

SceneDef Hall() {
    SceneDef s;
    s.name = "hall";
    s.lo = {-30, -20};
    s.hi = {30, 20};
    for (int i = 0; i < 300; ++i) {
        // The last piece, 299, is in column 19, row 14, at x = 28, y = 17.4.
        const Vec2 at{-29.0f + static_cast<float>(i % 20) * 3.0f, -19.0f + static_cast<float>(i / 20) * 2.6f};
        Piece p;
        p.wall = true;
        if (i % 3 == 0) {
            p.kind = Piece::Kind::Polygon;
            for (Vec2 q :
                 std::vector<Vec2>{{-0.6f, -0.4f}, {0.6f, -0.4f}, {0.8f, 0.3f}, {0, 0.6f}, {-0.8f, 0.3f}})
                p.points.push_back(at + q);
        } else {
            p.centre = at;
            p.size = {1.2f, 0.6f};
        }
        s.pieces.push_back(p);
    }
    for (int i = 0; i < 40; ++i) {
        Piece p;
        p.centre = {-27.5f + static_cast<float>(i % 10) * 6.0f, -17.7f + static_cast<float>(i / 10) * 10.4f};
        p.size = {1.5f, 1.0f};
        p.trigger = true;
        s.pieces.push_back(p);
    }
    for (int i = 0; i < kCharacters; ++i) s.starts.push_back({-27.5f + static_cast<float>(i) * 8.0f, -18.4f});
    return s;
}

// On a failed load it returns false before writing anything to s.
bool Level(int n, SceneDef& s) {
    LevelData L;
    std::string error;
    if (!LoadLevelData("Levels/Level_" + std::to_string(n), L, error)) {
        ng::log::Error("physics_layer_bench: " + error);
        return false;
    }
    s.name = "level_" + std::to_string(n);
    s.hi = {static_cast<float>(L.mapWidth) * 0.5f - 1, static_cast<float>(L.mapHeight) * 0.5f - 1};
    s.lo = -s.hi;
    // The flags come as trigger, then wall: solid parts pass false, true and trigger areas pass
    // true, false.
    auto box = [&](Vec2 c, Vec2 size, bool trigger, bool wall) {
        Piece p;
        p.centre = c;
        p.size = size;
        p.trigger = trigger;
        p.wall = wall;
        s.pieces.push_back(p);
    };
    for (const LevelWall& w : L.walls) {
        Piece p;
        p.kind = Piece::Kind::Polygon;
        // The points are copied because L is gone when this function returns.
        p.points = w.points;
        p.wall = true;
        s.pieces.push_back(p);
    }
    for (const LevelCabinet& c : L.cabinets) {
        box(c.box.Centre(), c.box.Size(), false, true);
        box(c.trigger.Centre(), c.trigger.Size(), true, false);
    }
    for (const LevelDoor& d : L.doors) {
        box(d.closed.Centre(), d.closed.Size(), false, true);
        for (const LevelDoorSwitch& sw : d.switches) box(sw.position, {0.5f, 0.5f}, true, false);
    }
    for (const LevelVent& v : L.vents) box(v.position, v.trigger.Size(), true, false);
    for (const LevelMissionSpot& m : L.missionSpots) box(m.position, m.trigger.Size(), true, false);
    // Characters start on the level's start point, spread along a row.
    const Vec2 start = L.startPoint.position;
    // Seven characters get offsets from -3 to 3, which puts the fourth on the start point itself.
    for (int i = 0; i < kCharacters; ++i) s.starts.push_back(start + Vec2{static_cast<float>(i) - 3.0f, 0});
    return true;
}

// --- raw Box2D --------------------------------------------------------------------------------

class RawListener : public b2ContactListener {
  public:
    int touching = 0;
    // Box2D also reports solid contacts here, so the sensor test picks out trigger pairs.
    // EndContact() must use the same test, or the count would drift.
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++touching;
    }
    void EndContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) --touching;
    }
};

// Builds a new world on each call, so every round starts from the same state. Only the stepping
// loop is timed, and positions are added to the caller's checksum, which runs on over the rounds.
double RunRaw(const SceneDef& s, Vec2& checksum) {
    b2World world(b2Vec2(0, 0));
    // With sleeping off, resting bodies still cost their full share in every step.
    world.SetAllowSleeping(false);
    RawListener listener;
    // Box2D keeps this pointer without owning the listener, so the listener must stay alive while
    // the world is stepped.
    world.SetContactListener(&listener);
    for (const Piece& p : s.pieces) {
        // A default b2BodyDef is static, so these pieces never move.
        b2BodyDef bd;
        bd.position = p.kind == Piece::Kind::Box ? b2Vec2(p.centre.x, p.centre.y) : b2Vec2(0, 0);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape shape;
        if (p.kind == Piece::Kind::Box) {
            shape.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
        } else {
            std::vector<b2Vec2> pts;
            for (Vec2 q : p.points) pts.emplace_back(q.x, q.y);
            // Box2D polygons need at least 3 points and at most b2_maxPolygonVertices. A piece
            // outside that range keeps its body but gets no fixture.
            if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) continue;
            shape.Set(pts.data(), static_cast<int>(pts.size()));
        }
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = p.trigger;
        fd.friction = 0;
        // CreateFixture() copies the shape, so the local shape may go out of scope after each
        // piece.
        body->CreateFixture(&fd);
    }
    std::vector<b2Body*> chars;
    std::vector<Wanderer> brains;
    for (size_t i = 0; i < s.starts.size(); ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = b2Vec2(s.starts[i].x, s.starts[i].y);
        bd.fixedRotation = true;
        // With a 0.02 s step Box2D scales velocity by 1 / (1 + 0.02 * 5), about 0.91, so a
        // character set to 5 units/s covers about 0.09 units per step when nothing is in its way.
        bd.linearDamping = 5;
        bd.allowSleep = false;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        b->CreateFixture(&fd);
        chars.push_back(b);
        // Seeds run from 1 in start order, as in RunLayer(); changing one side alone would give
        // the characters different paths. brains and chars share their index.
        brains.push_back({static_cast<uint32_t>(i + 1)});
    }
    const double t0 = ThreadSeconds();
    for (int step = 0; step < kSteps; ++step) {
        // All velocities are set from the last step's positions before the world moves, so no
        // character sees another's new position.
        for (size_t i = 0; i < chars.size(); ++i) {
            const b2Vec2 p = chars[i]->GetPosition();
            const Vec2 v = brains[i].Step({p.x, p.y}, s.lo, s.hi);
            chars[i]->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        world.Step(ng::Time::kFixedDeltaTime, 8, 3);
        // Reading every pose is timed here because RunLayer() reads the positions inside its clock
        // as well.
        for (b2Body* b : chars) {
            const b2Vec2 p = b->GetPosition();
            checksum.x += p.x;
            checksum.y += p.y;
        }
    }
    return ThreadSeconds() - t0;
}

// --- through the engine ------------------------------------------------------------------------

struct Wander : ng::Component {
    Wanderer brain;
    Vec2 lo, hi;
    ng::Rigidbody2D* body = nullptr;
    Wander(uint32_t seed, Vec2 l, Vec2 h) : brain{seed}, lo(l), hi(h) {}
    // The body is looked up once, so the lookup is not paid for in each step. RunLayer() adds the
    // rigidbody before this component, so it is there by then.
    void OnStart() override { body = GetComponent<ng::Rigidbody2D>(); }
    void OnFixedUpdate() override { body->SetVelocity(brain.Step(transform().position().xy(), lo, hi)); }
};

double RunLayer(const SceneDef& s, Vec2& checksum) {
    ng::Engine engine;
    engine.AddSystem<ng::PhysicsWorld>();
    for (const Piece& p : s.pieces) {
        ng::GameObject* o = engine.CreateObject(p.wall ? "Wall" : "Trigger");
        o->SetLayer(p.wall ? ng::PhysicsLayers::kWall : ng::PhysicsLayers::kDefault);
        ng::Collider* c = nullptr;
        if (p.kind == Piece::Kind::Box) {
            o->transform().SetPosition({p.centre.x, p.centre.y, 0});
            c = o->AddComponent<ng::BoxCollider2D>(p.size);
        } else {
            c = o->AddComponent<ng::PolygonCollider2D>(p.points);
        }
        // Set after the branch so that boxes and polygons take the flag in the same way.
        c->SetTrigger(p.trigger);
    }
    std::vector<ng::GameObject*> chars;
    for (size_t i = 0; i < s.starts.size(); ++i) {
        ng::GameObject* o = engine.CreateObject("character");
        o->SetLayer(ng::PhysicsLayers::kPlayer);
        o->transform().SetPosition({s.starts[i].x, s.starts[i].y, 0});
        auto* rb = o->AddComponent<ng::Rigidbody2D>(ng::BodyType::Dynamic);
        rb->SetFreezeRotation(true);
        rb->SetLinearDamping(5);
        o->AddComponent<ng::CircleCollider2D>(0.3f);
        o->AddComponent<Wander>(static_cast<uint32_t>(i + 1), s.lo, s.hi);
        chars.push_back(o);
    }
    // No time passes in this frame, so the timed loop still has all its steps ahead.
    engine.Tick(0);  // starts everything and builds the fixtures, as the raw side did before its clock
    const double t0 = ThreadSeconds();
    for (int step = 0; step < kSteps; ++step) {
        engine.Tick(ng::Time::kFixedDeltaTime);
        for (ng::GameObject* o : chars) {
            const Vec2 p = o->transform().position().xy();
            checksum.x += p.x;
            checksum.y += p.y;
        }
    }
    // The value is worked out before the engine is destroyed, so teardown is not in the result.
    return ThreadSeconds() - t0;
}

}  // namespace

int main() {
    // Keeps lower-level messages out of the table while a failed level load is still reported.
    ng::log::SetLevel(ng::log::Level::Error);
    std::vector<SceneDef> scenes{Hall()};
    for (int n : {1, 2, 3}) {
        SceneDef s;
        // A level that fails to load is left out, and the hall and the remaining levels still run.
        if (Level(n, s)) scenes.push_back(std::move(s));
    }
    std::printf("%-9s %7s %11s %11s %7s   budget\n", "scene", "pieces", "raw_us/step", "layer_us/st",
                "ratio");
    double worst = 0;
    for (const SceneDef& s : scenes) {
        double raw = 1e9, layer = 1e9;
        Vec2 sumRaw{}, sumLayer{};
        for (int r = 0; r < kRounds; ++r) {
            // Other activity on the machine mostly adds time, so the minimum is the steadiest
            // figure. Taking turns within a round lets slow changes, such as in clock speed, fall
            // on both sides.
            raw = std::min(raw, RunRaw(s, sumRaw));
            layer = std::min(layer, RunLayer(s, sumLayer));
        }
        // If raw takes 0.0300 s and the layer 0.0321 s, the ratio is 1.07, within budget, and the
        // raw column shows 0.03 / 1500 * 1e6 = 20 us per step.
        const double ratio = layer / raw;
        worst = std::max(worst, ratio);
        std::printf("%-9s %7zu %11.2f %11.2f %6.2fx   <= %.2fx%s\n", s.name.c_str(), s.pieces.size(),
                    raw / kSteps * 1e6, layer / kSteps * 1e6, ratio, kBudget,
                    ratio <= kBudget ? "" : "  OVER");
    }
    // The verdict is only printed; the exit code is 0 whether or not a scene is over budget.
    std::printf("worst ratio %.2fx (budget <= %.2fx)\n", worst, kBudget);
    return 0;
}
