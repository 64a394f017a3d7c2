// The AI monsters on a small level: wandering, chasing, seeing through walls or not, attacking,
// forced misses, carrying to the vent nearest the catch, overlapping vents, scans, revives and the
// end of the match.
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "monster_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::Vec2;
using ngtest::MonsterWorld;

// Chance and timing are kept out of the results: a test that needs a sure hit or miss sets
// missChance to 0 or 1, and RunUntil waits for a condition up to a limit in seconds, so small
// changes in speed or animation length do no harm.
class BossAITest : public MonsterWorld {
  protected:
    // A monster with a bot right beside it, in sight: it catches the bot (no forced miss) and
    // holds it on the catch point.
    BossAI* Catching(CharacterManager* bot, Vec2 at = {-6, 0}) {
        // The miss chance must be cleared before time runs. The bot is then moved 1.5 units to the
        // right of the monster, wherever it was made: with the default spot it stands at (-4.5,
        // 0).
        BossAI* m = Monster(NamePrefabPool::BossStiltaAI, at);
        m->missChance = 0;
        bot->transform().SetPosition({at.x + 1.5f, at.y, 0});
        // A fatal assertion can't be used in a function that returns a value, so a failed catch is
        // recorded and the monster is returned all the same.
        EXPECT_TRUE(RunUntil([&] { return m->characterCaught.Get() == bot; }, 3));
        return m;
    }
};

TEST_F(BossAITest, WandersTheRoamingGridAtAFractionOfItsSpeed) {
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {0, 0});
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
    EXPECT_TRUE(m->isWalk);
    // The marker hangs under the level and not under the monster; otherwise it would move along
    // and never be reached.
    EXPECT_EQ(m->target->transform().parent(), &level->targetchar_point->transform());
    ASSERT_FALSE(level->listPosGrid.empty());
    const Vec2 marker = MarkerOf(m);
    // The marker is drawn from the level's roaming positions, so it must coincide with one of
    // them, up to rounding.
    EXPECT_TRUE(std::any_of(level->listPosGrid.begin(), level->listPosGrid.end(),
                            [&](const ng::Vec3& p) { return Vec2::Distance(p.xy(), marker) < 1e-4f; }));
    const Vec2 start = At(m);
    Run(2);
    EXPECT_GT(Vec2::Distance(At(m), start), 1.0f);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::WALK);
    // Walking divides the speed by a constant; the chase in the next test expects currentSpeed
    // undivided.
    EXPECT_FLOAT_EQ(m->aiPath->maxSpeed, m->currentSpeed / BossAI::kWalkSpeedDivisor);
    EXPECT_EQ(m->ske_animation->state().GetCurrent(0)->name(), "walk");
}

TEST_F(BossAITest, ChasesBehindAWallAttacksInSightAndDropsTheCatchInTheVentNearestTheCatch) {
    // The wall crosses the straight line between the monster at x = -6 and the bot at x = -3.5.
    // That separates detection, which ignores walls, from the attack, which needs a clear view.
    Wall({-4.8f, -1.5f}, {-4.4f, 1.5f});
    HolepipeControl* near = Vent({-9, 6});
    HolepipeControl* far = Vent({9, -6});
    CharacterManager* bot = Bot(1, {-3.5f, 0});
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {-6, 0});
    m->missChance = 0;
    Frame();
    // Detected through the wall, chased, not attacked.
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::RUN);
    EXPECT_EQ(m->targetPursue.Get(), &bot->gameObject());
    EXPECT_FALSE(m->isAttack);
    EXPECT_FLOAT_EQ(m->aiPath->maxSpeed, m->currentSpeed);

    ASSERT_TRUE(RunUntil([&] { return m->isAttack; }, 4));
    EXPECT_TRUE(m->lstTargetAttack.size() == 1u);
    // The bot is dead and off the player layer as soon as the swing begins, before characterCaught
    // is set, so nothing else can target it in between.
    EXPECT_TRUE(bot->isDead);
    EXPECT_EQ(bot->gameObject().layer(), ng::PhysicsLayers::kDefault);
    EXPECT_FALSE(m->aiPath->canMove);
    const Vec2 caughtAt = At(m);
    const Vec2 heldAt = At(m);
    ASSERT_TRUE(RunUntil([&] { return m->characterCaught.Get() == bot; }, 2));
    EXPECT_LT(Vec2::Distance(At(m), heldAt), 0.05f);  // held still through the swing
    EXPECT_EQ(bot->transform().parent(), &m->posCaught_character->transform());
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::RUNCARRY);
    // The destination is chosen at the catch, by distance from there. Measured from the bot's
    // start, the vents are about 8.1 and 13.9 units away, so the first is the expected one even
    // after the way round the wall.
    EXPECT_LT(Vec2::Distance(m->startPosMove.xy(), At(near)), 1e-4f);
    (void)caughtAt;

    ASSERT_TRUE(RunUntil([&] { return !m->isCarry; }, 8));
    // The delivered bot isn't destroyed: it turns invisible, stays dead and returns to the level's
    // character parent, since the monster that held it may go on or be removed.
    EXPECT_FLOAT_EQ(Alpha(bot), 0);
    EXPECT_TRUE(bot->isDead);
    EXPECT_EQ(bot->transform().parent(), &level->character_point->transform());
    EXPECT_FALSE(m->characterCaught);
    EXPECT_FALSE(m->targetAction);
    EXPECT_EQ(near->state_holepipe, STATE_HOLEPIPE::OPEN);
    EXPECT_EQ(far->state_holepipe, STATE_HOLEPIPE::CLOSE);
    Frame();
    Frame();
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);  // back to wandering
}

TEST_F(BossAITest, SurvivorsOffThePlayerLayerAreNeitherChasedNorAttacked) {
    // At 1.5 units this bot would be attacked at once, so its layer is the one thing that protects
    // it.
    CharacterManager* bot = Bot(1, {-4.5f, 0});
    bot->gameObject().SetLayer(ng::PhysicsLayers::kDefault);  // hidden, caught or just revived
    BossAI* m = Monster(NamePrefabPool::BossClankoAI, {-6, 0});
    Run(1);
    EXPECT_FALSE(m->isAttack);
    EXPECT_FALSE(m->targetPursue);
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
    EXPECT_FALSE(bot->isDead);
}

TEST_F(BossAITest, ASurvivorHidingMidChaseLeavesTheMarkerWhereItWasLastSeen) {
    Wall({-4.8f, -1.5f}, {-4.4f, 1.5f});  // keeps the survivor out of the attack
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {-6, 0});
    CharacterManager* bot = Bot(1, {-2.5f, 0});
    Frame();
    ASSERT_EQ(m->state_machine, STATEBOSS_MACHINE::RUN);
    // Saved before the bot jumps to (8, 6). The marker must match this spot and not the new one,
    // which shows that the chase ends without following a survivor it can't sense.
    const Vec2 lastSeen = At(bot);
    bot->gameObject().SetLayer(ng::PhysicsLayers::kDefault);  // into a cabinet
    bot->transform().SetPosition({8, 6, 0});
    Frame();
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
    EXPECT_FALSE(m->isRun);
    EXPECT_LT(Vec2::Distance(MarkerOf(m), lastSeen), 0.01f);
    // Once there, it wanders on.
    ASSERT_TRUE(RunUntil([&] { return Vec2::Distance(MarkerOf(m), lastSeen) > 0.01f; }, 6));
    // A new marker may be drawn only after arriving, so the monster must still be near the old
    // spot. The extra 0.2 allows for movement around the moment of the switch.
    EXPECT_LT(Vec2::Distance(At(m), lastSeen), BossAI::kArriveDistance + 0.2f);
    EXPECT_FALSE(bot->isDead);
}

TEST_F(BossAITest, ForcedMissesByKindAimBesideTheTarget) {
    // "aims" tells whether the kind has an attack IK target that has to be placed on the point of
    // the miss.
    struct Case {
        NamePrefabPool kind;
        float chance;
        bool aims;
    };
    const Case cases[] = {{NamePrefabPool::BossGrabboAI, 0.2f, false},
                          {NamePrefabPool::BossStiltaAI, 0.35f, true},
                          {NamePrefabPool::BossClankoAI, 0.35f, true}};
    CharacterManager* bot = Bot(1, {4, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(MonsterTemplatePath(c.kind));
        BossAI* m = Monster(c.kind, {6, 0});  // to the right of the bot
        EXPECT_EQ(static_cast<bool>(m->ik_Attack), c.aims);
        // With 4000 draws the standard deviation of the rate is about 0.0075 at a chance of 0.35,
        // so the tolerance of 0.03 is some four deviations wide and a chance failure is rare.
        constexpr int kDraws = 4000;
        int misses = 0;
        for (int i = 0; i < kDraws; ++i) {
            // The flag and the target are restored before each draw, because SetAttack sets the
            // one and a miss clears the other.
            m->isAttack = false;
            m->targetAction = &bot->gameObject();
            m->SetAttack();
            EXPECT_TRUE(m->isAttack);
            // A target that is still set means a real attack. A miss drops it and leaves the point
            // in targetMiss, which is the bot's position (4, 2) plus two fixed offsets.
            if (m->targetAction) continue;
            ++misses;
            EXPECT_FLOAT_EQ(m->targetMiss.x, 4 + BossAI::kMissOffsetX);
            EXPECT_FLOAT_EQ(m->targetMiss.y, 2 + BossAI::kMissOffsetY);
            if (c.aims) {
                EXPECT_LT(Vec2::Distance(m->ik_Attack->transform().position().xy(), m->targetMiss), 1e-4f);
            }
        }
        EXPECT_NEAR(static_cast<float>(misses) / kDraws, c.chance, 0.03f);
        EXPECT_EQ(m->ske_animation->skeleton()->scaleX, -1);  // faced the bot on its left
        // Switched off so that it takes no part in the next case, which puts its own monster on
        // the same spot.
        m->gameObject().SetActive(false);
    }
}

TEST_F(BossAITest, AMissSendsTheMonsterBackToWandering) {
    BossAI* m = Monster(NamePrefabPool::BossGrabboAI, {-6, 0});
    m->missChance = 1;
    CharacterManager* bot = Bot(1, {-4.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return m->isAttack; }, 1));
    // The miss is decided when the swing starts, not when it lands, so the target is already gone
    // here.
    EXPECT_FALSE(m->targetAction);
    // Without this the monster would sense the bot again after the swing and start another attack
    // instead of walking off.
    bot->gameObject().SetLayer(ng::PhysicsLayers::kDefault);  // out of its senses from now on
    Run(0.2);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::ATTACKSLIP);
    ASSERT_TRUE(RunUntil([&] { return !m->isAttack; }, 2));
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
    EXPECT_TRUE(m->isWalk);
    EXPECT_TRUE(m->aiPath->canMove);
    EXPECT_FALSE(m->isCarry);
    EXPECT_FALSE(bot->isDead);
}

TEST_F(BossAITest, TwoOverlappingVentsTakeTheCatchOnce) {
    HolepipeControl* a = Vent({2, 0}, {2, 2});
    HolepipeControl* b = Vent({2.5f, 0}, {2, 2});
    CharacterManager* bot = Bot(1, {0, 0});
    BossAI* m = Catching(bot);
    ASSERT_TRUE(RunUntil([&] { return !m->isCarry; }, 8));
    // The extra half second gives the second vent time to react, so a late double delivery would
    // be caught.
    Run(0.5);
    // The states add up as 0 or 1. Which vent takes the catch is left open; just the total must be
    // one.
    const int opened =
        (a->state_holepipe == STATE_HOLEPIPE::OPEN) + (b->state_holepipe == STATE_HOLEPIPE::OPEN);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(m->isHole);
    EXPECT_FLOAT_EQ(Alpha(bot), 0);
}

TEST_F(BossAITest, APlayerReviveFreesOnlyTheCarriedPlayer) {
    struct Case {
        int id;
        bool released;
    };
    // The event names survivor 0 both times, so the carrier of survivor 1 must keep its catch and
    // the carrier of survivor 0 must let go. The start is shifted by 4 units per id: x = -2 for id
    // 1 and x = -6 for id 0.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.id);
        Vent({10, 7});
        CharacterManager* survivor = Bot(c.id, {0, 0});
        BossAI* m = Catching(survivor, {-6.0f + 4 * c.id, -4});
        // The payload is typed as int32_t explicitly, since std::any gives a value back only under
        // the exact type it was stored with. No frame runs before the checks, so the event has to
        // be handled within the call.
        EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr, std::any(int32_t{0}));
        EXPECT_EQ(m->isCarry, !c.released);
        EXPECT_EQ(static_cast<bool>(m->characterCaught), !c.released);
        if (c.released) {
            EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::IDLE);
            EXPECT_EQ(survivor->transform().parent(), &level->character_point->transform());
        }
        m->gameObject().SetActive(false);
    }
}

TEST_F(BossAITest, AReviveDuringTheSwingDoesNotFreezeTheMonster) {
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {-6, 0});
    m->missChance = 0;
    CharacterManager* player = Bot(0, {-4.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return m->isAttack; }, 1));
    // isCarry is already true during the swing, before the bot is held. A revive at this point
    // clears it while the attack is still running, and the end of that attack must then cope with
    // having nothing to carry.
    ASSERT_TRUE(m->isCarry);
    EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr, std::any(int32_t{0}));
    // Keeps the revived player out of sight, so that the monster ends up walking and not in a new
    // attack.
    player->gameObject().SetLayer(ng::PhysicsLayers::kDefault);
    EXPECT_FALSE(m->isCarry);
    ASSERT_TRUE(RunUntil([&] { return !m->isAttack; }, 2));
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
    EXPECT_TRUE(m->aiPath->canMove);
}

TEST_F(BossAITest, TheMatchEndingDuringACarryMakesTheCatchVanishFirst) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        // The vent lies far from both starting spots, so the carry is still going on when the
        // match ends.
        Vent({10, 7});
        CharacterManager* bot = Bot(1, {0, 0});
        BossAI* m = Catching(bot, {win ? -6.0f : 2.0f, -4});
        if (win)
            m->WinState();
        else
            m->LoseState();
        // Checked before any frame runs: ending the match has to hide and release the catch within
        // the call, as the monster stops here and will not reach a vent.
        EXPECT_FLOAT_EQ(Alpha(bot), 0);
        EXPECT_EQ(bot->transform().parent(), &level->character_point->transform());
        EXPECT_FALSE(m->isCarry);
        EXPECT_FALSE(m->characterCaught);
        EXPECT_FALSE(m->aiPath->canMove);
        const Vec2 at = At(m);
        Run(0.5);
        EXPECT_EQ(m->stateAnim, win ? STATE_ANIM_BOSS::WIN : STATE_ANIM_BOSS::LOSE);
        EXPECT_LT(Vec2::Distance(At(m), at), 0.05f);
        // More time brings a lost monster back to the hunt.
        if (!win) {
            // Undoes the loss, both the flag and the halted movement. It is tried after a defeat
            // and not after a win.
            m->MoreTime();
            EXPECT_FALSE(m->isLose);
            EXPECT_TRUE(m->aiPath->canMove);
        }
        m->gameObject().SetActive(false);
    }
}

TEST_F(BossAITest, AnArmedSwitchHoldsTheMonsterForTheScanThenOpensTheDoor) {
    // The switch sits right under the monster, so the scan begins almost at once and the monster's
    // path plays no part.
    DoorObject* door = DoorSwitch({-6, 0});
    BossAI* m = Monster(NamePrefabPool::BossGrabboAI, {-6, 0});
    ASSERT_TRUE(RunUntil([&] { return m->isScan; }, 0.2));
    EXPECT_TRUE(m->isStopMove);
    EXPECT_FALSE(m->aiPath->canMove);
    const Vec2 at = At(m);
    // Read from the skeleton so that the test follows the animation if its length changes.
    const float scan = m->ske_animation->skeletonData()->FindAnimation(BossManager::Scan)->duration;
    // Stops 0.1 s before the end of the scan, when the monster must still be held and the door
    // must not have begun to open.
    Run(scan - 0.1);
    EXPECT_TRUE(m->isScan);
    EXPECT_LT(Vec2::Distance(At(m), at), 0.05f);
    EXPECT_EQ(door->openRoutines(), 0);
    ASSERT_TRUE(RunUntil([&] { return !m->isScan; }, 0.5));
    EXPECT_EQ(door->openRoutines(), 1);
    EXPECT_TRUE(m->aiPath->canMove);
    // The scan plays on track 1, apart from the movement on track 0, and has to be cleared or its
    // pose would stay on top of the walk.
    EXPECT_EQ(m->ske_animation->state().GetCurrent(1), nullptr);
    Run(5.1);
    EXPECT_EQ(door->openRoutines(), 0);  // closed again after its 5 s
}

TEST_F(BossAITest, TheMatchEndingDuringAScanTakesTheEndPoseWithoutTheScan) {
    DoorObject* door = DoorSwitch({-6, 0});
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {-6, 0});
    ASSERT_TRUE(RunUntil([&] { return m->isScan; }, 0.2));
    // LoseState must cancel the scan itself: its flag and its track are checked before any frame
    // runs.
    m->LoseState();
    EXPECT_FALSE(m->isScan);
    EXPECT_EQ(m->ske_animation->state().GetCurrent(1), nullptr);
    // Gives a scan that was not really cancelled time to finish, which would open the door.
    Run(2);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::LOSE);
    EXPECT_EQ(door->openRoutines(), 0);  // the door stays shut
}

TEST_F(BossAITest, EveryStepOfAWalkSoundsOnTheMonstersEmitter) {
    EnableAudio();
    Monster(NamePrefabPool::BossGrabboAI, {0, 0});
    // Two cycles take 2.2 s. The checks ask for at least two sounds per foot, because a third
    // cycle has begun by 2.3 s and may add one.
    Run(2.3);  // two walk cycles of 1.1 s, one "l" and one "r" each
    EXPECT_GE(Played("MonsterFootStep_L"), 2u);
    EXPECT_GE(Played("MonsterFootStep_R"), 2u);
    EXPECT_EQ(Played("CharacterTalk"), 0u);
}

TEST_F(BossAITest, AnUnreachableRoamingDrawEndsWithALogLine) {
    ngtest::LogCapture logs;
    // Replaced before the monster is made, since it looks for its first marker on its own. With a
    // single reachable point no draw can be far enough away, so the search has to give up instead
    // of looping forever.
    level->pathGrid = ng::nav::PathGrid(2, 2, 1.0f, {});  // one lattice point, under the monster
    BossAI* m = Monster(NamePrefabPool::BossClankoAI, {-1, -1});
    Run(0.5);
    EXPECT_TRUE(logs.ContainsSubstring("no roaming position farther than"));
    EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
}

// The walk's way: a marker is reached or given up for another, never stood at.
TEST_F(BossAITest, AWalkPassesUnderAWallsEndThatItsPathSkirts) {
    Wall({-1, 2}, {0, 7});  // the path below it runs at the grid's clearance from its corner
    BossAI* m = Monster(NamePrefabPool::BossGrabboAI, {4.5f, 1.6f});
    // Overrides the random draw with a fixed marker on the far side of the wall, so the way leads
    // beneath the wall's lower end at y = 2.
    m->target->transform().SetPosition({-7, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return Vec2::Distance(At(m), {-7, 2}) < BossAI::kArriveDistance; }, 8));
    // lostWays counts the markers given up. Zero means that the monster got past the corner
    // without stalling.
    EXPECT_EQ(m->lostWays, 0);
}

TEST_F(BossAITest, AWalkThatCannotGetOnPicksAnotherMarker) {
    struct Case {
        const char* what;
        bool pocket;  // the marker lies in a walled-off pocket (else an obstacle the grid never saw)
    };
    for (const Case c : {Case{"marker in a pocket", true}, Case{"way blocked after the scan", false}}) {
        SCOPED_TRACE(c.what);
        std::vector<ng::GameObject*> walls;
        // Four walls enclose the area from (6, 2) to (10, 6), with the marker at (8, 4) inside.
        // They are built before the monster, so the grid knows that there is no way in.
        if (c.pocket) {
            walls = {Wall({6, 2}, {10, 2.4f}), Wall({6, 5.6f}, {10, 6}), Wall({6, 2}, {6.4f, 6}),
                     Wall({9.6f, 2}, {10, 6})};
        }
        BossAI* m = Monster(NamePrefabPool::BossClankoAI, {-6, 4});
        // This wall stands between the monster at x = -6 and the marker at x = 0, but the grid
        // still shows a free way. The path looks valid, so just the lack of progress can reveal
        // the problem.
        if (!c.pocket) walls = {Wall({-4.5f, -8}, {-4, 8})};  // after the level scanned its grid
        m->target->transform().SetPosition(c.pocket ? ng::Vec3{8, 4, 0} : ng::Vec3{0, 4, 0});
        const Vec2 first = MarkerOf(m);
        ASSERT_TRUE(RunUntil([&] { return m->lostWays > 0; }, 8));
        EXPECT_GT(Vec2::Distance(MarkerOf(m), first), 0.01f);
        // The monster walks on.
        const Vec2 from = At(m);
        // Runs past the stall limit, so a new marker that also got the monster stuck would show as
        // too little distance covered.
        Run(BossAI::kStallSeconds + 1.5);
        EXPECT_EQ(m->state_machine, STATEBOSS_MACHINE::WALK);
        EXPECT_GT(Vec2::Distance(At(m), from), 1.0f);
        // The monster and the walls are removed and a frame is run, so the second case starts in
        // an open level.
        engine.Destroy(&m->gameObject());
        for (ng::GameObject* w : walls) engine.Destroy(w);
        Frame();
    }
}

TEST_F(BossAITest, RoamingDrawsSkipPositionsTheGridCannotReach) {
    // A walled-off pocket with roaming positions inside (lattice points every 2 units).
    Wall({4.6f, -7.5f}, {5, 7.5f});
    // Together the four walls close off x from 4.6 to 11.5 and y from -7.5 to 7.5, and the monster
    // at x = -6 is outside.
    Wall({4.6f, -7.5f}, {11.5f, -7.1f});
    Wall({4.6f, 7.1f}, {11.5f, 7.5f});
    Wall({11.1f, -7.5f}, {11.5f, 7.5f});
    BossAI* m = Monster(NamePrefabPool::BossStiltaAI, {-6, 0});
    // Makes sure that there are roaming positions inside the pocket; without them the draws below
    // would pass whatever the monster does.
    ASSERT_TRUE(std::any_of(level->listPosGrid.begin(), level->listPosGrid.end(),
                            [](const ng::Vec3& p) { return p.x > 6 && p.x < 10 && std::fabs(p.y) < 6; }));
    // Draws are random, so many are made. All must land left of the pocket's outer wall at x =
    // 4.6.
    for (int i = 0; i < 200; ++i) {
        m->MoveMarkerToRoaming();
        EXPECT_LT(MarkerOf(m).x, 4.6f);
    }
}

}  // namespace
