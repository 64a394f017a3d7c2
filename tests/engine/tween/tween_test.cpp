/*
 * Steps an engine in fixed 1/60 s frames, then compares the object's transform, callback counters
 * and the manager's active count with what the tweens should have done by then. GoogleTest builds
 * a new fixture for each test, so no tween carries over. Within a test, time adds up across Run
 * calls. The ease test evaluates the curves directly, without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

struct TweenTest : ::testing::Test {
    ng::Engine engine;
    ng::GameObject* obj = nullptr;
    void SetUp() override { obj = engine.CreateObject("o"); }
    void Run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame, so 0.55 s gives 33.5 and runs 33
        // frames.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
    }
};

TEST_F(TweenTest, MoveReachesTargetAndCallsCompletionOnce) {
    int completed = 0;
    ng::tween::Move(obj->transform(), {4, 0, 0}, 1.0f).SetEase(ng::Ease::InOutQuad).OnComplete([&] {
        ++completed;
    });
    Run(0.5);
    // Halfway through, InOutQuad is also at half its value, so x is near 2. It moves fastest here,
    // about 0.13 units a frame, and the tolerance absorbs two frames.
    EXPECT_NEAR(obj->transform().position().x, 2.0f, 0.3f);
    Run(0.6);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SpeedBasedDelayAndUnscaled) {
    // 10 units at 10 units/s after a 0.5 s delay: done at 1.5 s.
    ng::tween::Move(obj->transform(), {10, 0, 0}, 10.0f)
        .SetSpeedBased()
        .SetDelay(0.5f)
        .SetEase(ng::Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(obj->transform().position().x, 0.0f, 0.01f);
    Run(0.5);
    EXPECT_NEAR(obj->transform().position().x, 5.0f, 0.2f);
    Run(0.55);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 10.0f);

    float v = 0;
    ng::tween::Value(engine, 0, 1, 0.5f, [&](float x) { v = x; }).SetUpdate(true);
    // Scaled time stops here, so v can reach 1 only because SetUpdate(true) took that tween off
    // it.
    engine.time().timeScale = 0;
    Run(0.6);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStartAndKillByTarget) {
    int steps = 0;
    ng::tween::Scale(obj->transform(), 2.0f, 0.25f).SetLoops(2, ng::LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    });
    Run(0.6);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.0f);
    EXPECT_EQ(steps, 2);

    ng::tween::Move(obj->transform(), {5, 5, 0}, 1.0f).SetLoops(-1);
    Run(0.2);
    EXPECT_EQ(engine.tweens().Kill(obj), 1);
    ng::Vec3 at = obj->transform().position();
    Run(0.2);
    EXPECT_EQ(obj->transform().position(), at);
}

TEST_F(TweenTest, TweensDieWithTheirObject) {
    ng::tween::Move(obj->transform(), {5, 0, 0}, 1.0f);
    engine.Destroy(obj);
    Run(0.5);  // must not touch the destroyed transform
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceRunsAppendedTweensInTurnWithCallbacks) {
    std::vector<std::string> order;
    auto& seq = engine.tweens().CreateSequence();
    seq.Append(ng::tween::Move(obj->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { order.push_back("a"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back("cb"); })
        .Append(ng::tween::Move(obj->transform(), {1, 1, 0}, 0.5f))
        .OnComplete([&] { order.push_back("done"); });
    // The first move ends at 0.5 s and the interval at 0.75 s, so 0.6 s falls in the pause. The
    // second move ends at 1.25 s, within the 1.4 s total.
    Run(0.6);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 0.0f);
    Run(0.8);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "cb", "done"}));
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The loop relies on contiguous enum values with InOutBounce last; an ease added after it
    // would not be checked.
    for (int e = 0; e <= static_cast<int>(ng::Ease::InOutBounce); ++e) {
        auto ease = static_cast<ng::Ease>(e);
        EXPECT_NEAR(ng::EaseEvaluate(ease, 0), 0, 1e-5) << ng::EaseName(ease);
        EXPECT_NEAR(ng::EaseEvaluate(ease, 1), 1, 1e-5) << ng::EaseName(ease);
    }
    EXPECT_NEAR(ng::EaseEvaluate(ng::Ease::InOutQuad, 0.5f), 0.5f, 1e-5);
}

}  // namespace
