#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/physics_layers.h"
#include "physics_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::BodyType;
using ng::PhysicsLayers;
using ng::Vec2;
using List = std::vector<std::string>;

class QueryTest : public ngtest::PhysicsTest {
  protected:
    const uint32_t kWall = 1u << PhysicsLayers::kWall;
    const uint32_t kPlayer = 1u << PhysicsLayers::kPlayer;
};

TEST_F(QueryTest, DefaultLayerNamesAreRegistered) {
    EXPECT_EQ(ng::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(ng::Layers::NameToLayer("Player"), PhysicsLayers::kPlayer);
    EXPECT_EQ(ng::Layers::NameToLayer("Wall"), PhysicsLayers::kWall);
    EXPECT_EQ(ng::Layers::NameToLayer("Boss"), PhysicsLayers::kBoss);
    EXPECT_EQ(ng::Layers::NameToLayer("Ignore Raycast"), PhysicsLayers::kIgnoreRaycast);
    EXPECT_EQ(ng::Layers::GetMask({"Wall", "Player"}), kWall | kPlayer);
}

// Overlap queries pick exactly the colliders on the mask, triggers on request, ordered by id; a
// layer change or a disabled collider counts at once, without a step.
TEST_F(QueryTest, OverlapsFilterByMaskAndTriggers) {
    StaticBox("wall", {0, 0}, {1, 1}, false, PhysicsLayers::kWall);
    ng::GameObject* player =
        Ball("player", {0.5f, 0}, 0.3f, BodyType::Dynamic, false, PhysicsLayers::kPlayer);
    StaticBox("spot", {-0.5f, 0}, {1, 1}, true, PhysicsLayers::kWall);
    StaticBox("hidden", {0, 0}, {1, 1}, false, PhysicsLayers::kIgnoreRaycast);

    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1)), (List{"wall", "player", "spot"}));
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1, kWall)), (List{"wall", "spot"}));
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1, kWall, false)), (List{"wall"}));
    EXPECT_EQ(Names(world->OverlapBoxAll({0, 0}, {3, 3}, 0, ng::Layers::kAll)),
              (List{"wall", "player", "spot", "hidden"}));
    EXPECT_EQ(Names(world->OverlapPointAll({0.7f, 0}, kPlayer | kWall)), (List{"player"}));
    EXPECT_EQ(world->OverlapPoint({0.7f, 0}, kWall), nullptr);

    player->SetLayer(0);  // hidden in a cabinet: monsters must not see it this very frame
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1, kPlayer)), List{});
    player->SetLayer(PhysicsLayers::kPlayer);
    Shape(player)->SetEnabled(false);
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1, kPlayer)), List{});
    Shape(player)->SetEnabled(true);
    Body(player)->SetSimulated(false);
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 1, kPlayer)), List{});
}

// A mask with few colliders is answered by testing each; one with many by the broad-phase tree.
// Both must give the same answer: the same scene on a sparse and on a crowded layer, queried alike,
// through moves, a layer change, disabled pieces and concave shapes.
TEST_F(QueryTest, FewCollidersOnAMaskAnswerAsTheTreeDoes) {
    const int kSparse = 3, kCrowded = 4;
    const uint32_t sparse = 1u << kSparse, crowded = 1u << kCrowded;
    std::vector<ng::GameObject*> twins[2];
    for (int k = 0; k < 2; ++k) {
        const int layer = k == 0 ? kSparse : kCrowded;
        const std::string p = k == 0 ? "s" : "c";
        auto& t = twins[k];
        t.push_back(StaticBox(p + "box", {0, 0}, {1, 1}, false, layer));
        t.push_back(StaticBox(p + "spot", {1.5f, 0.5f}, {0.6f, 2}, true, layer));
        t.push_back(StaticBox(p + "turned", {-1.5f, 1}, {1.2f, 0.4f}, false, layer));
        t.back()->transform().SetRotation(30);
        t.push_back(Ball(p + "ball", {0.5f, -1.2f}, 0.4f, BodyType::Kinematic, false, layer));
        t.push_back(StaticBox(p + "off", {-0.5f, -0.5f}, {0.5f, 0.5f}, false, layer));
        Shape(t.back())->SetEnabled(false);
        ng::GameObject* notch = engine.CreateObject(p + "notch");
        notch->SetLayer(layer);
        notch->transform().SetPosition({2, -1.5f, 0});
        notch->AddComponent<ng::PolygonCollider2D>(std::vector<Vec2>{
            {-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
        t.push_back(notch);
    }
    for (int i = 0; i < 60; ++i) StaticBox("far", {50.0f + i, 50}, {0.5f, 0.5f}, false, kCrowded);
    ASSERT_NE(world->FewOnLayers(sparse), nullptr);
    ASSERT_EQ(world->FewOnLayers(crowded), nullptr);

    const auto strip = [](const std::vector<ng::Collider*>& cs) {
        List names;
        for (const ng::Collider* c : cs) names.push_back(c->gameObject().name().substr(1));
        return names;
    };
    // A grid of probes 0.75 apart over -3..3 on both axes.
    const auto at = [](int i) { return -3.0f + 0.75f * static_cast<float>(i); };
    const auto compare = [&](const char* when) {
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                const float x = at(i), y = at(j);
                for (bool triggers : {true, false}) {
                    EXPECT_EQ(strip(world->OverlapBoxAll({x, y}, {1.3f, 0.7f}, 20, sparse, triggers)),
                              strip(world->OverlapBoxAll({x, y}, {1.3f, 0.7f}, 20, crowded, triggers)))
                        << when << " box at " << x << "," << y;
                    EXPECT_EQ(strip(world->OverlapCircleAll({x, y}, 0.9f, sparse, triggers)),
                              strip(world->OverlapCircleAll({x, y}, 0.9f, crowded, triggers)))
                        << when << " circle at " << x << "," << y;
                    EXPECT_EQ(strip(world->OverlapPointAll({x, y}, sparse, triggers)),
                              strip(world->OverlapPointAll({x, y}, crowded, triggers)))
                        << when << " point at " << x << "," << y;
                }
            }
        }
    };
    compare("at first");
    size_t found = 0;
    for (int i = 0; i <= 8; ++i) found += world->OverlapCircleAll({at(i), 0}, 0.9f, sparse).size();
    EXPECT_GT(found, 4u);  // the queries do hit things
    for (int k = 0; k < 2; ++k) {
        Body(twins[k][3])->MovePosition({-0.5f, 0.4f});
        twins[k][2]->SetLayer(0);  // gone from both masks
        Shape(twins[k][4])->SetEnabled(true);
    }
    Step(2);
    compare("after moves and a layer change");
    for (int k = 0; k < 2; ++k) twins[k][0]->transform().SetPosition({-2, -2, 0});  // moved without a step
    compare("after a move");
}

// The rotated box is tested exactly, not by its bounding box.
TEST_F(QueryTest, RotatedBoxOverlapIsExact) {
    StaticBox("corner", {1.2f, 1.2f}, {0.2f, 0.2f});  // inside the 45-degree box's bounds, outside the box
    StaticBox("tip", {0, 1.3f}, {0.2f, 0.2f});        // near the top vertex, inside
    EXPECT_EQ(Names(world->OverlapBoxAll({0, 0}, {2, 2}, 45)), (List{"tip"}));
    EXPECT_EQ(Names(world->OverlapBoxAll({0, 0}, {2, 2}, 0)), List{});
    EXPECT_EQ(Names(world->OverlapBoxAll({0, 0}, {2.6f, 2.6f}, 0)), (List{"corner", "tip"}));
}

TEST_F(QueryTest, RaycastReportsClosestHitAndAllHitsInOrder) {
    StaticBox("far", {6, 0}, {1, 4}, false, PhysicsLayers::kWall);
    StaticBox("near", {3, 0}, {1, 4}, false, PhysicsLayers::kWall);
    StaticBox("ghost", {2, 0}, {0.5f, 4}, true, PhysicsLayers::kWall);

    ng::RaycastHit2D hit = world->Raycast({0, 0}, {2, 0}, 10, kWall, false);  // direction is normalised
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-4f);

    EXPECT_EQ(world->Raycast({0, 0}, {1, 0}, 10, kWall).collider->gameObject().name(),
              "ghost");  // triggers by default
    EXPECT_FALSE(world->Raycast({0, 0}, {1, 0}, 1.5f, kWall));
    EXPECT_FALSE(world->Raycast({0, 0}, {1, 0}, 10, kPlayer));
    EXPECT_FALSE(world->Raycast({0, 0}, {-1, 0}, 10, kWall));

    auto all = world->RaycastAll({0, 0}, {1, 0}, 10, kWall);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "ghost");
    EXPECT_EQ(all[1].collider->gameObject().name(), "near");
    EXPECT_EQ(all[2].collider->gameObject().name(), "far");
    EXPECT_NEAR(all[2].distance, 5.5f, 1e-4f);

    ng::RaycastHit2D line = world->Linecast({0, 2.5f}, {10, -1.5f}, kWall, false);
    ASSERT_TRUE(line);
    EXPECT_EQ(line.collider->gameObject().name(), "near");
    EXPECT_FALSE(world->Linecast({0, 0}, {2.4f, 0}, kWall, false));
}

// Box2D skips a shape the cast starts in; the world reports it at distance 0, for every shape kind.
TEST_F(QueryTest, CastStartingInsideAShapeHitsItAtDistanceZero) {
    StaticBox("box", {0, 0}, {2, 2});
    ng::GameObject* ball = engine.CreateObject("ball");
    ball->transform().SetPosition({10, 0, 0});
    ball->AddComponent<ng::CircleCollider2D>(1.0f);
    ng::GameObject* poly = engine.CreateObject("poly");
    poly->AddComponent<ng::PolygonCollider2D>(
        std::vector<Vec2>{{20, -1}, {22, -1}, {22, 1}, {21, 0}, {20, 1}});

    for (Vec2 start : {Vec2{0.2f, 0.1f}, Vec2{10.5f, 0}, Vec2{20.2f, -0.5f}}) {
        SCOPED_TRACE(start.x);
        ng::RaycastHit2D hit = world->Raycast(start, {0, 1}, 5);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.point, start);
        EXPECT_EQ(hit.normal, (Vec2{0, -1}));
        EXPECT_TRUE(world->Linecast(start, start));  // a zero-length line still finds it
    }
    EXPECT_FALSE(world->Linecast({5, 5}, {5, 5}));
    auto all = world->RaycastAll({0.5f, 0}, {1, 0}, 20);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "box");
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_NEAR(all[1].distance, 8.5f, 1e-3f);
}

// An L-shaped (concave) wall: its notch is empty space for queries, casts and bodies.
TEST_F(QueryTest, ConcavePolygonLeavesItsNotchFree) {
    ng::GameObject* wall = engine.CreateObject("wall");
    auto* poly = wall->AddComponent<ng::PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    EXPECT_TRUE(poly->OverlapPoint({3.5f, 0.5f}));
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 3.5f}));
    EXPECT_FALSE(poly->OverlapPoint({2.5f, 2.5f}));
    EXPECT_EQ(world->OverlapCircle({2.5f, 2.5f}, 1.0f), nullptr);
    // A ray down the notch's diagonal stops on the inner corner.
    ng::RaycastHit2D hit = world->Raycast({3, 3}, {-1, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    // A ball rolled into the notch comes to rest against the walls.
    ng::GameObject* ball = Ball("ball", {2.5f, 2.5f}, 0.3f, BodyType::Dynamic);
    Body(ball)->SetVelocity({-3, -3});
    Step(60);
    Vec2 p = ball->transform().position().xy();
    EXPECT_GE(p.x, 1.25f);
    EXPECT_GE(p.y, 1.25f);
}

// The rope wraps with world vertices and the centre of mass of the wall's body.
TEST_F(QueryTest, WorldVerticesAndCentreFollowTheObject) {
    ng::GameObject* parent = engine.CreateObject("level");
    ng::GameObject* wall = engine.CreateObject("wall", parent);
    auto* box = wall->AddComponent<ng::BoxCollider2D>(Vec2{2, 1}, Vec2{1, 0});
    wall->transform().SetLocalPosition({0, 5, 0});
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(90);
    wall->transform().SetLocalScale({2, 1, 1});

    // Local corners (0,-0.5) (2,-0.5) (2,0.5) (0,0.5) scaled x2, moved by (0,5), turned 90, moved by (10,0).
    std::vector<Vec2> v = box->WorldVertices();
    std::vector<Vec2> want = {{5.5f, 0}, {5.5f, 4}, {4.5f, 4}, {4.5f, 0}};
    ASSERT_EQ(v.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, want[i].x, 1e-4f) << i;
        EXPECT_NEAR(v[i].y, want[i].y, 1e-4f) << i;
    }
    Vec2 c = box->BodyCenterOfMass();
    EXPECT_NEAR(c.x, 5, 1e-3f);
    EXPECT_NEAR(c.y, 2, 1e-3f);
    EXPECT_EQ(world->OverlapPoint({5, 3.5f}), box);

    // A static collider moved by game code is seen after the next step (or SyncTransforms).
    parent->transform().SetPosition({20, 0, 0});
    world->SyncTransforms();
    EXPECT_EQ(world->OverlapPoint({5, 3.5f}), nullptr);
    EXPECT_EQ(world->OverlapPoint({15, 3.5f}), box);
    EXPECT_NEAR(box->BodyCenterOfMass().x, 15, 1e-3f);
    // Moved again (it now moves on a body of its own).
    parent->transform().SetPosition({30, 0, 0});
    world->SyncTransforms();
    EXPECT_EQ(world->OverlapPoint({15, 3.5f}), nullptr);
    EXPECT_EQ(world->OverlapPoint({25, 3.5f}), box);
    EXPECT_NEAR(box->BodyCenterOfMass().x, 25, 1e-3f);

    // Pieces that enclose no area are centred on their object, wherever it stands.
    auto* edge =
        engine.CreateObject("edge")->AddComponent<ng::EdgeCollider2D>(std::vector<Vec2>{{0, 0}, {4, 0}});
    edge->transform().SetPosition({-7, 3, 0});
    Step(1);
    EXPECT_NEAR(edge->BodyCenterOfMass().x, -7, 1e-4f);
    EXPECT_NEAR(edge->BodyCenterOfMass().y, 3, 1e-4f);
    EXPECT_EQ(Names(world->OverlapCircleAll({-5, 3}, 0.1f)), (List{"edge"}));

    auto* poly = engine.CreateObject("poly")->AddComponent<ng::PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    poly->transform().SetPosition({1, 1, 0});
    Step(1);
    EXPECT_EQ(poly->WorldVertices()[2], (Vec2{3, 3}));
    EXPECT_NEAR(poly->BodyCenterOfMass().x, 2, 1e-4f);
    EXPECT_EQ(world->OverlapPoint({2.9f, 2.9f}), poly);
}

TEST_F(QueryTest, BadShapesAndQueriesWarnAndFindNothing) {
    ngtest::LogCapture logs;
    engine.CreateObject("flat")->AddComponent<ng::BoxCollider2D>(Vec2{0, 1});
    engine.CreateObject("line")->AddComponent<ng::PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}});
    engine.CreateObject("dot")->AddComponent<ng::EdgeCollider2D>(std::vector<Vec2>{{0, 0}});
    engine.CreateObject("nothing")->AddComponent<ng::CircleCollider2D>(-1.0f);
    EXPECT_EQ(Names(world->OverlapCircleAll({0, 0}, 5)), List{});
    EXPECT_TRUE(logs.ContainsSubstring("BoxCollider2D on \"flat\""));
    EXPECT_TRUE(logs.ContainsSubstring("PolygonCollider2D on \"line\""));
    EXPECT_TRUE(logs.ContainsSubstring("EdgeCollider2D on \"dot\""));
    EXPECT_TRUE(logs.ContainsSubstring("CircleCollider2D on \"nothing\""));
    const float nan = std::nanf("");
    EXPECT_TRUE(world->OverlapBoxAll({nan, 0}, {1, 1}).empty());
    EXPECT_FALSE(world->Raycast({0, 0}, {1, 0}, nan));
    EXPECT_FALSE(world->Raycast({0, 0}, {0, 0}, 5));
    Step(2);  // building and stepping such shapes must not trip Box2D either
}

}  // namespace
