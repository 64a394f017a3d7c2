#include "engine/nav/path_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/path_grid.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using ng::Vec2;
using ng::nav::PathAgent;
using ng::nav::PathGrid;

// A 20 x 12 room with a wall across the middle that leaves a gap at the top; the grid is scanned
// through the physics world, as the level does it.
class PathAgentTest : public ::testing::Test {
  protected:
    ng::Engine engine;
    ng::PhysicsWorld* world = engine.AddSystem<ng::PhysicsWorld>();
    PathGrid grid{20, 12};
    ng::GameObject* bot = nullptr;
    PathAgent* agent = nullptr;
    ng::GameObject* marker = nullptr;

    void SetUp() override {
        ng::GameObject* wall = engine.CreateObject("wall");
        wall->SetLayer(ng::PhysicsLayers::kWall);
        wall->AddComponent<ng::BoxCollider2D>(Vec2{1, 9}, Vec2{0, -1.5f});  // x -0.5..0.5, y -6..3
        const uint32_t walls = 1u << ng::PhysicsLayers::kWall;
        grid.Scan([&](Vec2 c, float r) { return world->OverlapCircle(c, r, walls) != nullptr; }, 0.4f);

        bot = engine.CreateObject("bot");
        bot->transform().SetPosition({-6, -4, 0});
        auto* rb = bot->AddComponent<ng::Rigidbody2D>();
        rb->SetFreezeRotation(true);
        rb->SetLinearDamping(5);
        bot->AddComponent<ng::CircleCollider2D>(0.3f);
        agent = bot->AddComponent<PathAgent>();
        agent->SetGrid(&grid);
        agent->maxSpeed = 5;
        marker = engine.CreateObject("marker");
    }

    float highest = -100;

    Vec2 BotAt() const { return bot->transform().position().xy(); }
    // Runs up to `seconds`, stopping once the agent has reached the end of its path; checks it never
    // enters the wall.
    void RunUntilArrived(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50) && !agent->reachedEndOfPath(); ++i) {
            engine.Tick(ng::Time::kFixedDeltaTime);
            Vec2 p = BotAt();
            highest = std::max(highest, p.y);
            ASSERT_FALSE(std::fabs(p.x) < 0.5f + 0.29f && p.y < 3.0f + 0.29f)
                << "inside the wall at " << p.x << ", " << p.y;
        }
    }
};

TEST_F(PathAgentTest, ReachesMarkerBehindWallByGoingAround) {
    marker->transform().SetPosition({6, -4, 0});
    agent->SetDestination(&marker->transform());
    RunUntilArrived(10);
    EXPECT_TRUE(agent->reachedDestination());
    EXPECT_LT(Vec2::Distance(BotAt(), {6, -4}), agent->endReachedDistance + 0.05f);
    EXPECT_LE(agent->remainingDistance(), agent->endReachedDistance);
    EXPECT_EQ(agent->desiredVelocity(), (Vec2{}));
    EXPECT_GT(highest, 3.0f);  // it went round the top of the wall
}

TEST_F(PathAgentTest, ReplansWhenTheMarkerMovesAndStopsWhenItMayNotMove) {
    marker->transform().SetPosition({6, -4, 0});
    agent->SetDestination(&marker->transform());
    for (int i = 0; i < 8 && !agent->hasPath(); ++i) engine.Tick(ng::Time::kFixedDeltaTime);  // searched
    engine.Tick(ng::Time::kFixedDeltaTime);
    const float before = agent->remainingDistance();
    EXPECT_GT(before, 12.0f);  // around the wall, longer than the straight 12
    EXPECT_NEAR(agent->desiredVelocity().Length(), 5.0f, 1e-3f);

    marker->transform().SetPosition({-6, 4, 0});  // same side now: a short straight walk
    engine.Tick(ng::Time::kFixedDeltaTime);
    EXPECT_LT(agent->remainingDistance(), 9.0f);
    EXPECT_NEAR(agent->path().back().x, -6, 0.5f);

    agent->canMove = false;
    engine.Tick(ng::Time::kFixedDeltaTime);
    EXPECT_EQ(bot->GetComponent<ng::Rigidbody2D>()->velocity(), (Vec2{}));
    const Vec2 heldAt = BotAt();
    for (int i = 0; i < 25; ++i) engine.Tick(ng::Time::kFixedDeltaTime);
    EXPECT_LT(Vec2::Distance(BotAt(), heldAt), 1e-3f);
    EXPECT_GT(agent->desiredVelocity().Length(), 0.0f);  // it still knows where it would go

    agent->canMove = true;
    RunUntilArrived(5);
    EXPECT_TRUE(agent->reachedDestination());
}

TEST_F(PathAgentTest, UnreachableDestinationEndsAtTheNearestReachableCell) {
    agent->SetDestination(Vec2{0, -5});  // inside the wall
    RunUntilArrived(10);
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_FALSE(agent->reachedDestination());
    ASSERT_TRUE(agent->hasPath());
    // It stops in the walkable cell nearest to the blocked one it was sent to.
    EXPECT_EQ(grid.WorldToCell(agent->path().back()), *grid.NearestWalkable(grid.WorldToCell({0, -5})));
    EXPECT_LE(Vec2::Distance(BotAt(), agent->path().back()), agent->endReachedDistance);
}

// A crowd sent round the wall at once searches the grid in turns: one search a frame, each agent
// within a few frames. At 60 frames a second a search waits for a frame without a physics step.
// An agent on its way keeps its path at the timed check; pushed where it no longer sees its next
// waypoint, it plans again.
TEST_F(PathAgentTest, ACrowdSearchesInTurnsAndAnAgentOnItsWayKeepsItsPath) {
    std::vector<PathAgent*> crowd{agent};
    for (int i = 1; i < 4; ++i) {
        ng::GameObject* o = engine.CreateObject("bot");
        o->transform().SetPosition({-6, -4.0f + static_cast<float>(i), 0});
        crowd.push_back(o->AddComponent<PathAgent>());
        crowd.back()->SetGrid(&grid);
    }
    for (PathAgent* a : crowd) a->canMove = false;
    engine.Tick(ng::Time::kFixedDeltaTime);  // started
    for (PathAgent* a : crowd) a->SetDestination(Vec2{6, -4});
    auto withPath = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const PathAgent* a) { return a->hasPath(); });
    };
    long had = 0;
    int frames = 0;
    while (withPath() < 4 && frames < 20) {
        engine.Tick(ng::Time::kFixedDeltaTime);  // a physics step every frame
        ++frames;
        EXPECT_LE(withPath() - had, 1) << "frame " << frames;
        had = withPath();
    }
    EXPECT_EQ(withPath(), 4);
    EXPECT_LE(frames, 6 + 4);

    PathAgent* far = crowd[3];
    far->SetDestination(Vec2{6, 4});  // round the wall again
    const std::vector<Vec2> old = far->path();
    for (int i = 0; i < 12 && far->path() == old; ++i) {
        const double before = engine.time().fixedTime;
        engine.Tick(1.0f / 60);
        if (far->path() != old) {
            EXPECT_EQ(engine.time().fixedTime, before) << "searched in a frame with a step";
        }
    }
    EXPECT_NE(far->path(), old);

    // Straight in the open: the path is the line itself, found in the same step.
    PathAgent* open = crowd[1];
    open->SetDestination(Vec2{-6, 4});
    engine.Tick(ng::Time::kFixedDeltaTime);
    ASSERT_EQ(open->path().size(), 2u);

    const std::vector<Vec2> before = agent->path();
    for (int i = 0; i < 40; ++i) engine.Tick(ng::Time::kFixedDeltaTime);  // two timed checks
    EXPECT_EQ(agent->path(), before);
    bot->transform().SetPosition({2, -4, 0});  // pushed through to the far side of the wall
    for (int i = 0; i < 30; ++i) engine.Tick(ng::Time::kFixedDeltaTime);
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NE(agent->path(), before);
    EXPECT_LT(Vec2::Distance(agent->path().front(), {2, -4}), 1e-3f);
}

TEST_F(PathAgentTest, WithoutGridOrDestinationItStays) {
    agent->SetGrid(nullptr);
    agent->SetDestination(Vec2{6, -4});
    for (int i = 0; i < 10; ++i) engine.Tick(ng::Time::kFixedDeltaTime);
    EXPECT_EQ(BotAt(), (Vec2{-6, -4}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
}

}  // namespace

namespace {

// A body whose round collider sits above its origin (at the feet of a figure) and a wall whose end
// the straight way passes at the grid's clearance: steered by its origin the collider grazes the
// wall's corner and sticks; with bodyOffset the collider keeps the clearance and gets by.
TEST(PathAgentBodyOffset, AColliderAboveTheOriginKeepsTheClearanceAtAWallsEnd) {
    for (bool offset : {false, true}) {
        SCOPED_TRACE(offset ? "with bodyOffset" : "without");
        ng::Engine engine;
        ng::PhysicsWorld* world = engine.AddSystem<ng::PhysicsWorld>();
        ng::GameObject* wall = engine.CreateObject("wall");
        wall->SetLayer(ng::PhysicsLayers::kWall);
        wall->AddComponent<ng::BoxCollider2D>(Vec2{1, 7}, Vec2{-0.5f, 5.5f});  // x -1..0, y 2..9
        PathGrid grid{20, 20};
        const uint32_t walls = 1u << ng::PhysicsLayers::kWall;
        grid.Scan([&](Vec2 c, float r) { return world->OverlapCircle(c, r, walls) != nullptr; }, 0.4f);

        ng::GameObject* body = engine.CreateObject("monster");
        body->transform().SetPosition({4.5f, 1.5f, 0});
        auto* rb = body->AddComponent<ng::Rigidbody2D>();
        rb->SetFreezeRotation(true);
        rb->SetLinearDamping(8);
        body->AddComponent<ng::CircleCollider2D>(0.4f, Vec2{0, 0.4f});
        auto* agent = body->AddComponent<PathAgent>();
        agent->SetGrid(&grid);
        agent->maxSpeed = 3;
        if (offset) agent->bodyOffset = {0, 0.4f};
        const Vec2 goal{-7, 2};
        agent->SetDestination(goal);
        for (int i = 0; i < 50 * 8 && !agent->reachedEndOfPath(); ++i) engine.Tick(ng::Time::kFixedDeltaTime);
        const Vec2 at = body->transform().position().xy();
        if (offset) {
            EXPECT_TRUE(agent->reachedDestination());
            EXPECT_LT(Vec2::Distance(agent->PathPoint(), goal), agent->endReachedDistance + 0.05f);
            EXPECT_NEAR(at.y, goal.y - 0.4f, 0.1f);
        } else {
            EXPECT_GT(at.x, 0.0f) << "the unoffset body got past the corner";
        }
    }
}

}  // namespace
