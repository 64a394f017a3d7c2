// Survivor bots in a match on a small open level: grabbing what the hands meet and delivering it,
// fetching only in the last 20 s, fleeing (and not from a carrying monster), the bounded escape
// draw, mission spots claimed once, cabinets, the hands' cooldowns, caught, boosted, more time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/colliders_2d.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_ai.h"
#include "game/characters/survivors/name_label.h"
#include "game/characters/survivors/rope_control.h"
#include "game/match/cabinet_item.h"
#include "game/match/key_level.h"
#include "game/match/match_fixture.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"
#include "support/save_folder.h"

namespace {

using ng::Vec2;
using ng::Vec3;

// Each test builds one of these, so every test gets its own match. The save folder is declared
// before the world: members are built in that order and destroyed in reverse, so the folder
// outlives the world that may still use it.
struct BotsInMatch {
    ngtest::SaveFolder folder;
    ngtest::MatchWorld w;
    LevelController* lc = nullptr;

    // The clock is set to 60 before the match starts, so bots begin well outside the last 20
    // seconds; a test that wants the late behaviour lowers it afterwards. The seed goes to the
    // world, which makes a run repeatable and lets a test try several.
    explicit BotsInMatch(ModeGameType night, LevelData level = ngtest::OpenLevel(40, 30), uint64_t seed = 1)
        : w(seed) {
        RegisterSurvivorTemplates(w.engine());
        w.hud.seconds = 60;
        lc = w.StartFixture(night, TypeCharacter::Pipkin, level);
        w.Place();
        for (auto& m : lc->listMonster)
            if (m) m->gameObject().SetActive(false);  // out of the way unless a test brings one
        lc->listCharacter[0]->transform().SetPosition({-18, 13, 0});  // the player stands aside
    }
    // Index 0 is the player and bots start at 1. The cast gives null for an entry that is no
    // CharacterAI, so pass only bot indices.
    CharacterAI* Bot(size_t i) { return dynamic_cast<CharacterAI*>(lc->listCharacter[i].Get()); }
    // Every bot but `keep` is parked out of play.
    void OnlyBot(size_t keep) {
        // Starts at 1 to leave the player active. The kept bot is left as it is, not switched on,
        // so a test that needs a second bot turns it on again after this call.
        for (size_t i = 1; i < lc->listCharacter.size(); ++i)
            if (i != keep) lc->listCharacter[i]->gameObject().SetActive(false);
    }
    // The refresh comes last, so that the bots' key list is rebuilt with the objects already
    // switched off.
    void HideKeys() {
        for (auto& k : lc->lstKey)
            if (k) k->gameObject().SetActive(false);
        CharacterManager::RefreshBotsKeyList();
    }
    // The trigger is 1.2 wide and 1.0 high around the given point. Tests pass a point 0.3 above a
    // bot, so the box reaches from 0.2 below the bot to 0.8 above it and the bot stands inside at
    // once.
    CabinetItem* CabinetAt(Vec2 at) {
        ng::GameObject* o = w.engine().CreateObject("Cabinet");
        o->transform().SetPosition({at.x, at.y, 0});
        o->SetTag(CabinetItem::kTag);
        auto* box = o->AddComponent<ng::BoxCollider2D>(Vec2{1.2f, 1.0f});
        box->SetTrigger(true);
        auto* c = o->AddComponent<CabinetItem>();
        c->mybox = box;
        return c;
    }
    // The condition is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame. With 2 seconds that is at most 120 frames and 121 tests.
    template <class Pred>
    bool RunUntil(Pred done, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            w.Frame();
        }
        return done();
    }
};

// The rectangle from (15, 7) to (17, 9) has (16, 8) at its middle. Tests drop a bot at (16, 7.7),
// inside it, or at (12, 8), three units left of its edge.
LevelData WithSpot() {
    LevelData l = ngtest::OpenLevel(40, 30);
    // Away from the start point, so the bots only find it where the test puts them.
    l.missionSpots = {{1, {{15, 7}, {17, 9}}, {16, 8}, false, MissionIngameName::RebootWifi, {16, 8}}};
    return l;
}

TEST(CharacterAITest, SetUpWalksToARoamingPositionAtTheBotsSpeed) {
    BotsInMatch m(ModeGameType::Night1);
    CharacterAI* bot = m.Bot(1);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->state_machine, CharacterAI::STATECHARACTER_MACHINE::MOVEAI);
    EXPECT_EQ(bot->currentSpeed, 8);
    EXPECT_EQ(bot->totalBox, 1);
    // The marker hangs under an object of the level and not under the bot, so the bot's own steps
    // do not drag its destination along.
    EXPECT_EQ(bot->target->transform().parent(), &m.lc->targetchar_point->transform());
    const Vec2 marker = bot->MarkerPosition();
    EXPECT_TRUE(std::any_of(m.lc->listPosGrid.begin(), m.lc->listPosGrid.end(),
                            [&](const Vec3& p) { return Vec2::Distance(p.xy(), marker) < 1e-4f; }));
    m.w.Frame();
    // 8 less 2.5 gives 5.5, and plusSpeed is added because the level may have boosted this very
    // bot.
    EXPECT_FLOAT_EQ(bot->aiPath->maxSpeed, 8 - 2.5f + bot->plusSpeed);
    const Vec2 from = bot->transform().position().xy();
    // A straight second at 5.5 would cover 5.5 units; asking for more than 2 leaves room for
    // getting under way and for turns.
    m.w.Run(1);
    EXPECT_GT(Vec2::Distance(from, bot->transform().position().xy()), 2.0f);
    EXPECT_EQ(bot->stateAnim, STATE_ANIM_CHARACTER::RUN);
}

// Three phases share one match and depend on their order: roaming past far objects, then taking
// one home, then the late search, which needs the bot's hands empty again.
TEST(CharacterAITest, GrabsWhatItsHandsMeetAndCarriesItHomeButFetchesOnlyInTheLast20Seconds) {
    BotsInMatch m(ModeGameType::Night1);
    m.OnlyBot(1);
    CharacterAI* bot = m.Bot(1);
    KeyLevel* key = m.lc->lstKey[0].Get();
    // Distant objects are not destinations with 60 s left.
    for (int i = 0; i < 120; ++i) {
        // For 120 frames the marker is compared with every object, so a destination that was
        // chosen for only one frame would still be noticed.
        m.w.Frame();
        for (auto& k : m.lc->lstKey)
            ASSERT_GT(Vec2::Distance(k->transform().position().xy(), bot->MarkerPosition()), 1e-3f);
    }
    // One within reach is grabbed (a chance of 0.5 a frame) and brought to the start point.
    key->transform().SetPosition(bot->transform().position() + Vec3{3, 0, 0});
    // At even odds per frame, 120 frames make a miss by bad luck practically impossible, and they
    // also cover the hand's way out and back. Both conditions are needed: the object is the
    // expected one and it is really being carried.
    ASSERT_TRUE(m.RunUntil([&] { return bot->keyDrop.Get() == key && bot->isCarry; }, 2));
    // One more update with the load in hand lets the bot turn its marker to the start point.
    m.w.Frame();
    const Vec2 home = m.lc->startPoint->transform().position().xy();
    EXPECT_LT(Vec2::Distance(bot->MarkerPosition(), home), 1e-3f);
    // Ten seconds at 5.5 units a second cover 55 units, more than the 50 unit diagonal of a 40 by
    // 30 level, so the way home fits from wherever the object was taken.
    ASSERT_TRUE(m.RunUntil([&] { return m.w.referee->currentCollectObject == 1; }, 10));
    EXPECT_FALSE(bot->isCarry);

    // With 20 s left an arriving bot heads for an object still lying in the level.
    m.w.hud.seconds = 20;
    ASSERT_TRUE(m.RunUntil(
        [&] {
            // Any object in the list will do, because the test does not depend on which one the
            // bot picks.
            return std::any_of(
                m.lc->lstCurrentKeyAIMove.begin(), m.lc->lstCurrentKeyAIMove.end(), [&](auto& k) {
                    return Vec2::Distance(k->transform().position().xy(), bot->MarkerPosition()) < 1e-3f;
                });
        },
        10));
}

TEST(CharacterAITest, FleesBeyondAMonsterThatCarriesNobody) {
    for (bool carrying : {false, true}) {
        SCOPED_TRACE(carrying ? "carrying monster" : "hunting monster");
        BotsInMatch m(ModeGameType::Night1);
        m.OnlyBot(1);
        // Without objects there is nothing to grab or carry home, so the marker can only move for
        // roaming or for flight.
        m.HideKeys();
        CharacterAI* bot = m.Bot(1);
        BossManager* monster = m.lc->listMonster[0].Get();
        monster->gameObject().SetActive(true);
        // The path agent is switched off along with the monster itself, so nothing walks it away
        // from the 4 units it is placed at.
        if (auto* agent = monster->GetComponent<ng::nav::PathAgent>()) agent->SetEnabled(false);
        monster->SetEnabled(false);  // stands, in the pose the test gives it
        if (monster->animator) monster->animator->SetEnabled(false);
        // The two passes differ in this pose alone, so it is what tells the bot whether the
        // monster has its hands full.
        monster->stateAnim = carrying ? STATE_ANIM_BOSS::RUNCARRY : STATE_ANIM_BOSS::WALK;
        const Vec2 at = bot->transform().position().xy();
        monster->transform().SetPosition({at.x + 4, at.y, 0});
        m.w.Frame();
        m.w.Frame();
        EXPECT_EQ(bot->runEscape, !carrying);
        if (!carrying) {
            EXPECT_EQ(bot->bossTarget.Get(), monster);
            // The monster stands 4 units to the right, so a marker left of it leads the bot away
            // and not past the monster.
            EXPECT_LT(bot->MarkerPosition().x, monster->transform().position().x);
        }
    }
}

TEST(CharacterAITest, EscapeDrawIsBoundedAndTakesTheFarthestPositionFound) {
    BotsInMatch m(ModeGameType::Night1);
    // The monster stands right of the bot and every roaming position lies beyond it: none
    // qualifies, and the draw ends with the one farthest from the monster.
    m.lc->listPosGrid = {{13, 0, 0}, {20, 0, 0}, {15, 2, 0}};
    // The bot is at x 10 and the monster at x 12. The three positions lie 1, 8 and about 3.6 from
    // the monster, so the fallback is x 20.
    EXPECT_EQ(CharacterAI::DrawEscapePosition(*m.lc, {10, 0}, {12, 0}).x, 20);
    // This position is also 8 from the monster, a tie with x 20. It wins because it lies on the
    // bot's side, which shows that qualifying counts before distance.
    m.lc->listPosGrid.push_back({4, 0, 0});
    // Repeated because the position is drawn: one lucky hit among four candidates would prove
    // little.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CharacterAI::DrawEscapePosition(*m.lc, {10, 0}, {12, 0}).x, 4);
}

TEST(CharacterAITest, TwoBotsAtOneMissionSpotTheFirstWorksItTheSecondGoesElsewhere) {
    BotsInMatch m(ModeGameType::Night2, WithSpot());
    m.OnlyBot(1);
    // OnlyBot has just parked this one too, so it has to be switched on again before use.
    m.lc->listCharacter[2]->gameObject().SetActive(true);
    CharacterAI* first = m.Bot(1);
    CharacterAI* second = m.Bot(2);
    // The second bot waits in the opposite corner, so that it cannot reach the spot before the
    // first has claimed it.
    second->transform().SetPosition({-15, -10, 0});
    MissionInGameController* spot = m.lc->listMissionIngame[0].Get();
    first->transform().SetPosition({12, 8, 0});
    ASSERT_TRUE(m.RunUntil([&] { return spot->waiting; }, 4));
    EXPECT_FALSE(first->aiPath->canMove);
    EXPECT_FALSE(first->isMove);
    // Taken before the second bot is moved. A timeMission more than 9 seconds past this moment
    // shows that the bot met the occupied spot and was put off, rather than never having touched
    // it.
    const float placed = static_cast<float>(m.w.engine().time().time);
    second->transform().SetPosition({16, 7.7f, 0});
    ASSERT_TRUE(m.RunUntil([&] { return second->timeMission > placed + 9; }, 1));
    EXPECT_FALSE(second->runToMission);
    EXPECT_TRUE(second->aiPath->canMove);
    ASSERT_TRUE(m.RunUntil([&] { return spot->completed; }, 3));
    // Two bots stood at the spot, yet it counts once.
    EXPECT_EQ(m.w.referee->currentCollectObject, 1);
    EXPECT_TRUE(first->aiPath->canMove);
    EXPECT_FALSE(first->runToMission);
}

TEST(CharacterAITest, HidesInACabinetForAWhileThenWalksOnAndCarriersNeverHide) {
    BotsInMatch m(ModeGameType::Night1);
    m.OnlyBot(1);
    m.HideKeys();
    CharacterAI* bot = m.Bot(1);
    // With the 0.3 offset the bot is inside the trigger from the start and does not have to find
    // the cabinet.
    CabinetItem* cabinet = m.CabinetAt(bot->transform().position().xy() + Vec2{0, 0.3f});
    m.w.Frame();
    m.w.Frame();
    ASSERT_TRUE(bot->isCabinetHide);
    EXPECT_TRUE(cabinet->stateCabinet);
    EXPECT_FALSE(bot->shadow->activeSelf());
    // The layer changes with the hiding: default while inside, the player layer again once out.
    EXPECT_EQ(bot->gameObject().layer(), ng::PhysicsLayers::kDefault);
    EXPECT_FALSE(bot->aiPath->canMove);
    m.w.Run(2.6);
    EXPECT_FALSE(cabinet->stateCabinet);
    EXPECT_TRUE(bot->shadow->activeSelf());
    EXPECT_EQ(bot->gameObject().layer(), ng::PhysicsLayers::kPlayer);
    EXPECT_TRUE(bot->aiPath->canMove);
    // The flag stays true after the bot has come out and goes with the refusal of the next
    // cabinet; after another 2.6 seconds it is false again.
    EXPECT_TRUE(bot->isCanCabinet);
    // Another cabinet right away is walked through.
    CabinetItem* next = m.CabinetAt(bot->transform().position().xy() + Vec2{0, 0.3f});
    m.w.Frame();
    m.w.Frame();
    EXPECT_FALSE(next->stateCabinet);
    m.w.Run(2.6);
    EXPECT_FALSE(bot->isCanCabinet);

    // A carrying bot walks past a free cabinet.
    CharacterAI* carrier = m.Bot(2);
    // This bot was parked by OnlyBot, and HideKeys switched the object off, so both are brought
    // back by hand here.
    carrier->gameObject().SetActive(true);
    carrier->transform().SetPosition({10, -8, 0});
    m.w.Frame();
    KeyLevel* key = m.lc->lstKey[0].Get();
    key->gameObject().SetActive(true);
    key->transform().SetPosition(carrier->transform().position());
    ASSERT_TRUE(m.RunUntil([&] { return carrier->isCarry; }, 1));
    // Same offset as for the cabinet that hid the first bot, so the load is what makes the
    // difference.
    CabinetItem* third = m.CabinetAt(carrier->transform().position().xy() + Vec2{0, 0.3f});
    m.w.Frame();
    m.w.Frame();
    EXPECT_FALSE(third->stateCabinet);
    EXPECT_FALSE(carrier->isCabinetHide);
}

TEST(CharacterAITest, HandCooldownsOfDoorSwitchesAndMachinesAreWholeSecondsInTheirRanges) {
    BotsInMatch m(ModeGameType::Night1);
    m.OnlyBot(1);
    CharacterAI* bot = m.Bot(1);
    bot->SetEnabled(false);  // the test fires the hand itself
    ng::GameObject* thing = m.w.engine().CreateObject("Thing");
    thing->transform().SetPosition(bot->transform().position() + Vec3{2, 0, 0});
    struct Case {
        const char* tag;
        // A pointer to member lets the same loop read and reset a different cooldown field for
        // each tag.
        float CharacterAI::*cooldown;
        int lo, hi;
    };
    const Case cases[] = {{"ItemActivated", &CharacterAI::timeDelayOpenDoor, 3, 7},
                          {"Machine", &CharacterAI::timeTouchMachine, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        thing->SetTag(c.tag);
        // The wait is drawn, so thirty draws are checked against the range. No frame runs in
        // between, so the clock stands still.
        for (int attempt = 0; attempt < 30; ++attempt) {
            // Every attempt begins with both hands home, no attack under way and the cooldown
            // over; what the previous shot left behind would otherwise refuse this one.
            bot->ropeRight->isRopeShot = bot->ropeLeft->isRopeShot = false;
            bot->isAttack = false;
            bot->*c.cooldown = 0;
            bot->targetAction = thing;
            const float now = static_cast<float>(m.w.engine().time().time);
            bot->HandAttack();
            // The field holds the moment the cooldown ends, not its length. At time 10 a value of
            // 14 means a wait of 4 seconds.
            const float wait = bot->*c.cooldown - now;
            EXPECT_GE(wait, c.lo - 1e-3f);
            EXPECT_LE(wait, c.hi + 1e-3f);
            EXPECT_NEAR(wait, std::round(wait), 1e-3f);
            // Until then the hand is refused and the cooldown stays.
            const float set = bot->*c.cooldown;
            bot->ropeRight->isRopeShot = bot->ropeLeft->isRopeShot = false;
            bot->HandAttack();
            // Exact equality is right here: a refused hand must not write the field at all, so
            // there is no rounding to allow for.
            EXPECT_EQ(bot->*c.cooldown, set);
        }
    }
}

TEST(CharacterAITest, CaughtWhileWorkingASpotReleasesItUnfinishedAndStopsTheBot) {
    BotsInMatch m(ModeGameType::Night2, WithSpot());
    m.OnlyBot(1);
    CharacterAI* bot = m.Bot(1);
    MissionInGameController* spot = m.lc->listMissionIngame[0].Get();
    bot->transform().SetPosition({16, 7.7f, 0});
    ASSERT_TRUE(m.RunUntil([&] { return spot->waiting; }, 2));
    ng::GameObject* hand = m.w.engine().CreateObject("CatchPoint");
    bot->DeadState(BossType::Grabbo, &hand->transform());
    EXPECT_FALSE(bot->aiPath->canMove);
    EXPECT_FALSE(bot->aiPath->enabled());
    EXPECT_FALSE(bot->nameDisplay->gameObject().activeSelf());
    EXPECT_FALSE(spot->waiting);  // free for the player (or another bot) again
    // The two-bot test allows 3 seconds for the spot to finish, so work that went on after the
    // catch would have been counted by now.
    m.w.Run(3);
    EXPECT_FALSE(spot->waiting);
    EXPECT_FALSE(spot->completed);
    EXPECT_EQ(m.w.referee->currentCollectObject, 0);
}

TEST(CharacterAITest, TheLevelBuildersSpeedBoostReachesAtMostTwoBots) {
    int boostedMatches = 0;
    // Which bots get the boost depends on the seed, so eight matches are tried.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        BotsInMatch m(ModeGameType::Night1, ngtest::OpenLevel(40, 30), seed);
        int boosted = 0;
        for (size_t i = 1; i < m.lc->listCharacter.size(); ++i) {
            CharacterAI* bot = m.Bot(i);
            if (bot->plusSpeed == 0) continue;
            ++boosted;
            EXPECT_FLOAT_EQ(bot->plusSpeed, m.w.data->statsCharacter.skillplayer.plusSpeedMove);
            EXPECT_FLOAT_EQ(bot->percentAnimSpeed, 0.5f);
            EXPECT_FLOAT_EQ(bot->AgentSpeed(), 5.5f + bot->plusSpeed);
        }
        EXPECT_LE(boosted, 2);
        boostedMatches += boosted > 0;
    }
    // Guards against an empty pass: if no seed boosted a bot, the checks on boosted bots above
    // would never have run.
    EXPECT_GT(boostedMatches, 0);
}

TEST(CharacterAITest, BotsMeetingInADoorwayGetPastEachOtherAndNeverCrossAWall) {
    // A wall across the level at x 8..9 with one doorway two tiles wide at y 0.
    LevelData l = ngtest::OpenLevel(40, 30);
    // The blocks end at y -1 and begin at y 1, which leaves the doorway between them. Both bots
    // start level with it, on opposite sides.
    l.walls = {ngtest::Block(1, {8, -15}, {9, -1}), ngtest::Block(2, {8, 1}, {9, 15})};
    BotsInMatch m(ModeGameType::Night1, l);
    m.HideKeys();
    m.OnlyBot(1);
    m.lc->listCharacter[2]->gameObject().SetActive(true);
    CharacterAI* west = m.Bot(1);
    CharacterAI* east = m.Bot(2);
    west->transform().SetPosition({4, -0.3f, 0});
    east->transform().SetPosition({13, -0.3f, 0});
    bool crossedWall = false;
    for (int i = 0; i < 60 * 6; ++i) {
        // Keep each heading for the other side (their own arrivals would send them elsewhere).
        west->runEscape = east->runEscape = false;
        // Set anew before each frame, since a bot that arrives or flees would pick a destination
        // of its own.
        west->SetMarker({16, 0, 0});
        east->SetMarker({1, 0, 0});
        m.w.Frame();
        for (CharacterAI* b : {west, east}) {
            const Vec2 p = b->transform().position().xy();
            // The feet's centre is kSurvivorFeetRadius above the position, and that centre is what
            // must stay in the doorway. At x 8.5 a centre at y 1.2 would be inside the upper
            // block. The flag is kept once set, so a single bad frame fails the test.
            crossedWall |= p.x > 8 && p.x < 9 && std::fabs(p.y + kSurvivorFeetRadius) > 1;
        }
        // Ends early once both are through; the wall check comes first, so the last frame is
        // covered too.
        if (west->transform().position().x > 12 && east->transform().position().x < 5) break;
    }
    EXPECT_GT(west->transform().position().x, 12);
    EXPECT_LT(east->transform().position().x, 5);
    EXPECT_FALSE(crossedWall);
}

TEST(CharacterAITest, EndPosesStopTheBotAndMoreTimeResumesIt) {
    BotsInMatch m(ModeGameType::Night1);
    CharacterAI* bot = m.Bot(1);
    bot->LoseState();
    EXPECT_TRUE(bot->isLose);
    EXPECT_FALSE(bot->aiPath->canMove);
    m.w.Frame();
    bot->MoreTime();
    EXPECT_FALSE(bot->isLose);
    EXPECT_TRUE(bot->aiPath->canMove);
    EXPECT_TRUE(bot->isMove);
    const Vec2 from = bot->transform().position().xy();
    // Flags alone could be right on a bot that stands still, so it also has to cover ground.
    m.w.Run(1);
    EXPECT_GT(Vec2::Distance(from, bot->transform().position().xy()), 1.0f);
}

}  // namespace
