/*
 * Checks four ways to reach a single instance: found in the scene or made with an error, made
 * under a bracketed name, self-registered and never made, and a plain object built on first use.
 * The first three are components, so their tests use the engine fixture and run a frame after
 * destroying objects before asking again.
 */
#include <gtest/gtest.h>

#include "game/foundation/mono_singletons.h"
#include "game/foundation/singleton.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace {

struct Referee : SceneSingleton<Referee> {
    // Lets an extra Referee notice the existing one and remove itself.
    void OnCreate() override { CheckInstance(); }
};
struct Canvas : SingletonMono<Canvas> {};
struct Record : ManualSingletonMono<Record> {};

struct SingletonsTest : ngtest::EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // Instances are static and would otherwise point into the engine of an earlier test.
        Referee::ResetInstanceForTests();
        Canvas::ResetInstanceForTests();
    }
};

TEST_F(SingletonsTest, SceneSingletonFindsTheLiveOneOrMakesOneWithAnError) {
    ngtest::LogCapture logs;
    // Asking whether one exists must not create it.
    EXPECT_FALSE(Referee::Exists());
    Referee* made = Referee::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(logs.Contains("Referee is nothing"));
    EXPECT_EQ(made->gameObject().name(), "Referee");
    EXPECT_TRUE(Referee::Exists());

    // A second one removes itself (the component, not its object).
    ng::GameObject* other = engine.CreateObject("other");
    other->AddComponent<Referee>();
    Frame();
    EXPECT_EQ(other->GetComponent<Referee>(), nullptr);
    EXPECT_TRUE(other->IsAlive());
    EXPECT_EQ(Referee::Instance(), made);

    // After the instance dies, the next access finds the live one in the scene.
    ng::GameObject* third = engine.CreateObject("third");
    engine.Destroy(&made->gameObject());
    Frame();
    EXPECT_FALSE(Referee::Exists());
    engine.BeginBuild();
    Referee* r3 = third->AddComponent<Referee>();
    engine.EndBuild();
    EXPECT_EQ(Referee::Instance(), r3);
}

TEST_F(SingletonsTest, SingletonMonoMakesABracketedObject) {
    Canvas* c = Canvas::I();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name(), "[@Canvas]");
    EXPECT_EQ(Canvas::instance(), c);
}

TEST_F(SingletonsTest, ManualSingletonRegistersItselfAndNeverCreates) {
    EXPECT_EQ(Record::I(), nullptr);
    EXPECT_FALSE(Record::IsInstanceValid());
    Record* a = engine.CreateObject("a")->AddComponent<Record>();
    Record* b = engine.CreateObject("b")->AddComponent<Record>();
    EXPECT_EQ(Record::I(), a);
    // Only the registered component may clear the slot when it goes, so a must survive the end of
    // b.
    engine.Destroy(&b->gameObject());
    Frame();
    EXPECT_EQ(Record::I(), a);  // b was not the registered one
    engine.Destroy(&a->gameObject());
    Frame();
    EXPECT_EQ(Record::I(), nullptr);
}

TEST(PlainSingletonTest, CreatedOnFirstAccessAndKept) {
    // Being local to this test, the type has an instance that no other test can have touched.
    struct Store : Singleton<Store> {
        int value = 0;
    };
    Store::I().value = 5;
    EXPECT_EQ(Store::instance().value, 5);
}

}  // namespace
