/*
 * Runs coroutines on a component and checks when the scheduler resumes, stops or drops them.
 * StartRoutine runs a routine up to its first real wait, and from there engine ticks carry it on,
 * so the tests start a routine, call Run for a stretch of time and then look at counters or flags
 * the routine has changed. Routines here take references to locals of the test, which must stay
 * alive as long as the routine can resume.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "support/log_capture.h"

namespace {

struct Owner : ng::Component {
    std::vector<double> ticks;
    int steps = 0;
    ng::Routine Ticker(float interval, int count) {
        for (int i = 0; i < count; ++i) {
            co_await ng::WaitSeconds{interval};
            ticks.push_back(engine().time().time);
        }
    }
    ng::Routine Child(int& depth) {
        ++depth;
        co_return;
    }
    ng::Routine DeepChain(int n, int& depth) {
        for (int i = 0; i < n; ++i) co_await Child(depth);
        ++steps;
    }
    ng::Routine Forever() {
        for (;;) {
            co_await ng::NextFrame();
            ++steps;
        }
    }
    ng::Routine StopsItself() {
        ++steps;
        // The routine being stopped is the one executing, so its frame has to stay valid until it
        // suspends at the next line.
        StopRoutine("self");
        co_await ng::NextFrame();
        ++steps;  // never reached
    }
    ng::Routine Throws() {
        co_await ng::NextFrame();
        // Thrown after a wait, so the exception comes out while the scheduler resumes the routine
        // and not inside StartRoutine.
        throw std::runtime_error("boom");
    }
};

struct RoutineTest : ::testing::Test {
    ng::Engine engine;
    Owner* owner = nullptr;
    void SetUp() override { owner = engine.CreateObject("o")->AddComponent<Owner>(); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; a product just under a whole number would
        // otherwise lose one.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
    }
};

TEST_F(RoutineTest, RepeatedWaitsDoNotDrift) {
    owner->StartRoutine(owner->Ticker(0.25f, 40));
    Run(10.5);
    ASSERT_EQ(owner->ticks.size(), 40u);
    // Each tick lands on the first frame at or after k * 0.25 s, never later, however many ticks.
    for (size_t k = 0; k < owner->ticks.size(); ++k) {
        double due = 0.25 * static_cast<double>(k + 1);
        EXPECT_GE(owner->ticks[k], due - 1e-6);
        // If each wait counted from the frame that woke it, the small delays would add up over 40
        // waits and later ticks would leave this window.
        EXPECT_LT(owner->ticks[k], due + 1.0 / 60 + 1e-6);
    }
}

TEST_F(RoutineTest, ScaledWaitsPauseAtTimeScaleZeroRealWaitsDoNot) {
    bool scaledDone = false, realDone = false;
    struct Waits : ng::Component {
        ng::Routine Scaled(bool& f) {
            co_await ng::WaitSeconds{0.5f};
            f = true;
        }
        ng::Routine Real(bool& f) {
            co_await ng::WaitRealSeconds{0.5f};
            f = true;
        }
    };
    auto* w = engine.CreateObject("w")->AddComponent<Waits>();
    w->StartRoutine(w->Scaled(scaledDone));
    w->StartRoutine(w->Real(realDone));
    engine.time().timeScale = 0;
    Run(1.0);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    engine.time().timeScale = 1;
    // No scaled time passed during the pause, so the whole 0.5 s is still to wait.
    Run(0.6);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, DeepChainsOfInstantChildrenDoNotOverflow) {
    int depth = 0;
    // The children never suspend, so the chain finishes inside this call without a tick. Resuming
    // each child in a nested call would grow the stack 200000 levels deep.
    owner->StartRoutine(owner->DeepChain(200000, depth));
    EXPECT_EQ(depth, 200000);
    EXPECT_EQ(owner->steps, 1);
}

TEST_F(RoutineTest, StopByNameFromInsideAndFromOutside) {
    owner->StartRoutine(owner->StopsItself(), "self");
    Run(0.1);
    EXPECT_EQ(owner->steps, 1);
    owner->steps = 0;
    owner->StartRoutine(owner->Forever(), "loop");
    Run(0.05);
    int seen = owner->steps;
    EXPECT_GT(seen, 0);
    owner->StopRoutine("loop");
    Run(0.1);
    EXPECT_EQ(owner->steps, seen);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerDeactivatedOrDestroyed) {
    owner->StartRoutine(owner->Forever());
    Run(0.05);
    owner->gameObject().SetActive(false);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
    owner->gameObject().SetActive(true);
    EXPECT_EQ(owner->StartRoutine(ng::Routine{}), 0u);
    owner->StartRoutine(owner->Forever());
    engine.Destroy(&owner->gameObject());
    // Destroy is deferred to the end of a frame, so ticks are needed here, while the deactivation
    // above emptied the scheduler at once.
    Run(0.05);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndAFailingRoutineIsLoggedAndEnded) {
    ngtest::LogCapture logs;
    owner->StartRoutine(owner->Throws(), "bad");
    bool flag = false, done = false;
    struct U : ng::Component {
        ng::Routine Wait(bool& flag, bool& done) {
            co_await ng::WaitUntil{[&flag] { return flag; }};
            done = true;
        }
    };
    auto* u = engine.CreateObject("u")->AddComponent<U>();
    u->StartRoutine(u->Wait(flag, done));
    Run(0.1);
    EXPECT_FALSE(done);
    flag = true;
    Run(1.0 / 60);
    EXPECT_TRUE(done);
    EXPECT_TRUE(logs.Contains("Routine 'bad' failed: boom"));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

}  // namespace
