// The objectives the level objects report: deliveries at the start point, machine stages, the end
// point of the machine night, and the waypoint markers of the last 30 seconds.
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/key_level.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"
#include "match_fixture.h"
#include "support/save_folder.h"

namespace {

using ngtest::MatchWorld;
using ngtest::OpenLevel;

// One machine on an open floor. It gives three stages in all, so finishing it leaves the count at
// 3, short of the nine that the machine night asks for.
LevelData MachineLevel() {
    LevelData l = OpenLevel(30, 20);
    l.machines = {{1, {8, 4}}};
    return l;
}

TEST(Delivery, ACarryOfTwoCountsTwoAndLowersTheAvatarByTwo) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    w.hud.slots = {0, 1, 2, 3, 4, 5};
    // Chosen before the match starts, because the start point takes its set from the HUD. Set 2
    // makes listPartPar[2] the active group and leaves group 0 hidden.
    w.hud.collect = 2;
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin, "Levels/Level_1");
    w.Place();
    TargetKeyLevel* start = lc->startPoint.Get();
    EXPECT_EQ(start->currCollect, 2);  // the set the HUD drew, shown by the display
    EXPECT_TRUE(start->listPartPar[2]->activeSelf());
    EXPECT_FALSE(start->listPartPar[0]->activeSelf());

    CharacterManager* player = lc->listCharacter[0].Get();
    // Raises the carrying limit so that both keys can be in the hands before the delivery.
    player->totalBox = 2;
    KeyLevel* a = lc->lstKey[3].Get();
    KeyLevel* b = lc->lstKey[4].Get();
    // A key taken by the touch pickup goes out of the level and out of the bots' list.
    player->transform().SetPosition(a->transform().position());
    w.Run(0.1);
    ASSERT_EQ(player->keyDrop.Get(), a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(a->gameObject().CompareTag("Untagged"));
    EXPECT_EQ(lc->lstCurrentKeyAIMove.size(), 5u);
    // Moving the survivor onto the key is the whole pickup. Run(0.1) steps six frames, which gives
    // physics time to report the touch.
    player->transform().SetPosition(b->transform().position());
    w.Run(0.1);
    // Fatal on purpose: the delivery checks below mean nothing unless both keys are held. The HUD
    // has by then been told the running totals, 1 and then 2, for survivor 0.
    ASSERT_EQ(player->currentBox, 2);
    EXPECT_TRUE(player->isCarry);
    EXPECT_TRUE(w.hud.Called("CheckStateAlive false 0 1"));
    EXPECT_TRUE(w.hud.Called("CheckStateAlive false 0 2"));

    // One arrival hands over both keys: the referee gains 2, the HUD gets a single change of -2,
    // and the hands are emptied.
    player->transform().SetPosition(start->transform().position());
    w.Run(0.1);
    EXPECT_EQ(w.referee->currentCollectObject, 2);
    EXPECT_TRUE(w.hud.Called("CheckStateAlive false 0 -2"));
    EXPECT_TRUE(w.hud.Called("UpdateStateItemCollect 4"));  // the slot of the last piece in the hands
    // The child index equals the piece index. The second key taken was lstKey[4], so child 4 of
    // the active set lights up together with HUD slot 4.
    EXPECT_TRUE(start->listPartPar[2]->children()[4]->activeSelf());
    EXPECT_EQ(player->currentBox, 0);
    EXPECT_FALSE(player->isCarry);
    EXPECT_FALSE(player->keyDrop);
    EXPECT_EQ(lc->lstCurrentKeyAIMove.size(), 4u);

    // Back at the start with empty hands: nothing more.
    player->transform().SetPosition(start->transform().position() + ng::Vec3(0, -3, 0));
    // The survivor stands three units below the start point for six frames, so that the move back
    // counts as a new arrival.
    w.Run(0.1);
    player->transform().SetPosition(start->transform().position());
    w.Run(0.1);
    EXPECT_EQ(w.referee->currentCollectObject, 2);
}

TEST(Delivery, ADroppedKeyLiesFreeAgainUnderTheKeyPoint) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin, "Levels/Level_2");
    w.Place();
    CharacterManager* bot = lc->listCharacter[2].Get();
    KeyLevel* key = lc->lstKey[0].Get();
    // Puts the key in the bot's hands without a touch. The key is then deactivated by hand, as a
    // touch pickup would have left it, so that KeyDrop has something to undo.
    bot->SetPickItem(key);
    key->gameObject().SetActive(false);
    bot->transform().SetPosition({3, 2, 0});
    bot->KeyDrop();
    EXPECT_TRUE(key->gameObject().activeSelf());
    EXPECT_TRUE(key->gameObject().CompareTag("ItemPullDrag"));
    EXPECT_EQ(key->gameObject().parent(), lc->key_point.Get());
    EXPECT_EQ(key->transform().position(), ng::Vec3(3, 2, 0));
    EXPECT_EQ(bot->currentBox, 0);
    // A key delivered and handed out by the pool again lies free (its tag is restored by Init).
    key->gameObject().SetTag("Untagged");
    // The argument is the piece number and also picks the picture: 5 gives piece5, of set 0, which
    // is what the HUD holds by default.
    key->Init(5);
    EXPECT_TRUE(key->gameObject().CompareTag("ItemPullDrag"));
    EXPECT_EQ(key->iconDisplayer->artName(), "collectables/set0_piece5");
}

TEST(Machines, AFourthWorkOnlyPlaysTheSound) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    // Needed before any sound is counted, since Played answers 0 while there is no audio system.
    w.EnableAudio();
    w.hud.taskSlot = true;
    LevelController* lc = w.StartFixture(ModeGameType::Night3, TypeCharacter::Pipkin, MachineLevel());
    w.Place();
    ASSERT_EQ(lc->listMachineIngame.size(), 1u);
    MachineController* m = lc->listMachineIngame[0].Get();
    ng::Transform& lever = m->control->transform();
    // Taken before the first stage, because the lever is measured against its resting height: 0.2
    // lower per stage, 0.6 after three.
    const float leverStart = lever.localPosition().y;
    // numberActive counts the stages left, so it runs 2, 1, 0 while the referee's count runs 1, 2,
    // 3. The 18 frames of Run(0.3) let the lever finish its move before it is measured.
    for (int stage = 1; stage <= 3; ++stage) {
        m->UpdateProcess();
        w.Run(0.3);
        EXPECT_EQ(m->numberActive, 3 - stage);
        EXPECT_EQ(w.referee->currentCollectObject, stage);
        EXPECT_NEAR(lever.localPosition().y, leverStart - 0.2f * stage, 1e-4f);
    }
    // The first argument is the step, not the running total, so three stages record the same call
    // three times.
    EXPECT_EQ(w.hud.Count("SetItemDisplayIngame 1 9"), 3u);
    EXPECT_EQ(w.hud.Count("UpdateTaskMachine"), 3u);
    EXPECT_EQ(m->smoke[0]->playCount(), 3);
    EXPECT_EQ(m->electric->lastClip(), "Electricclip");
    EXPECT_FALSE(m->myBox->enabled());
    EXPECT_EQ(m->spr_original[0]->artName(), "objects/machine_done");

    // With numberActive at 0 the work sound still plays, a fourth time, but the count, the HUD,
    // the smoke and the lever stay as the third stage left them.
    m->UpdateProcess();
    w.Run(0.3);
    EXPECT_EQ(w.Played("MachineWork"), 4u);
    EXPECT_EQ(m->numberActive, 0);
    EXPECT_EQ(w.referee->currentCollectObject, 3);
    EXPECT_EQ(w.hud.Count("SetItemDisplayIngame 1 9"), 3u);
    EXPECT_EQ(m->smoke[0]->playCount(), 3);
    EXPECT_NEAR(lever.localPosition().y, leverStart - 0.6f, 1e-4f);
}

TEST(Machines, NineStagesOnATrainLevelOpenTheEndPointAndShakeTheTrain) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelController* lc = w.Start(ModeGameType::Night3, TypeCharacter::Pipkin, "Levels/Level_3");
    w.Place();
    TargetMoveEndLevel* end = lc->targetMoveEnd.Get();
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->gameObject().activeSelf());  // the referee keeps it shut until then
    ASSERT_FALSE(lc->listTrainAnimator.empty());
    for (auto& a : lc->listTrainAnimator) EXPECT_FALSE(a->enabled());
    // Three stages on each machine make up the nine, which means the level holds three machines.
    for (auto& m : lc->listMachineIngame)
        for (int i = 0; i < 3; ++i) m->UpdateProcess();
    EXPECT_EQ(w.referee->currentCollectObject, 9);
    // Reaching nine opens the way out but does not win the match; the win comes from CheckWin
    // below.
    EXPECT_FALSE(w.referee->isWin);
    w.Frame();  // the end point starts up now that it is active
    EXPECT_TRUE(end->gameObject().activeSelf());
    EXPECT_TRUE(level::MarkerShown(end->wayarrow));
    for (auto& a : lc->listTrainAnimator) {
        EXPECT_TRUE(a->enabled());
        EXPECT_EQ(a->lastClip(), "Shake");
    }
    // A survivor at the end point wins it.
    w.referee->isTargetEnd = false;
    w.referee->CheckWin(TypeCharacter::Pipkin, 0);
    EXPECT_TRUE(w.referee->isWin);
    EXPECT_TRUE(lc->listCharacter[0]->isWin);
    EXPECT_TRUE(lc->listMonster[0]->isLose);
    // Posted by hand with an empty payload. The arrow must be gone once the event has been
    // handled.
    EventDispatcher::PostEvent(EventID::Victory, nullptr, std::any{});
    EXPECT_FALSE(level::MarkerShown(end->wayarrow));
}

// The markers of target objects and machines: hidden with 31 s left, shown with 30 once refreshed,
// hidden again when the match is decided.
TEST(Markers, ShowInTheLastThirtySecondsAndHideOnceTheMatchIsDecided) {
    ngtest::SaveFolder folder;
    for (ModeGameType night : {ModeGameType::Night1, ModeGameType::Night3}) {
        SCOPED_TRACE(ToString(night));
        MatchWorld w;
        LevelData l = MachineLevel();
        LevelController* lc = w.StartFixture(night, TypeCharacter::Pipkin,
                                             night == ModeGameType::Night1 ? OpenLevel(40, 30) : l);
        w.Place();
        ng::Handle<ng::GameObject> marker;
        // Keys and machines refresh their markers through different methods, so the call is
        // wrapped to let both nights share the checks below. The captured raw pointers are valid
        // only while this iteration's world lives.
        std::function<void()> refresh;
        if (night == ModeGameType::Night1) {
            KeyLevel* key = lc->lstKey[0].Get();
            marker = key->waypoint;
            refresh = [key] { key->CheckWaypoint(); };
        } else {
            MachineController* m = lc->listMachineIngame[0].Get();
            marker = m->waypoint;
            refresh = [m] { m->CheckPointMachine(); };
        }
        w.hud.seconds = 31;
        refresh();
        EXPECT_FALSE(level::MarkerShown(marker));
        // The limit is inclusive: 31 hides the marker and 30 shows it. Going back up to 35 hides
        // it again, so a refresh must be able to hide a marker as well as show one.
        w.hud.seconds = 30;
        refresh();
        EXPECT_TRUE(level::MarkerShown(marker));
        w.hud.seconds = 35;  // extra time
        refresh();
        EXPECT_FALSE(level::MarkerShown(marker));
        w.hud.seconds = 12;
        refresh();
        EXPECT_TRUE(level::MarkerShown(marker));
        w.referee->CheckLose(false);  // Lose refreshes every marker
        EXPECT_FALSE(level::MarkerShown(marker));
    }
}

TEST(Markers, AFinishedMachineAndAMonsterPlayerGetNoMarker) {
    ngtest::SaveFolder folder;
    {
        // Each case has its own block because a MatchWorld installs itself in global state
        // (engine, HUD, listeners). The first must be destroyed before the second is built.
        MatchWorld w;
        LevelController* lc = w.StartFixture(ModeGameType::Night3, TypeCharacter::Pipkin, MachineLevel());
        w.Place();
        MachineController* m = lc->listMachineIngame[0].Get();
        for (int i = 0; i < 3; ++i) m->UpdateProcess();
        // Well inside the last 30 seconds, so the finished machine is the only reason left for the
        // marker to stay hidden.
        w.hud.seconds = 10;
        m->CheckPointMachine();
        EXPECT_FALSE(level::MarkerShown(m->waypoint));
    }
    {
        MatchWorld w;
        LevelController* lc =
            w.StartFixture(ModeGameType::Night3, TypeCharacter::StiltaMonster, MachineLevel());
        w.Place();
        // Checks for an empty list before indexing, so that a missing machine fails the assertion
        // below instead of reading past the end.
        MachineController* m = lc->listMachineIngame.empty() ? nullptr : lc->listMachineIngame[0].Get();
        ASSERT_NE(m, nullptr);
        // The machine is unfinished and the time is right, so here it is the monster player that
        // keeps the marker away.
        w.hud.seconds = 10;
        m->CheckPointMachine();
        EXPECT_FALSE(level::MarkerShown(m->waypoint));
    }
}

}  // namespace
