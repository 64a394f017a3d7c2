// The player's survivor in a match: deliveries by hand and by touch, mission spots, the end point,
// a catch reported to the referee.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/characters/survivors/character_control.h"
#include "game/characters/survivors/rope_control.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/level_support.h"
#include "game/match/level_template.h"
#include "game/match/match_fixture.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/single_joystick.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"
#include "support/save_folder.h"
#include "survivor_fixture.h"

namespace {

using ng::Vec2;
using ngtest::MatchWorld;
using ngtest::OpenLevel;

// A running match whose player the test steers. Start must come first: until then player and stick
// are null, and Steer writes through stick. Tests assert player before they use it.
struct PlayerInMatch {
    // Declared before w because members are built in order and destroyed in reverse: the save
    // folder is there before the world is built and outlives it.
    ngtest::SaveFolder folder;
    MatchWorld w;
    CharacterControl* player = nullptr;
    SingleJoystick* stick = nullptr;

    // Builds the night and level, takes the monsters out, then swaps in a stick the test can hold.
    // The closing frame runs with the monsters already inactive and the stick in place.
    LevelController* Start(ModeGameType night, const LevelData& level) {
        w.EnableAudio();
        LevelController* lc = w.StartFixture(night, TypeCharacter::Pipkin, level);
        w.Place();
        HoldMonsters();
        // The cast gives null when the first survivor is not a CharacterControl. Start then leaves
        // the stick unattached and the test's ASSERT_NE on player reports it.
        player = dynamic_cast<CharacterControl*>(lc->listCharacter[0].Get());
        stick = ngtest::BareStick(w.engine());
        if (player) player->SetJoystick(stick);
        w.Frame();
        return lc;
    }
    // The monsters are out of these tests: a catch would end them early.
    void HoldMonsters() {
        for (auto& monster : w.level->listMonster)
            if (monster) monster->gameObject().SetActive(false);
    }
    // Holds the stick until the condition holds (at most the given seconds).
    template <class Pred>
    bool Steer(ng::Vec3 input, Pred done, double seconds = 3) {
        stick->inputVector = input;
        bool ok = false;
        // The condition is asked before each frame, so one that already holds costs no steering.
        // The default 3 seconds allow at most 180 frames.
        for (int i = 0; i < seconds * 60 && !(ok = done()); ++i) w.Frame();
        stick->inputVector = {};
        // One more frame with the stick at zero, so the survivor has seen the release before the
        // test looks at it. The result was settled before this frame.
        w.Frame();
        return ok;
    }
};

// Two deliveries in one match, the first fetched by the hand and the second by walking over it.
// The referee's count must rise by exactly one for each.
TEST(SurvivorInMatch, EachCarryBroughtHomeCountsOnce) {
    PlayerInMatch m;
    m.w.hud.slots = {0, 1, 2, 3, 4, 5};
    LevelController* lc = m.Start(ModeGameType::Night1, OpenLevel(40, 30));
    ASSERT_NE(m.player, nullptr);
    TargetKeyLevel* start = lc->startPoint.Get();
    const Vec2 home = m.player->transform().position().xy();

    // By hand: the red ring shows, the hand brings the object and the start point's marker guides home.
    KeyLevel* first = lc->lstKey[0].Get();
    // Four units to the right of the survivor. The frame that follows lets the survivor pick its
    // target before targetAction is read.
    first->transform().SetPosition({home.x + 4, home.y, 0});
    m.w.Frame();
    ASSERT_EQ(m.player->targetAction.Get(), &first->gameObject());
    EXPECT_TRUE(m.player->warningRed->activeSelf());
    m.player->HandAttack();
    // Long enough for the hand to fly out and come home with the object: isRopeShot is expected to
    // be false again below.
    m.w.Run(0.8);
    EXPECT_EQ(m.w.Played("CollectItem"), 1u);
    ASSERT_EQ(m.player->keyDrop.Get(), first);
    EXPECT_TRUE(m.player->isCarry);
    EXPECT_FALSE(m.player->ropeRight->isRopeShot);
    EXPECT_TRUE(level::MarkerShown(start->waystartpoint));
    // Carrying alone adds nothing to the count. Walking up to the start point hands the object
    // over, which also empties the hands and returns currentBox to 0.
    ASSERT_TRUE(m.Steer({0, 1, 0}, [&] { return m.w.referee->currentCollectObject == 1; }));
    EXPECT_FALSE(m.player->isCarry);
    EXPECT_EQ(m.player->currentBox, 0);
    EXPECT_FALSE(first->gameObject().activeSelf());  // delivered objects stay out of the level

    // By touch, then home again: one more.
    KeyLevel* second = lc->lstKey[1].Get();
    // Placed four units below where the survivor now stands, so walking down meets it. HandAttack
    // is not called this time.
    second->transform().SetPosition(m.player->transform().position() + ng::Vec3{0, -4, 0});
    ASSERT_TRUE(m.Steer({0, -1, 0}, [&] { return m.player->keyDrop.Get() == second; }));
    ASSERT_TRUE(m.Steer({0, 1, 0}, [&] { return m.w.referee->currentCollectObject == 2; }));
    // Half a second more with the stick released must not count the same object again.
    m.w.Run(0.5);
    EXPECT_EQ(m.w.referee->currentCollectObject, 2);
    EXPECT_GT(m.w.Played("CharacterFootStep"), 2u);  // the run's footstep events
}

// The same walk through the same spot on two nights, each in a fresh match. Only what is expected
// of the referee and the spot differs.
TEST(SurvivorInMatch, MissionSpotIsClaimedOnTheSecondNightOnly) {
    for (ModeGameType night : {ModeGameType::Night2, ModeGameType::Night1}) {
        SCOPED_TRACE(static_cast<int>(night));
        PlayerInMatch m;
        LevelData l = OpenLevel(40, 30);
        // The spot spans x from 3 to 5. The first walk ends just past x = 4, inside it, and the
        // second past x = 8, well beyond it.
        l.missionSpots = {{1, {{3, -4}, {5, -2}}, {4, -3}, false, MissionIngameName::RebootWifi, {4, -3}}};
        LevelController* lc = m.Start(night, l);
        ASSERT_NE(m.player, nullptr);
        MissionInGameController* spot = lc->listMissionIngame[0].Get();
        const bool claims = night == ModeGameType::Night2;
        m.Steer({1, 0, 0}, [&] { return m.player->transform().position().x > 4; });
        EXPECT_EQ(m.w.referee->activeMission,
                  claims ? MissionIngameName::RebootWifi : MissionIngameName::None);
        EXPECT_EQ(spot->waiting, claims);
        m.Steer({1, 0, 0}, [&] { return m.player->transform().position().x > 8; });
        // Walking out gives the mission up, so on both nights the referee must be back to None and
        // the spot no longer waiting.
        EXPECT_EQ(m.w.referee->activeMission, MissionIngameName::None);
        EXPECT_FALSE(spot->waiting);
    }
}

TEST(SurvivorInMatch, EndPointOfTheMachineNightWinsOnceItIsOpen) {
    PlayerInMatch m;
    LevelData l = OpenLevel(40, 30);
    l.endPoint = LevelArea{7, {{6, -4}, {8, -2}}, {7, -3}};
    LevelController* lc = m.Start(ModeGameType::Night3, l);
    ASSERT_NE(m.player, nullptr);
    EXPECT_TRUE(m.w.referee->isTargetEnd);
    // With an end point still to reach, a full count does not win by itself: isWin stays false and
    // the end point becomes active instead.
    m.w.referee->CheckWin(TypeCharacter::Pipkin, 9);  // the machines are done: the end point opens
    EXPECT_FALSE(m.w.referee->isWin);
    ASSERT_TRUE(lc->targetMoveEnd->gameObject().activeSelf());
    // The end point spans x from 6 to 8, so holding the stick to the right walks the survivor into
    // it.
    ASSERT_TRUE(m.Steer({1, 0, 0}, [&] { return m.w.referee->isWin; }));
    EXPECT_FALSE(m.w.referee->isTargetEnd);
    EXPECT_EQ(m.w.referee->currentCollectObject, 9);  // reaching it adds nothing
    EXPECT_TRUE(m.player->isWin);
    EXPECT_EQ(m.w.Played("Wee"), 1u);
}

// Switches sit on the edge of their wall: from a free spot beside each one the left hand must
// still count it as a target (another switch may be nearer).
TEST(SurvivorInMatch, EveryDoorSwitchOfTheLevelsCanBeTargetedFromBesideIt) {
    for (int n = 1; n <= kLevelTemplateCount; ++n) {
        SCOPED_TRACE("Level_" + std::to_string(n));
        PlayerInMatch m;
        // This small level only supplies the match around the test. The level under test is
        // instantiated on its own further down, so Start is not used.
        m.w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin,
                         OpenLevel(10, 10));  // the pool and referee
        m.w.Place();
        m.HoldMonsters();
        m.player = dynamic_cast<CharacterControl*>(m.w.level->listCharacter[0].Get());
        ASSERT_NE(m.player, nullptr);
        // The stick is not kept in m.stick, which stays null, so Steer cannot be used here. The
        // survivor is placed by setting its position.
        m.player->SetJoystick(ngtest::BareStick(m.w.engine()));
        ng::GameObject* level = m.w.engine().Instantiate("Levels/Level_" + std::to_string(n));
        ASSERT_NE(level, nullptr);
        m.w.Frame();
        auto* physics = m.w.engine().GetSystem<ng::PhysicsWorld>();
        for (auto& k : m.w.level->lstKey)
            if (k) k->gameObject().SetActive(false);  // nothing nearer than the switch
        int switches = 0;
        for (DoorObject* door : level->GetComponentsInChildren<DoorObject>()) {
            for (size_t i = 0; i < door->transform().childCount(); ++i) {
                ng::Transform* sw = door->transform().GetChild(i);
                if (!sw->gameObject().CompareTag(DoorObject::kArmedTag)) continue;
                ++switches;
                const Vec2 at = sw->position().xy();
                bool seen = false;
                // Twelve spots: k % 4 picks the direction and k / 4 the distance, farthest first.
                // For example k = 5 tries one unit above the switch.
                for (int k = 0; k < 12; ++k) {
                    const Vec2 dir[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
                    const float away[] = {1.5f, 1.0f, 0.6f};
                    const Vec2 spot = at + dir[k % 4] * away[k / 4];
                    // A spot with a wall within 0.3 is skipped, as the survivor could not stand
                    // there. If every spot is blocked, seen stays false and the switch is
                    // reported.
                    if (physics->OverlapCircle(spot, 0.3f, 1u << ng::PhysicsLayers::kWall, false)) continue;
                    m.player->transform().SetPosition({spot.x, spot.y, 0});
                    m.w.Frame();
                    m.w.Frame();
                    // Being anywhere in the target list is enough, and one good spot out of the
                    // twelve settles it.
                    for (const auto& t : m.player->lstTargetAttack) seen |= t.Get() == &sw->gameObject();
                }
                EXPECT_TRUE(seen) << sw->gameObject().name() << " at " << at.x << "," << at.y;
            }
        }
        ng::log::Info("Level_" + std::to_string(n) + ": " + std::to_string(switches) + " switches");
    }
}

TEST(SurvivorInMatch, CaughtPlayerReportsTheDefeat) {
    PlayerInMatch m;
    m.Start(ModeGameType::Night1, OpenLevel(40, 30));
    ASSERT_NE(m.player, nullptr);
    ng::GameObject* catchPoint = m.w.engine().CreateObject("CatchPoint");
    // The monsters are inactive, so the catch is made by calling DeadState directly with a
    // transform to hang from. The defeat must be known at once, before another frame runs.
    m.player->DeadState(BossType::Grabbo, &catchPoint->transform());
    EXPECT_TRUE(m.w.referee->isLose);
    EXPECT_TRUE(m.w.hud.Called("CheckStateAlive true 0 0"));
    m.w.Run(0.5);
    EXPECT_EQ(m.w.Played("Helpme"), 1u);  // once it hangs on the monster
}

}  // namespace
