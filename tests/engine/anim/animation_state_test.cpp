#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"

using ng::anim::AnimationState;
using ng::anim::Event;
using ng::anim::Skeleton;
using ng::anim::TrackEntry;

namespace {

struct StateTest : ::testing::Test {
    ng::anim::SkeletonDataPtr data = animtest::ArmData();
    AnimationState state{data};
    Skeleton skeleton{data};
    std::vector<std::string> log;

    void Watch(TrackEntry* e) {
        ASSERT_TRUE(e);
        std::string n = e->name();
        e->onStart = [this, n](TrackEntry&) { log.push_back("start " + n); };
        e->onComplete = [this, n](TrackEntry&) { log.push_back("complete " + n); };
        e->onEnd = [this, n](TrackEntry&) { log.push_back("end " + n); };
    }
    // Steps of 0.1 s.
    void Step(int n) {
        for (int i = 0; i < n; ++i) state.Update(0.1f);
    }
    float ArmRotation() {
        state.Apply(skeleton);
        return skeleton.FindBone("arm")->rotation;
    }
};

TEST_F(StateTest, LoopingEntryCompletesEveryLoopAndOneShotOnceThenHolds) {
    TrackEntry* walk = state.SetAnimation(0, "walk", true);
    Watch(walk);
    Step(25);
    EXPECT_EQ(walk->completedLoops(), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete walk"), 2);

    log.clear();
    TrackEntry* wave = state.SetAnimation(0, "wave", false);
    Watch(wave);
    Step(20);
    EXPECT_EQ(log, (std::vector<std::string>{"end walk", "start wave", "complete wave"}));
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("forearm")->rotation, 90);  // held on its last pose
}

TEST_F(StateTest, EventsArriveInOrderAcrossTheLoopWrapIncludingTimeZero) {
    std::vector<std::pair<std::string, int>> events;
    state.AddEventListener([&](TrackEntry& e, const Event& ev) {
        events.push_back({e.name() + ":" + ev.name(), ev.intValue});
    });
    std::vector<std::string> order;
    TrackEntry* walk = state.SetAnimation(0, "walk", true);
    walk->onComplete = [&](TrackEntry&) { order.push_back("complete"); };
    walk->onEvent = [&](TrackEntry&, const Event& ev) {
        order.push_back(ev.name() + std::to_string(ev.intValue));
    };
    state.Update(0.05f);  // the key at 0
    state.Update(0.5f);   // the key at 0.5 (its own int overrides the event's default)
    state.Update(0.5f);   // across the loop end: complete, then the key at 0 again
    EXPECT_EQ(order, (std::vector<std::string>{"step3", "step4", "complete", "step3"}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (std::pair<std::string, int>{"walk:step", 3}));
    // One long update still reports every loop.
    order.clear();
    state.Update(2.0f);
    EXPECT_EQ(std::count(order.begin(), order.end(), "complete"), 2);
}

TEST_F(StateTest, QueuedEntriesStartAfterThePreviousPlaysThroughPlusDelay) {
    TrackEntry* wave = state.SetAnimation(0, "wave", false);  // 0.5 s
    Watch(wave);
    Watch(state.AddAnimation(0, "walk", true, 0.3f));
    Step(7);
    EXPECT_EQ(state.GetCurrent(0)->name(), "wave");
    Step(2);  // 0.9 s > 0.5 + 0.3
    EXPECT_EQ(state.GetCurrent(0)->name(), "walk");
    EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.1f, 1e-4f);  // the overshoot carries over
    EXPECT_EQ(log, (std::vector<std::string>{"start wave", "complete wave", "end wave", "start walk"}));

    // On an empty track the delay counts from now, and nothing is posed until it starts.
    state.ClearTracks();
    TrackEntry* delayed = state.AddAnimation(2, "wave", false, 0.25f);
    ASSERT_TRUE(delayed);
    EXPECT_FALSE(delayed->started());
    Step(2);
    EXPECT_FALSE(delayed->started());
    EXPECT_FLOAT_EQ(ArmRotation(), 0);
    Step(1);
    EXPECT_TRUE(delayed->started());
}

TEST_F(StateTest, ClearingATrackShowsTheSetupPoseAndEndsItsEntries) {
    Watch(state.SetAnimation(0, "walk", true));
    state.AddAnimation(0, "wave", false, 0);  // queued, never starts
    EXPECT_FLOAT_EQ(ArmRotation(), 20);
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(ArmRotation(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"start walk", "end walk"}));
    // A higher track overrides only what it keys; clearing it gives the lower track back.
    state.SetAnimation(0, "walk", true);
    state.SetAnimation(1, "wave", false);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 20);
    EXPECT_FLOAT_EQ(skeleton.FindBone("forearm")->rotation, 90);
    state.ClearTrack(1);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("forearm")->rotation, 0);
}

TEST_F(StateTest, MissingNamesChangeNothingAndCallbacksMayReplaceTheirOwnEntry) {
    TrackEntry* walk = state.SetAnimation(0, "walk", true);
    EXPECT_EQ(state.SetAnimation(0, "no_such_animation", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "no_such_animation", true, 0), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "walk", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), walk);

    TrackEntry* wave = state.SetAnimation(0, "wave", false);
    int completions = 0;
    wave->onComplete = [&](TrackEntry&) {
        ++completions;
        state.SetAnimation(0, "walk", true);  // replaces the entry being reported
    };
    Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.GetCurrent(0)->name(), "walk");
}

TEST_F(StateTest, TimeScalesMultiplyAndAMixBlendsFromTheOldPose) {
    TrackEntry* walk = state.SetAnimation(0, "walk", true);
    walk->timeScale = 2;
    state.timeScale = 0.5f;
    state.Update(0.25f);  // 0.25 animation seconds: halfway from 20 to -20
    EXPECT_NEAR(ArmRotation(), 0, 1e-3f);

    // idle -> walk has a 0.2 s mix; idle does not key the arm, so the arm turns from setup (0) to walk's
    // pose.
    state.timeScale = 1;
    Watch(state.SetAnimation(0, "idle", true));
    state.Update(0.1f);
    TrackEntry* mixed = state.SetAnimation(0, "walk", true);
    EXPECT_FLOAT_EQ(mixed->mixDuration, 0.2f);
    state.Update(0.0001f);
    EXPECT_NEAR(ArmRotation(), 0, 0.1f);
    state.Update(0.0999f);  // halfway through the mix; walk alone would be at 12
    EXPECT_NEAR(ArmRotation(), 6, 0.1f);
    state.Update(0.15f);  // mix over: walk alone, at 0.25 s
    EXPECT_NEAR(ArmRotation(), 0, 1e-3f);
    EXPECT_EQ(log.back(), "end idle");
}

}  // namespace
