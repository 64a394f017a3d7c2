/*
 * Drives an engine frame by frame and checks when objects and components are created, started,
 * updated and destroyed. Recorder components write each callback as "id.event" into a vector
 * reached through g_trace, and the tests compare that list with the expected order, often clearing
 * it first to look at one step alone. Tests about destruction or scenes hold handles instead,
 * because a handle can still be asked after its object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

// Points at the running test's vector without owning it. While it is null, callbacks are dropped,
// so a test must set it before components act and clear it before the vector dies.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

struct Recorder : ng::Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void OnCreate() override { Trace(id + ".create"); }
    void OnEnable() override { Trace(id + ".enable"); }
    void OnStart() override { Trace(id + ".start"); }
    void OnFixedUpdate() override { Trace(id + ".fixed"); }
    void OnUpdate() override { Trace(id + ".update"); }
    void OnLateUpdate() override { Trace(id + ".late"); }
    void OnDisable() override { Trace(id + ".disable"); }
    void OnDestroy() override { Trace(id + ".destroy"); }
};

struct LifecycleTest : ::testing::Test {
    // Declared before the engine and so destroyed after it. TearDown has already cleared g_trace
    // by then, so callbacks made while the engine shuts down are not recorded.
    std::vector<std::string> trace;
    ng::Engine engine;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
};

TEST_F(LifecycleTest, FrameOrderIsStartPhysicsUpdateRoutinesTweensLate) {
    ng::GameObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("r");
    // The closure is a temporary that dies at the end of this statement while the coroutine lives
    // on, so it must not capture anything.
    r->StartRoutine([]() -> ng::Routine {
        for (;;) {
            co_await ng::NextFrame();
            Trace("routine");
        }
    }());
    ng::tween::Value(engine, 0, 1, 10, [](float) { Trace("tween"); });
    // AddComponent itself ran create and enable; start waits for the first Tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable"}));
    trace.clear();
    engine.Tick(0.02f);  // exactly one physics step
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.start", "r.fixed", "r.update", "routine", "tween", "r.late"}));
    trace.clear();
    // 1/60 s is about 0.0167 s, short of the 0.02 s step, and the tick before left nothing over.
    // Start is not repeated either.
    engine.Tick(1.0f / 60);  // not enough for a physics step yet
    EXPECT_EQ(trace, (std::vector<std::string>{"r.update", "routine", "tween", "r.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreateAndDeactivationDisables) {
    ng::GameObject* parent = engine.CreateObject("parent");
    ng::GameObject* child = engine.CreateObject("child", parent);
    // Must come before AddComponent, which would otherwise run create and enable at once.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.create", "c.enable"}));
    trace.clear();
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.enable"}));
    trace.clear();
    engine.Tick(1.0f / 60);
    EXPECT_EQ(trace.front(), "c.start");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesBecomeEmpty) {
    ng::GameObject* parent = engine.CreateObject("parent");
    ng::GameObject* child = engine.CreateObject("child", parent);
    auto* r = child->AddComponent<Recorder>("c");
    ng::Handle<ng::GameObject> hp(parent), hc(child);
    ng::Handle<Recorder> hr(r);
    engine.Destroy(parent);
    EXPECT_TRUE(hp);  // still there until the end of the frame
    trace.clear();
    engine.Tick(1.0f / 60);
    EXPECT_EQ(hp, nullptr);
    EXPECT_EQ(hc, nullptr);
    EXPECT_EQ(hr, nullptr);
    EXPECT_EQ(hr, ng::Handle<Recorder>());
    // Start and update may come first in this frame, so only the last two events are checked, and
    // the indexing needs at least two.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "c.disable");
    EXPECT_EQ(trace.back(), "c.destroy");
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreObjectsInTheSameFlush) {
    struct Chain : ng::Component {
        ng::GameObject* next = nullptr;
        void OnDestroy() override {
            if (next) engine().Destroy(next);
        }
    };
    ng::GameObject* a = engine.CreateObject("a");
    ng::GameObject* b = engine.CreateObject("b");
    a->AddComponent<Chain>()->next = b;
    ng::Handle<ng::GameObject> hb(b);
    engine.Destroy(a);
    // One tick has to remove both: b is queued by a's OnDestroy while the flush is already
    // running, and a flush over a fixed list would leave it for the next frame.
    engine.Tick(1.0f / 60);
    EXPECT_EQ(hb, nullptr);
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeHierarchyIsBuilt) {
    struct FindsSibling : ng::Component {
        bool sawSibling = false;
        void OnCreate() override { sawSibling = gameObject().transform().Find("hand") != nullptr; }
    };
    engine.RegisterTemplate("Prefabs/Thing", [](ng::Engine& e) {
        ng::GameObject* root = e.CreateObject("Thing");
        root->AddComponent<FindsSibling>();
        // Made after the component on purpose. If OnCreate ran inside AddComponent, as it does for
        // an object built directly, the hand would not be there yet.
        e.CreateObject("hand", root);
        return root;
    });
    ng::GameObject* t = engine.Instantiate("Prefabs/Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetComponent<FindsSibling>()->sawSibling);
    EXPECT_EQ(engine.Instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(LifecycleTest, ScenesReplaceTheirObjectsAndKeepPersistentOnes) {
    engine.RegisterScene("A", [](ng::Engine& e) { e.CreateObject("inA"); });
    engine.RegisterScene("B", [](ng::Engine& e) { e.CreateObject("inB"); });
    engine.LoadSceneNow("A");
    ng::GameObject* keeper = engine.CreateObject("keeper");
    engine.DontDestroyOnLoad(keeper);
    ng::Handle<ng::GameObject> inA(engine.Find("inA"));
    // Only requests the change: scene A stays active until the next Tick, unlike LoadSceneNow
    // above, which switches at once.
    engine.LoadScene("B");
    EXPECT_EQ(engine.activeSceneName(), "A");
    engine.Tick(1.0f / 60);
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(inA, nullptr);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.Find("inB"), nullptr);
}

TEST_F(LifecycleTest, GetComponentFindsDerivedTypesAndFindObjectOfTypeSkipsInactive) {
    struct Base : ng::Component {};
    struct Derived : Base {};
    ng::GameObject* o = engine.CreateObject("o");
    auto* d = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d);
    EXPECT_EQ(engine.FindObjectOfType<Base>(), d);
    o->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Base>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Base>(true), d);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsAndScaledTimeButNotUnscaled) {
    ng::GameObject* o = engine.CreateObject("o");
    o->AddComponent<Recorder>("r");
    engine.Tick(1.0f / 60);
    engine.time().timeScale = 0;
    trace.clear();
    double t0 = engine.time().time, u0 = engine.time().unscaledTime;
    // Ten ticks of 0.05 s make 0.5 s of unscaled time, which at normal scale would be 25 physics
    // steps.
    for (int i = 0; i < 10; ++i) engine.Tick(0.05f);
    EXPECT_EQ(engine.time().time, t0);
    EXPECT_NEAR(engine.time().unscaledTime - u0, 0.5, 1e-6);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.fixed"), 0);
}

}  // namespace

namespace {

TEST(LifecycleDeathFreeTest, AComponentDestroyedBeforeItsFirstStepIsNeverStarted) {
    struct Spawner : ng::Component {
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            done = true;
            ng::GameObject* o = engine().CreateObject("short-lived");
            o->AddComponent<Recorder>("s");
            // Updates come after this frame's start phase, so the object is marked for destruction
            // before its component ever had a turn to start.
            engine().Destroy(o);
        }
    };
    std::vector<std::string> trace;
    g_trace = &trace;
    {
        // The inner scope destroys the engine while g_trace is still set, so a second destroy call
        // during shutdown would be counted too.
        ng::Engine engine;
        engine.CreateObject("spawner")->AddComponent<Spawner>();
        for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
    }
    g_trace = nullptr;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "s.start"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "s.destroy"), 1);
}

}  // namespace
