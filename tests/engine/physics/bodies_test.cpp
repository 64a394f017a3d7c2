#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using ng::BodyType;
using ng::Vec2;

class BodyTest : public ngtest::PhysicsTest {};

// Transform follows the body after each step; a transform moved by game code (or a tween) moves the
// body there before the next step, and the body carries on from there with its velocity.
TEST_F(BodyTest, TransformAndBodyFollowEachOther) {
    ng::GameObject* o = Ball("runner", {0, 0}, 0.25f, BodyType::Dynamic);
    o->transform().SetPosition({0, 0, 3});
    Body(o)->SetVelocity({5, 0});
    Step(10);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(o->transform().position().z, 3.0f);  // depth is the game's, not the body's
    o->transform().SetPosition({-10, 2, 3});
    EXPECT_EQ(Body(o)->position(), (Vec2{-10, 2}));  // seen at once
    Step(10);
    EXPECT_NEAR(o->transform().position().x, -9.0f, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-4f);
}

// Dynamic bodies stop at walls; kinematic ones pass through them; MovePosition lands exactly.
TEST_F(BodyTest, WallsBlockDynamicButNotKinematicBodies) {
    StaticBox("wall", {2, 0}, {1, 4});
    ng::GameObject* dyn = Ball("dyn", {0, 0}, 0.5f, BodyType::Dynamic);
    ng::GameObject* kin = Ball("kin", {0, 5}, 0.5f, BodyType::Kinematic);
    StaticBox("wall2", {2, 5}, {1, 4});
    Body(dyn)->SetVelocity({5, 0});
    Body(kin)->SetVelocity({5, 0});
    Step(50);
    EXPECT_LT(dyn->transform().position().x, 1.05f);
    EXPECT_NEAR(kin->transform().position().x, 5.0f, 1e-3f);

    Body(kin)->SetVelocity({});
    Body(kin)->MovePosition({6, 5.5f});
    Step(1);
    EXPECT_NEAR(kin->transform().position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(kin->transform().position().y, 5.5f, 1e-4f);
    Step(1);
    EXPECT_NEAR(kin->transform().position().x, 6.0f, 1e-4f);  // the velocity before the move is back: zero
}

// Deactivation takes the body and its colliders out of the world; reactivation brings them back
// where the transform stands, with the velocity they had.
TEST_F(BodyTest, DeactivatedBodyLeavesTheWorldAndComesBack) {
    ng::GameObject* o = Ball("survivor", {0, 0}, 0.5f, BodyType::Dynamic);
    Body(o)->SetVelocity({1, 0});
    Step(1);
    ASSERT_TRUE(Body(o)->isInWorld());
    o->SetActive(false);
    EXPECT_FALSE(Body(o)->isInWorld());
    EXPECT_EQ(world->OverlapCircle({0, 0}, 1), nullptr);
    Step(5);
    EXPECT_NEAR(o->transform().position().x, 0.02f, 1e-4f);  // not simulated while away
    o->transform().SetPosition({5, 5, 0});
    o->SetActive(true);
    EXPECT_TRUE(Body(o)->isInWorld());
    EXPECT_EQ(world->OverlapCircle({5, 5}, 0.1f), Shape(o));
    EXPECT_EQ(world->OverlapCircle({0, 0}, 1), nullptr);
    EXPECT_EQ(Body(o)->velocity(), (Vec2{1, 0}));
    Step(1);
    EXPECT_NEAR(o->transform().position().x, 5.02f, 1e-4f);
}

// Components may come in any order: a collider added before its object's (or parent's) body moves
// over to it; when the body goes, the collider falls back to a static body of its own.
TEST_F(BodyTest, ColliderMovesBetweenOwnStaticBodyAndRigidbody) {
    ng::GameObject* root = engine.CreateObject("root");
    ng::GameObject* child = engine.CreateObject("child", root);
    child->transform().SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<ng::BoxCollider2D>(Vec2{0.5f, 0.5f});
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(world->OverlapPoint({1, 0}), box);

    auto* rb = root->AddComponent<ng::Rigidbody2D>(BodyType::Kinematic);
    rb->SetVelocity({0, 5});
    Step(10);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(world->OverlapPoint({1, 1}), box);
    EXPECT_EQ(world->OverlapPoint({1, 0}), nullptr);

    engine.Destroy(rb);
    Step(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(world->OverlapPoint({1, 1}), box);
    Step(5);
    EXPECT_EQ(world->OverlapPoint({1, 1}), box);  // static now: stays put
}

TEST_F(BodyTest, CentreOfMassOfDynamicBodyFollowsItsColliders) {
    ng::GameObject* o = engine.CreateObject("crate");
    o->transform().SetPosition({3, 0, 0});
    auto* rb = o->AddComponent<ng::Rigidbody2D>();
    o->AddComponent<ng::BoxCollider2D>(Vec2{1, 1}, Vec2{0, 2});
    o->AddComponent<ng::BoxCollider2D>(Vec2{1, 1}, Vec2{0, -2});
    o->AddComponent<ng::BoxCollider2D>(Vec2{1, 1}, Vec2{2, 2});
    Vec2 c = rb->worldCenterOfMass();
    EXPECT_NEAR(c.x, 3 + 2.0f / 3, 1e-4f);
    EXPECT_NEAR(c.y, 2.0f / 3, 1e-4f);
    EXPECT_EQ(rb->mass(), 1.0f);
}

// A monster turning round flips its x scale: the collider follows without trigger blinks.
// A body with no shapes, carried along by code every frame (it may sleep meanwhile), still moves at
// once by a velocity or a move when the game asks.
TEST_F(BodyTest, AShapelessBodyCarriedByCodeStillAnswersAVelocityAndAMove) {
    ng::GameObject* o = engine.CreateObject("hand");
    auto* rb = o->AddComponent<ng::Rigidbody2D>(BodyType::Kinematic);
    for (int i = 0; i < 120; ++i) {
        o->transform().SetPosition({0.01f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_NEAR(rb->position().x, 1.19f, 1e-4f);
    rb->SetVelocity({3, 0});
    Step(20);
    EXPECT_NEAR(o->transform().position().x, 1.19f + 3 * 20 * ng::Time::kFixedDeltaTime, 1e-3f);
    rb->SetVelocity({0, 0});
    Step(60);
    rb->MovePosition({0, 2});
    Step();
    EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-3f);
}

// Turning a body's own object by code turns its shape with it; under a parent scaled unevenly the
// turn also changes the shape's footprint (a thin bar stays as wide as the parent makes it).
TEST_F(BodyTest, ATurnedBodyCarriesItsShapeEvenUnderAScaledParent) {
    struct Case {
        Vec2 parentScale;
        std::vector<Vec2> inside, outside;
    } cases[] = {
        {{2, 2}, {{0, 0.8f}, {0.15f, 0}}, {{0.8f, 0}}},
        {{2, 1}, {{0, 0.4f}, {0.15f, 0}}, {{0, 0.8f}, {0.8f, 0}}},
    };
    for (const Case& c : cases) {
        ng::GameObject* parent = engine.CreateObject("parent");
        parent->transform().SetLocalScale({c.parentScale.x, c.parentScale.y, 1});
        ng::GameObject* bar = engine.CreateObject("bar");
        bar->transform().SetParent(&parent->transform(), false);
        bar->AddComponent<ng::Rigidbody2D>(BodyType::Kinematic);
        bar->AddComponent<ng::BoxCollider2D>(Vec2{1, 0.2f});
        Step();
        bar->transform().SetLocalRotation(90);
        Step();
        for (Vec2 p : c.inside)
            EXPECT_EQ(world->OverlapPoint(p), Shape(bar)) << c.parentScale.y << " " << p.x << "," << p.y;
        for (Vec2 p : c.outside)
            EXPECT_EQ(world->OverlapPoint(p), nullptr) << c.parentScale.y << " " << p.x << "," << p.y;
        engine.Destroy(parent);
        Step();
    }
}

TEST_F(BodyTest, MirroredScaleRebuildsShapeWithoutBreakingTriggers) {
    std::vector<std::string> log;
    ng::GameObject* vent = StaticBox("vent", {0, 0}, {4, 4}, true);
    vent->AddComponent<ngtest::TriggerLog>(log);
    ng::GameObject* monster = engine.CreateObject("monster");
    monster->AddComponent<ng::Rigidbody2D>(BodyType::Kinematic);
    auto* box = monster->AddComponent<ng::BoxCollider2D>(Vec2{1, 1}, Vec2{1, 0});
    Step(1);
    monster->transform().SetLocalScale({-1, 1, 1});
    Step(1);
    EXPECT_TRUE(box->OverlapPoint({-1, 0}));
    EXPECT_FALSE(box->OverlapPoint({1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"vent enter monster", "vent stay monster"}));
}

}  // namespace
