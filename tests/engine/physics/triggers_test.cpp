#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "physics_fixture.h"

namespace {

using ng::BodyType;
using ng::Vec2;
using ngtest::TriggerLog;

class TriggerTest : public ngtest::PhysicsTest {
  public:
    std::vector<std::string> log;

    // A trigger at the origin and a mover of the given type with a recorder on each.
    ng::GameObject* zone = nullptr;
    ng::GameObject* mover = nullptr;
    void Build(BodyType moverType, Vec2 moverAt, BodyType zoneType = BodyType::Static) {
        if (zoneType == BodyType::Static) {
            zone = StaticBox("zone", {0, 0}, {2, 2}, true);
        } else {
            zone = Ball("zone", {0, 0}, 1, zoneType, true);
        }
        mover = Ball("mover", moverAt, 0.25f, moverType);
        zone->AddComponent<TriggerLog>(log);
        mover->AddComponent<TriggerLog>(log);
    }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
};

struct MoverCase {
    const char* name;
    BodyType mover;
    BodyType zone;
};
// Test names carry the case's name, never its bytes (which hold pointers that change run to run).
void PrintTo(const MoverCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerOrderTest : public TriggerTest, public ::testing::WithParamInterface<MoverCase> {};

// A mover crossing a trigger gets enter, then a stay per step (not on the enter step), then exit;
// both sides hear each, the zone first (lower id). Kinematic movers rely on the world's own pass.
TEST_P(TriggerOrderTest, CrossingGivesEnterStaysExitOnBothSides) {
    Build(GetParam().mover, {-3, 0}, GetParam().zone);
    Body(mover)->SetVelocity({5, 0});  // 0.1 per step: about 17 steps inside
    Step(80);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "zone enter mover");
    EXPECT_EQ(log[1], "mover enter zone");
    EXPECT_EQ(log[2], "zone stay mover");
    EXPECT_EQ(log[3], "mover stay zone");
    EXPECT_EQ(log[log.size() - 2], "zone exit mover");
    EXPECT_EQ(log.back(), "mover exit zone");
    EXPECT_EQ(Count("zone enter mover"), 1u);
    EXPECT_EQ(Count("mover exit zone"), 1u);
    EXPECT_EQ(Count("zone stay mover"), Count("mover stay zone"));
    EXPECT_GE(Count("zone stay mover"), 15u);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerOrderTest,
    ::testing::Values(MoverCase{"DynamicVsStatic", BodyType::Dynamic, BodyType::Static},
                      MoverCase{"KinematicVsStatic", BodyType::Kinematic, BodyType::Static},
                      MoverCase{"KinematicVsKinematic", BodyType::Kinematic, BodyType::Kinematic},
                      MoverCase{"DynamicVsKinematic", BodyType::Dynamic, BodyType::Kinematic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TwoStaticCollidersNeverSenseEachOther) {
    StaticBox("a", {0, 0}, {2, 2}, true)->AddComponent<TriggerLog>(log);
    StaticBox("b", {0.5f, 0}, {2, 2})->AddComponent<TriggerLog>(log);
    Step(5);
    EXPECT_TRUE(log.empty());
}

// Every way a pair can end while overlapping ends it exactly once, for the side that stays.
struct EndCase {
    const char* name;
    void (*end)(TriggerTest&);
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndsPairWithOneExit) {
    ng::Layers::Define(20, "TriggerTestLayer");
    world->SetLayerCollision(20, 0, false);
    Build(BodyType::Kinematic, {0.5f, 0});
    Step(3);
    ASSERT_EQ(Count("zone enter mover"), 1u);
    log.clear();
    GetParam().end(*this);
    Step(3);
    // A destroyed object lives until the end of the frame, so it may stay once more before leaving.
    auto exitAt = std::find(log.begin(), log.end(), "zone exit mover");
    ASSERT_NE(exitAt, log.end()) << ::testing::PrintToString(log);
    EXPECT_EQ(Count("zone exit mover"), 1u);
    EXPECT_EQ(std::count(exitAt, log.end(), "zone stay mover"), 0);
    EXPECT_LE(Count("zone stay mover"), 1u);
    EXPECT_EQ(Count("zone enter mover"), 0u);
    // The mover side hears its exit too unless it is gone.
    EXPECT_LE(Count("mover exit zone"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    ::testing::Values(
        EndCase{"MoverDeactivated", [](TriggerTest& t) { t.mover->SetActive(false); }},
        EndCase{"MoverColliderDisabled", [](TriggerTest& t) { t.Shape(t.mover)->SetEnabled(false); }},
        EndCase{"MoverNotSimulated", [](TriggerTest& t) { t.Body(t.mover)->SetSimulated(false); }},
        EndCase{"MoverLayerStopsColliding", [](TriggerTest& t) { t.mover->SetLayer(20); }},
        EndCase{"MoverDestroyed", [](TriggerTest& t) { t.engine.Destroy(t.mover); }},
        EndCase{"MoverColliderDestroyed", [](TriggerTest& t) { t.engine.Destroy(t.Shape(t.mover)); }},
        EndCase{"MoverDisabledThenDestroyed",
                [](TriggerTest& t) {
                    t.Shape(t.mover)->SetEnabled(false);
                    t.engine.Destroy(t.mover);
                    t.engine.Tick(0.001f);  // gone at this flush, before the step that would send the exit
                }},
        EndCase{"MoverMovedAway",
                [](TriggerTest& t) {
                    t.mover->transform().SetPosition({10, 0, 0});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DestroyedSideExitsAtTheFlushWhileItCanStillBeRead) {
    Build(BodyType::Dynamic, {0.5f, 0});
    Step(2);
    log.clear();
    engine.Destroy(mover);
    engine.Tick(0.001f);  // a frame without a physics step: the flush alone delivers the exit
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit mover"}));
}

TEST_F(TriggerTest, ReactivatedSideEntersAgain) {
    Build(BodyType::Dynamic, {0.5f, 0});
    Step(2);
    mover->SetActive(false);
    Step(2);
    log.clear();
    mover->SetActive(true);
    Step(2);
    EXPECT_EQ(Count("zone enter mover"), 1u);
    EXPECT_EQ(Count("mover enter zone"), 1u);
}

// The game makes a caught survivor kinematic inside triggers: the pair carries on without blinking.
TEST_F(TriggerTest, BecomingKinematicOrDynamicInsideKeepsThePair) {
    Build(BodyType::Dynamic, {0.5f, 0});
    Step(2);
    log.clear();
    Body(mover)->SetBodyType(BodyType::Kinematic);
    Step(2);
    Body(mover)->SetBodyType(BodyType::Dynamic);
    Step(2);
    EXPECT_EQ(Count("zone exit mover"), 0u) << ::testing::PrintToString(log);
    EXPECT_EQ(Count("zone enter mover"), 0u);
    EXPECT_EQ(Count("zone stay mover"), 4u) << ::testing::PrintToString(log);
}

TEST_F(TriggerTest, TeleportAndLayerChangeBeginPairsAtTheNextStep) {
    ng::Layers::Define(21, "TriggerTestLayer2");
    world->SetLayerCollision(21, 0, false);
    Build(BodyType::Dynamic, {10, 0});
    mover->SetLayer(21);
    Step(1);
    mover->transform().SetPosition({0.5f, 0, 0});  // game code moves it in
    Step(1);
    EXPECT_TRUE(log.empty()) << "layer 21 does not collide with Default";
    mover->SetLayer(0);
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
}

// Bodies at rest fall asleep; a teleport by game code wakes them and their pairs begin at the next
// step, and a pair of sleeping bodies keeps staying.
TEST_F(TriggerTest, ASleepingBodyWakesForATeleportAndKeepsItsPairsWhileAsleep) {
    for (BodyType zoneType : {BodyType::Static, BodyType::Dynamic}) {
        log.clear();
        Build(BodyType::Dynamic, {10, 0}, zoneType);
        Step(120);  // two seconds at rest: asleep
        EXPECT_TRUE(log.empty());
        mover->transform().SetPosition({0.5f, 0, 0});
        Step(1);
        EXPECT_EQ(Count("zone enter mover"), 1u) << ::testing::PrintToString(log);
        log.clear();
        Step(120);
        EXPECT_EQ(Count("zone stay mover"), 120u);
        EXPECT_EQ(Count("zone exit mover"), 0u);
        mover->transform().SetPosition({10, 0, 0});
        Step(1);
        EXPECT_EQ(Count("zone exit mover"), 1u);
        engine.Destroy(zone);
        engine.Destroy(mover);
        Step(1);
    }
}

// With the body on the parent and the collider on a child, both objects hear the callbacks.
TEST_F(TriggerTest, RigidbodyObjectHearsItsChildCollider) {
    zone = StaticBox("zone", {0, 0}, {2, 2}, true);
    ng::GameObject* root = engine.CreateObject("root");
    root->transform().SetPosition({0.5f, 0, 0});
    root->AddComponent<ng::Rigidbody2D>(BodyType::Kinematic);
    ng::GameObject* feet = engine.CreateObject("feet", root);
    feet->AddComponent<ng::CircleCollider2D>(0.25f);
    root->AddComponent<TriggerLog>(log);
    feet->AddComponent<TriggerLog>(log);
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"feet enter zone", "root enter zone"}));
}

// A handler that switches colliders off in the middle of a delivery does not break it.
struct DisableOnEnter : ng::Component {
    void OnTriggerEnter(ng::Collider& other) override {
        other.SetEnabled(false);
        other.gameObject().SetActive(false);
    }
};

TEST_F(TriggerTest, HandlerDisablingThePartnerGetsItsExitNextStep) {
    Build(BodyType::Dynamic, {0.5f, 0});
    zone->AddComponent<DisableOnEnter>();
    Step(1);
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter mover", "zone exit mover"}));
}

}  // namespace
