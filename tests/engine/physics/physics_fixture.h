/*
 * Runs small physics scenes on a real engine: a test places objects with the builders, advances
 * time with Step, then reads transforms, asks the world or looks at logged trigger callbacks.
 * GoogleTest constructs a new fixture for each test, so no scene leaks into the next.
 */
#pragma once
// A fresh engine with a physics world, and builders for the small scenes the physics tests use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace ngtest {

// Writes "<object> enter|stay|exit <other object>" for every trigger callback it gets.
struct TriggerLog : ng::Component {
    explicit TriggerLog(std::vector<std::string>& out) : lines(out) {}
    void OnTriggerEnter(ng::Collider& o) override { Add("enter", o); }
    void OnTriggerStay(ng::Collider& o) override { Add("stay", o); }
    void OnTriggerExit(ng::Collider& o) override { Add("exit", o); }
    void Add(const char* what, ng::Collider& o) {
        lines.push_back(gameObject().name() + " " + what + " " + o.gameObject().name());
    }
    // A reference to the test's own vector, so several logs can share one ordered list; the vector
    // must outlive the component.
    std::vector<std::string>& lines;
};

class PhysicsTest : public ::testing::Test {
  public:
    ng::Engine engine;
    // Must stay declared after engine: members are initialised in declaration order, and this one
    // calls into engine.
    ng::PhysicsWorld* world = engine.AddSystem<ng::PhysicsWorld>();

    // One frame holding exactly one physics step.
    void Step(int steps = 1) {
        // Ticking by exactly the fixed step makes simulated time steps * kFixedDeltaTime, from
        // which tests work out expected positions.
        for (int i = 0; i < steps; ++i) engine.Tick(ng::Time::kFixedDeltaTime);
    }

    ng::GameObject* StaticBox(const std::string& name, ng::Vec2 pos, ng::Vec2 size, bool trigger = false,
                              int layer = 0) {
        ng::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({pos.x, pos.y, 0});
        o->SetLayer(layer);
        // No Rigidbody2D is added, which is what makes the box static.
        o->AddComponent<ng::BoxCollider2D>(size)->SetTrigger(trigger);
        return o;
    }

    ng::GameObject* Ball(const std::string& name, ng::Vec2 pos, float radius, ng::BodyType type,
                         bool trigger = false, int layer = 0) {
        ng::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({pos.x, pos.y, 0});
        o->SetLayer(layer);
        auto* rb = o->AddComponent<ng::Rigidbody2D>(type);
        // With rotation frozen, contacts cannot spin the ball.
        rb->SetFreezeRotation(true);
        o->AddComponent<ng::CircleCollider2D>(radius)->SetTrigger(trigger);
        return o;
    }

    static ng::Rigidbody2D* Body(ng::GameObject* o) { return o->GetComponent<ng::Rigidbody2D>(); }
    static ng::Collider* Shape(ng::GameObject* o) { return o->GetComponent<ng::Collider>(); }

    static std::vector<std::string> Names(const std::vector<ng::Collider*>& cs) {
        // Keeps the order and any repeats of the input, so tests can check both.
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
};

}  // namespace ngtest
