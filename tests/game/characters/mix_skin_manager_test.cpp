/*
 * Dresses and animates the survivor and a monster through MixSkinManager and SkeletonController,
 * then reads the outcome back from the skeleton and its animation state. The two helpers overlap,
 * and both work on a world renderer and a UI graphic, so the tests switch between helpers and
 * targets. A skin or data change is checked straight after the call, while playback needs Run to
 * move time on. The expected moments rest on the lengths of the survivor's animations.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_renderer.h"
#include "game/characters/mix_skin_manager.h"
#include "game/characters/skeleton_controller.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

using ng::anim::AnimAssets;
using ng::anim::SkeletonGraphic;
using ng::anim::SkeletonRenderer;

namespace {

// The two components wear the same data but have their own skeleton and state, so a change to one
// must not show in the other. The engine owns them; the pointers are plain references.
struct MixTest : ngtest::EngineFixture {
    SkeletonRenderer* world = nullptr;
    SkeletonGraphic* ui = nullptr;
    void SetUp() override {
        // The base has to be set up first, because the objects below are created in its engine.
        EngineFixture::SetUp();
        world = engine.CreateObject("world")->AddComponent<SkeletonRenderer>();
        ui = engine.CreateObject("ui")->AddComponent<SkeletonGraphic>();
        world->SetSkeletonData(AnimAssets::Shared().Skeleton("survivor"));
        ui->SetSkeletonData(AnimAssets::Shared().Skeleton("survivor"));
    }
    // A template because the renderer and the graphic are different types that share no more here
    // than skeleton(). The slot must exist; one without an attachment yields "(none)", which reads
    // well in a failed comparison.
    template <class T>
    static std::string Art(T* s, const char* slot) {
        const auto* a = s->skeleton()->FindSlot(slot)->attachment();
        return a ? a->art : "(none)";
    }
};

TEST_F(MixTest, MixesAreNamedAsTheirCallersSayAndLaterSkinsWin) {
    // MixSkinManager names the mix after the first skin in the list, while
    // SkeletonController::MixSkin further down uses "mix".
    MixSkinManager::SetSkinMixSkeleton(world, {"Char/B7", "Item/item2_3"});
    EXPECT_EQ(world->skeleton()->skin()->name(), "Char/B7");
    EXPECT_EQ(Art(world, "face"), "char/skins/B7/face");
    EXPECT_EQ(Art(world, "carry"), "collectables/set1_piece3");
    // Both skins fill body and face, and the later A2 wins. The carry slot must end up empty: the
    // piece from the previous mix may not linger, since a mix replaces the old skin and does not
    // add to it.
    SkeletonController::MixSkin(world, {"Char/B7", "Char/A2"});
    EXPECT_EQ(world->skeleton()->skin()->name(), "mix");
    EXPECT_EQ(Art(world, "body"), "char/skins/A2/body");
    EXPECT_EQ(Art(world, "face"), "char/skins/A2/face");
    EXPECT_EQ(Art(world, "carry"), "(none)");

    // The UI twin does the same, and a name the data lacks is told and left out.
    ngtest::LogCapture log;
    // The name is taken from the first entry even though the data lacks that skin, and B3 alone
    // supplies the art.
    MixSkinManager::SetSkinMixSkeleton(ui, {"Char/B99", "Char/B3"});
    EXPECT_TRUE(log.ContainsSubstring("has no skin \"Char/B99\""));
    EXPECT_EQ(ui->skeleton()->skin()->name(), "Char/B99");
    EXPECT_EQ(Art(ui, "head"), "char/skins/B3/head");
}

TEST_F(MixTest, SkinChangesShowInTheSameFrameAndResetSlots) {
    MixSkinManager::SetAnimation(world, "idle", true);
    Run(1.3);  // blinking: the eyes slot shows the closed eyes
    world->EnsurePosed();
    // Asserted because the last check depends on it: with open eyes here, finding the same eyes
    // later would prove nothing.
    ASSERT_EQ(world->skeleton()->FindSlot("eyes")->attachmentName(), "eyes_closed");
    // No frame runs after this call, so it must pose the skeleton itself. Resetting the slots
    // without applying "idle" again would lose the closed eyes.
    MixSkinManager::SetSkinMixSkeleton(world, {"Char/B1"});
    // Posed again at once: new head, and the animation keeps its own eyes.
    EXPECT_EQ(Art(world, "head"), "char/skins/B1/head");
    EXPECT_EQ(world->skeleton()->FindSlot("eyes")->attachmentName(), "eyes_closed");
}

TEST_F(MixTest, DataSwapsClearDressAndCompare) {
    // Something has to be playing, or the empty track 0 checked after the swap would say nothing
    // about clearing.
    MixSkinManager::SetAnimation(world, "run", true);
    auto grabbo = AnimAssets::Shared().Skeleton("grabbo");
    MixSkinManager::SetSkeletonDataAsset(world, grabbo, {"default"});
    EXPECT_TRUE(MixSkinManager::IsSameSkeletonDataAsset(world, grabbo));
    // The UI graphic still wears the survivor, so the comparison goes by the component's current
    // data.
    EXPECT_FALSE(MixSkinManager::IsSameSkeletonDataAsset(ui, grabbo));
    EXPECT_FALSE(world->state().GetCurrent(0));
    EXPECT_EQ(Art(world, "body"), "monsters/grabbo/body");
    SkeletonController::SetSkeletonDataAsset(ui, grabbo, "default");
    EXPECT_EQ(Art(ui, "head"), "monsters/grabbo/head");
    EXPECT_TRUE(MixSkinManager::HasAnimation(ui, "lose"));
    // "idle_item" belongs to the survivor, so a false answer shows that the lookup uses the
    // swapped data.
    EXPECT_FALSE(MixSkinManager::HasAnimation(ui, "idle_item"));
}

TEST_F(MixTest, TracksPlayQueueAndClear) {
    int hands = 0;
    MixSkinManager::SetAnimation(ui, "idle", true);
    // Queued behind the looping idle, it waits for the end of the loop at 1.6 s and completes at
    // 2.0 s, when the callback fires, just inside the 2.1 s run below.
    MixSkinManager::AddAnimation(ui, "hit", false, 0, 1, [&] { ++hands; });
    SkeletonController::PlayAnim(ui, 1, "hide", false, 2);
    // An unknown name leaves its track empty and its callback uncalled, so the count of 1 further
    // down comes from "hit" alone.
    SkeletonController::PlayAnim(ui, 2, "no_such_animation", false, 1, [&] { ++hands; });
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(ui, "idle"));
    EXPECT_FLOAT_EQ(ui->state().GetCurrent(1)->timeScale, 2);
    EXPECT_FALSE(ui->state().GetCurrent(2));
    Run(2.1);  // idle (1.6 s) then hit (0.4 s), which holds
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(ui, "hit"));
    EXPECT_EQ(hands, 1);
    // Clears the added track 1 and leaves the base animation on track 0 playing.
    MixSkinManager::ClearTrackAdd(ui);
    EXPECT_FALSE(ui->state().GetCurrent(1));
    EXPECT_TRUE(ui->state().GetCurrent(0));
    EXPECT_FLOAT_EQ(MixSkinManager::GetDurationOfAnimation(ui, "hit"), 0.4f);
    EXPECT_FLOAT_EQ(SkeletonController::GetDurationOfAnimation(world, "nothing"), 0);

    SkeletonController::AddAnimation(world, "walk", true, 0, 1, {}, 0.5f);  // empty track: starts in 0.5 s
    // At 0.25 s the entry is already current but still waiting out its delay, so having a current
    // entry doesn't mean it has started. The next run brings the time to 0.75 s, past the 0.5 s
    // delay.
    Run(0.25);
    EXPECT_FALSE(world->state().GetCurrent(0)->started());
    Run(0.5);
    EXPECT_TRUE(SkeletonController::IsCurrentAnimation(world, "walk"));
    EXPECT_TRUE(world->state().GetCurrent(0)->started());
    // Turned by hand so that the reset is visible: clearing the tracks must also put the bones
    // back in their setup pose.
    world->skeleton()->FindBone("hip")->rotation = 30;
    SkeletonController::ClearAllTrack(world);
    EXPECT_FALSE(world->state().GetCurrent(0));
    EXPECT_FLOAT_EQ(world->skeleton()->FindBone("hip")->rotation, 0);

    MixSkinManager::SetOpacity(ui, 0.25f);
    EXPECT_FLOAT_EQ(ui->skeleton()->color.a, 0.25f);
}

TEST_F(MixTest, EventsReachSubscribersAndNullSkeletonsAreIgnored) {
    int steps = 0;
    // The listener adds a bool, so events other than "footstep" count as 0. The returned id is
    // needed for removal, and 0 is kept for failure, as the null case below shows.
    int id = MixSkinManager::SetAnimationStateEvent(
        world, [&](ng::anim::TrackEntry&, const ng::anim::Event& e) { steps += e.name() == "footstep"; });
    EXPECT_NE(id, 0);
    MixSkinManager::SetAnimation(world, "run", true);
    Run(0.35);
    EXPECT_EQ(steps, 2);
    world->state().RemoveEventListener(id);
    // The run goes on long enough for more footsteps, so an unchanged count shows that the
    // listener is gone.
    Run(0.6);
    EXPECT_EQ(steps, 2);

    ngtest::LogCapture log;
    // A typed null is needed, since a bare nullptr wouldn't tell the helpers which of the two
    // component types is meant.
    SkeletonRenderer* none = nullptr;
    SkeletonController::PlayAnim(none, 0, "idle", true);
    MixSkinManager::SetSkinMixSkeleton(none, {"Char/B0"});
    EXPECT_EQ(
        MixSkinManager::SetAnimationStateEvent(none, [](ng::anim::TrackEntry&, const ng::anim::Event&) {}),
        0);
    EXPECT_FALSE(MixSkinManager::HasAnimation(none, "idle"));
    // Four calls were made on the null skeleton but three lines are expected, so not each of them
    // logs one.
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
