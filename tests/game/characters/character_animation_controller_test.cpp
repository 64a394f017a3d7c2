/*
 * Drives a character's animation control over a real skeleton, moving the engine on frame by frame
 * and reading the outcome from the skeleton's tracks. SetUp puts both components on one object and
 * runs a frame, after which the control has found its skeleton. Many cases turn on the remembered
 * name in currentAnimationState: a request for that same name is ignored until it is forgotten,
 * even if its track is empty. The last test uses a bare engine with no skeleton, to show which
 * requests are dropped and which are held until they can apply.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_renderer.h"
#include "game/characters/character_animation_controller.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

using ng::anim::SkeletonRenderer;

namespace {

struct ControllerTest : ngtest::EngineFixture {
    SkeletonRenderer* skeleton = nullptr;
    CharacterAnimationController* control = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        ng::GameObject* o = engine.CreateObject("survivor");
        skeleton = o->AddComponent<SkeletonRenderer>();
        skeleton->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton("survivor"));
        ASSERT_TRUE(skeleton->valid());
        control = o->AddComponent<CharacterAnimationController>();
        Frame();
    }
    // Null when nothing plays on the main track.
    ng::anim::TrackEntry* Track0() { return skeleton->state().GetCurrent(0); }
};

TEST_F(ControllerTest, FindsItsSkeletonAndRenderer) {
    EXPECT_EQ(control->characterSkeleton.Get(), skeleton);
    EXPECT_EQ(control->meshSkeleton.Get(), skeleton);
}

TEST_F(ControllerTest, SetAnimationDoesNotRestartTheSameNameButWithLoopCountDoes) {
    control->SetAnimation("run_grabhand", true, 1.7f);
    ng::anim::TrackEntry* first = Track0();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->timeScale, 1.7f);
    Run(0.25);
    control->SetAnimation("run_grabhand", true, 1.7f);
    EXPECT_EQ(Track0(), first);
    // A quarter of a second at speed 1.7 puts the track at about 0.43. A restart would have set it
    // back to 0.
    EXPECT_GT(Track0()->trackTime(), 0.3f);
    control->SetAnimationWithLoopCount("run_grabhand", true, 1.7f);
    EXPECT_NE(Track0(), first);
    EXPECT_FLOAT_EQ(Track0()->trackTime(), 0);
}

TEST_F(ControllerTest, AMissingNamePlaysNothingButIsRememberedSoAskingAgainStaysSilent) {
    control->SetAnimation("idle_item", true);
    ng::anim::TrackEntry* idle = Track0();
    bool called = false;
    control->SetAnimation("no_such_animation", false, 1, [&] { called = true; });
    // The missing animation does not disturb what is playing, although its name replaces the
    // remembered one.
    EXPECT_EQ(Track0(), idle);
    EXPECT_EQ(control->currentAnimationState, "no_such_animation");
    Run(1);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(control->GetTimeDurationAnimation("no_such_animation"), 0);
    EXPECT_FALSE(control->HasAnimation("no_such_animation"));
    EXPECT_GT(control->GetTimeDurationAnimation("idle_item"), 0);
    // Forgetting the name lets the same request play again.
    control->ResetAnimationState();
    control->SetAnimation("idle_item", true);
    EXPECT_NE(Track0(), idle);
}

TEST_F(ControllerTest, CompletionCallComesEveryLoop) {
    int loops = 0;
    control->SetAnimation("walk", true, 2, [&] { ++loops; });  // 0.8 s at double speed
    // Each loop takes 0.4 s, so the calls come at 0.4, 0.8 and 1.2. Stopping at 1.25 stays clear
    // of the next one at 1.6.
    Run(1.25);
    EXPECT_EQ(loops, 3);
}

TEST_F(ControllerTest, FadeSnapsToTheTargetOnceWithinFiveHundredthsAndCallsOnce) {
    // Sets the starting point at once; the fade then moves on from whatever alpha is current.
    control->SetOpacity(1);
    int done = 0;
    control->SetFadeOpacity(0, 5, [&] { ++done; });
    // alpha after n frames of 1/60 s: (1 - 5/60)^n; 34 frames leave 0.0517, 35 leave 0.0474.
    for (int i = 0; i < 34; ++i) Frame();
    EXPECT_NEAR(control->alpha(), std::pow(1 - 5.0f / 60, 34), 1e-3f);
    EXPECT_EQ(done, 0);
    // Each frame takes off a share of what is left, so alpha alone would never quite reach 0. The
    // 35th frame brings it under 0.05, where it is set to the target and the call is made.
    Frame();
    EXPECT_EQ(control->alpha(), 0);
    EXPECT_EQ(done, 1);
    Run(0.5);
    EXPECT_EQ(done, 1);
    // A new fade replaces a running one, whose call is never made.
    int first = 0, second = 0;
    control->SetFadeOpacity(1, 2, [&] { ++first; });
    Frame();
    // At speed 20 each frame leaves two thirds of the distance, so from about 0.97 it takes 8
    // frames to come within 0.05. One second is ample.
    control->SetFadeOpacity(1, 20, [&] { ++second; });
    Run(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(control->alpha(), 1);
}

TEST_F(ControllerTest, ClearingForgetsTheNameOnlyWhenEverythingIsCleared) {
    control->SetAnimation("idle_item", true);
    control->AddAnimation("hit", false, 1);
    control->AddAnimation("hide", false, 2);
    // Clears the added tracks, 1 and 2 here, and leaves the main one playing.
    control->ClearTrackAdd();
    EXPECT_TRUE(Track0());
    EXPECT_FALSE(skeleton->state().GetCurrent(1));
    EXPECT_FALSE(skeleton->state().GetCurrent(2));
    // Empties the track but keeps the name, so the repeated request below is ignored and nothing
    // plays until ClearTrack() without a number forgets it.
    control->ClearTrack(0);
    EXPECT_FALSE(Track0());
    EXPECT_EQ(control->currentAnimationState, "idle_item");
    control->SetAnimation("idle_item", true);
    EXPECT_FALSE(Track0());  // still the remembered name
    control->ClearTrack();
    EXPECT_TRUE(control->currentAnimationState.empty());
    control->SetAnimation("idle_item", true);
    EXPECT_TRUE(Track0());
}

TEST_F(ControllerTest, EventSubscriptionIsReplacedNotDoubled) {
    int heard = 0, old = 0;
    control->SetAnimationStateEvent([&](ng::anim::TrackEntry&, const ng::anim::Event&) { ++old; });
    // Counts only footsteps, so other events in the animation cannot change the result.
    control->SetAnimationStateEvent(
        [&](ng::anim::TrackEntry&, const ng::anim::Event& e) { heard += e.name() == "footstep"; });
    control->SetAnimation("walk", true);
    Run(0.85);  // steps at 0 and 0.4, then 0.8
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(old, 0);
    // The first listener was taken off, not just left unused, so repeated calls do not pile up.
    EXPECT_EQ(skeleton->state().eventListenerCount(), 1u);
}

TEST_F(ControllerTest, ScaleTimeScalesAndVisibility) {
    control->SetScaleSkeletonX(-1);
    // Only x is flipped; y keeps its value.
    EXPECT_EQ(control->GetScaleSkeleton(), (ng::Vec2{-1, 1}));
    control->SetScaleSkeleton({0.5f, 0.5f});
    EXPECT_EQ(control->GetScaleSkeleton(), (ng::Vec2{0.5f, 0.5f}));
    control->SetAnimation("idle_item", true);
    control->SetTimeScaleCurrentAnim(3);
    EXPECT_FLOAT_EQ(Track0()->timeScale, 3);
    control->SetScaleCurrentAnim(4, 2);  // no entry there: nothing
    // The main scale stops time for the whole skeleton, even though the entry itself still runs at
    // 3.
    control->SetTimeScaleMain(0);
    float t = Track0()->trackTime();
    Run(0.5);
    EXPECT_FLOAT_EQ(Track0()->trackTime(), t);
    control->ActiveSkeleton(false);
    EXPECT_FALSE(skeleton->showSkeleton);
    EXPECT_TRUE(control->IsSameSkeletonDataAsset(ng::anim::AnimAssets::Shared().Skeleton("survivor")));
    EXPECT_FALSE(control->IsSameSkeletonDataAsset(ng::anim::AnimAssets::Shared().Skeleton("grabbo")));
}

TEST(ControllerWaitTest, RequestsWaitForTheSkeletonAndTheLatestOfAKindWins) {
    ng::Engine engine;
    ng::GameObject* o = engine.CreateObject("late");
    auto* control = o->AddComponent<CharacterAnimationController>();
    {
        ngtest::LogCapture log;
        control->SetAnimation("idle", true);  // no skeleton yet: ignored, told once
        control->SetOpacity(0.5f);
        // Two calls came without a skeleton, yet only one line is logged.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // Unlike the calls above, these are held. A second request of the same kind replaces the
    // first, so 5 is what gets applied.
    control->SetOrderLayer(3);
    control->SetOrderLayer(5);
    control->SetSkin({"Char/B4"});
    bool ready = false;
    control->WaitSkeleton([&] { ready = true; });
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(ready);

    auto* skeleton = o->AddComponent<SkeletonRenderer>();
    // Hands over the skeleton explicitly, since it was added after the control had already been
    // running.
    control->ChangeCharacterSkeleton(skeleton);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(skeleton->sortingOrder, 5);  // the renderer exists: sorting applies
    EXPECT_FALSE(ready);                   // but there is no data yet
    skeleton->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton("survivor"));
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(ready);
    // The skin had to wait for the data, as skins are looked up in it. The head's art on the next
    // line shows that its attachments were swapped too.
    EXPECT_EQ(skeleton->skeleton()->skin()->name(), "Char/B4");
    EXPECT_EQ(skeleton->skeleton()->FindSlot("head")->attachment()->art, "char/skins/B4/head");
}

}  // namespace
