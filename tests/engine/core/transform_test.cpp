/*
 * Checks how world and local values, parents and active state depend on each other in a small
 * hierarchy, and then that a seeded random generator repeats itself and keeps to its ranges.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace {

void ExpectNear(ng::Vec3 a, ng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldValuesFollowTheParentChain) {
    ng::Engine e;
    ng::GameObject* p = e.CreateObject("p");
    ng::GameObject* c = e.CreateObject("c", p);
    p->transform().SetPosition({10, 0, 1});
    p->transform().SetRotation(90);
    p->transform().SetLocalScale({2, 2, 1});
    c->transform().SetLocalPosition({1, 0, 0});
    // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10,
    // 0), giving (10, 2); z is 0 + 1.
    ExpectNear(c->transform().position(), {10, 2, 1});
    c->transform().SetPosition({0, 0, 0});
    ExpectNear(c->transform().position(), {0, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint(p->transform().TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(TransformTest, ReparentKeepsWorldOrLocalAsAsked) {
    ng::Engine e;
    ng::GameObject* a = e.CreateObject("a");
    ng::GameObject* b = e.CreateObject("b");
    ng::GameObject* c = e.CreateObject("c");
    a->transform().SetPosition({5, 5, 0});
    c->transform().SetPosition({1, 1, 0});
    // With true the world position stays, so the local one becomes (1, 1) - (5, 5) = (-4, -4).
    c->transform().SetParent(&a->transform(), true);
    ExpectNear(c->transform().position(), {1, 1, 0});
    ExpectNear(c->transform().localPosition(), {-4, -4, 0});
    c->transform().SetParent(&b->transform(), false);
    ExpectNear(c->transform().localPosition(), {-4, -4, 0});
    // Cycles are refused.
    b->transform().SetParent(&c->transform());
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(a->transform().Find("c"), nullptr);
    EXPECT_EQ(b->transform().Find("c"), &c->transform());
}

TEST(TransformTest, ParentingFollowsActiveState) {
    ng::Engine e;
    ng::GameObject* a = e.CreateObject("a");
    ng::GameObject* c = e.CreateObject("c");
    a->SetActive(false);
    c->transform().SetParent(&a->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    ng::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 7);
        EXPECT_EQ(x, b.Range(0, 7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
        float f = a.Range(-1.5f, 1.5f);
        // The result is dropped, but the call keeps b in step with a for the next comparison.
        b.Range(-1.5f, 1.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 1.5f);
        float v = a.Value();
        b.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    // An empty integer range gives its lower bound, though the upper bound is otherwise excluded.
    EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
