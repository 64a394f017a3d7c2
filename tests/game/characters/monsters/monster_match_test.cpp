// An AI monster in a real survivor match: placed by the level builder on the night's level, it
// wanders, finds the standing bots, catches them and drops them into the level's vents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/input.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/monsters/boss_control.h"
#include "game/characters/monsters/monster_autopilot.h"
#include "game/match/control_button_player.h"
#include "game/match/holepipe_control.h"
#include "game/match/match_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace ngtest {
// Steps until the condition holds or the seconds run out; true when it held.
template <class F>
bool RunFor(MatchWorld& w, F condition, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (condition()) return true;
        w.Frame();
    }
    return condition();
}
}  // namespace ngtest

namespace {

TEST(MonsterMatch, TheFirstNightsMonsterHuntsTheBotsOnARealLevel) {
    ngtest::SaveFolder folder;
    ngtest::LogCapture logs;
    ngtest::MatchWorld w(7);
    RegisterSurvivorTemplates(w.engine());  // real bots with bodies
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    ASSERT_NE(lc, nullptr);
    w.Place();
    ASSERT_EQ(lc->listMonster.size(), 1u);
    auto* m = dynamic_cast<BossGrabbo*>(lc->listMonster[0].Get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->aiPath->grid(), &lc->pathGrid);
    EXPECT_EQ(m->target->transform().parent(), &lc->targetchar_point->transform());

    // The bots stand where they are put (path agents off), neither roaming nor fleeing.
    for (auto& h : lc->listCharacter)
        if (auto* agent = h ? h->GetComponent<ng::nav::PathAgent>() : nullptr) agent->SetEnabled(false);
    // Bots only: the player's survivor stays out of reach, so the match is not lost on its catch.
    lc->listCharacter[0]->gameObject().SetLayer(ng::PhysicsLayers::kDefault);
    // The bots wait at the start point, far across the level: bring one to a roaming point near the
    // monster, in the open.
    const ng::Vec2 at = m->transform().position().xy();
    ng::Vec3 near{};
    float best = 1e9f;
    for (const ng::Vec3& p : lc->listPosGrid) {
        const float d = ng::Vec2::Distance(p.xy(), at);
        if (d >= 4 && d < best) {
            best = d;
            near = p;
        }
    }
    ASSERT_LT(best, 1e9f);
    lc->listCharacter[1]->transform().SetPosition(near);
    bool ran = false, carried = false;
    int dropped = 0;
    for (int frame = 0; frame < 60 * 20 && dropped < 1; ++frame) {
        w.Frame();
        ran = ran || m->state_machine == STATEBOSS_MACHINE::RUN;
        carried = carried || m->isCarry;
        dropped = static_cast<int>(
            std::count_if(lc->listCharacter.begin() + 1, lc->listCharacter.end(), [](auto& h) {
                CharacterManager* c = h.Get();
                return c && c->isDead && c->ske_animation->skeleton()->color.a == 0;
            }));
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(carried);
    EXPECT_GE(dropped, 1);
    EXPECT_FALSE(logs.ContainsSubstring("no roaming position"));
}

}  // namespace

namespace {

// The player plays each monster on a real level: every bot the hand catches is reported, each catch
// is dropped into a vent before the next, and the fifth catch wins the night while it is still
// carried.
TEST(MonsterMatch, ThePlayerMonsterCatchesEveryBotAndWins) {
    struct Case {
        TypeCharacter played;
        ModeGameType night;
        const char* level;
    };
    const Case cases[] = {
        {TypeCharacter::GrabboMonster, ModeGameType::Night1, "Levels/Level_1"},
        {TypeCharacter::StiltaMonster, ModeGameType::Night2, "Levels/Level_4"},
        {TypeCharacter::ClankoMonster, ModeGameType::Night3, "Levels/Level_6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.played));
        ngtest::SaveFolder folder;
        ngtest::MatchWorld w(3);
        RegisterSurvivorTemplates(w.engine());
        LevelController* lc = w.Start(c.night, c.played, c.level);
        ASSERT_NE(lc, nullptr);
        w.Place();
        ASSERT_EQ(lc->listMonster.size(), 1u);
        auto* m = dynamic_cast<BossControl*>(lc->listMonster[0].Get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->PlayedAs(), c.played);
        EXPECT_EQ(w.referee->_bossControl.Get(), &m->gameObject());
        ASSERT_EQ(lc->listCharacter.size(), 5u);
        ASSERT_FALSE(lc->holepipelist.empty());
        HolepipeControl* vent = lc->holepipelist[0].Get();
        // Two neighbouring roaming positions, both clear of walls and far from the bots waiting at
        // the start point: the monster stands on one and each bot is put on the other.
        ng::Vec3 spot{}, beside{};
        float farthest = -1;
        const ng::Vec2 start = lc->startPoint->transform().position().xy();
        for (const ng::Vec3& p : lc->listPosGrid)
            for (const ng::Vec3& q : lc->listPosGrid)
                if (std::fabs(q.x - p.x - 2) < 1e-3f && std::fabs(q.y - p.y) < 1e-3f &&
                    ng::Vec2::Distance(p.xy(), start) > farthest) {
                    farthest = ng::Vec2::Distance(p.xy(), start);
                    spot = p;
                    beside = q + ng::Vec3{0, 0.2f, 0};
                }
        ASSERT_GT(farthest, 8.0f);
        for (size_t i = 0; i < lc->listCharacter.size(); ++i) {
            SCOPED_TRACE(i);
            CharacterManager* bot = lc->listCharacter[i].Get();
            if (i > 0) {
                // Into the vent with the last catch.
                m->transform().SetPosition(vent->transform().position());
                ASSERT_TRUE(ngtest::RunFor(
                    w, [&] { return !m->isCarry; }, 2));
            }
            // The bot stands beside the monster, in the open.
            m->transform().SetPosition(spot);
            bot->transform().SetPosition(beside);
            w.Run(0.1);
            ASSERT_TRUE(m->MarkerShown());
            ControlButtonPlayer::hooks().monsterSetAttack();
            EXPECT_TRUE(bot->isDead);
            const auto caught = static_cast<int32_t>(i + 1);
            ASSERT_TRUE(ngtest::RunFor(
                w, [&] { return w.referee->currentKillEnemy == caught; }, 3));
            EXPECT_EQ(m->characterCaught.Get() == bot, i < 4);
            EXPECT_EQ(w.referee->isWin, i == 4);
        }
        EXPECT_TRUE(m->isWin);
        EXPECT_FALSE(m->isCarry);  // the last catch vanished for the end pose
        w.Run(2);
        EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::WIN);
        EXPECT_EQ(std::count(w.env->pushed.begin(), w.env->pushed.end(), "Popup/WinPopup"), 1);
    }
}

// A night on the fifth level where the monster once stood in its walk for the rest of the match,
// pressed against the end of a wall on its way west at about (12.4, 1.7): it now walks under the wall's
// end to its marker, and over the rest of the night never stands still in its walk for long.
TEST(MonsterMatch, TheFifthLevelsMonsterWalksPastTheWallEndWhereItOnceStood) {
    ngtest::SaveFolder folder;
    ngtest::MatchWorld w(9);
    RegisterSurvivorTemplates(w.engine());
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin, "Levels/Level_5");
    ASSERT_NE(lc, nullptr);
    w.Place();
    auto* m = dynamic_cast<BossAI*>(lc->listMonster[0].Get());
    ASSERT_NE(m, nullptr);
    for (auto& h : lc->listCharacter)
        h->gameObject().SetLayer(ng::PhysicsLayers::kDefault);  // nobody to chase
    m->transform().SetPosition({14.3f, 2.2f, 0});
    m->target->transform().SetPosition({-7, 2, 0});
    ASSERT_TRUE(ngtest::RunFor(
        w,
        [&] {
            return ng::Vec2::Distance(m->transform().position().xy(), {-7, 2}) < BossAI::kArriveDistance;
        },
        12));
    EXPECT_EQ(m->lostWays, 0);

    ng::Vec2 anchor = m->transform().position().xy();
    double still = 0, longest = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        w.Frame();
        if (m->isWin || m->isLose) break;  // the night is over (the bots may win it): it stands
        const ng::Vec2 at = m->transform().position().xy();
        if (m->state_machine != STATEBOSS_MACHINE::WALK || m->isScan ||
            ng::Vec2::Distance(at, anchor) > 0.5f) {
            anchor = at;
            still = 0;
        } else {
            still += 1.0 / 60;
            longest = std::max(longest, still);
        }
    }
    EXPECT_LT(longest, 3.0);
}

}  // namespace

namespace {

// The autoplay's pilot plays the monster through the player's controls: the gamepad stick and the
// hand action, which the HUD's hand button turns into the attack. Bots standing at the start point
// are found, caught and carried into vents.
TEST(MonsterMatch, TheAutopilotHuntsThroughTheStickAndTheHandButton) {
    ngtest::SaveFolder folder;
    ngtest::MatchWorld w(3);
    RegisterSurvivorTemplates(w.engine());
    auto* input = w.engine().AddSystem<ng::InputSystem>(false);
    w.engine().CreateObject("attackHandBtn")->AddComponent<ControlButtonPlayer>()->type_buttoncontrol =
        TYPE_BUTTONCONTROL::HANDSHOOT;
    LevelController* lc = w.Start(ModeGameType::Night3, TypeCharacter::ClankoMonster, "Levels/Level_6");
    ASSERT_NE(lc, nullptr);
    w.Place();
    auto* m = dynamic_cast<BossControl*>(lc->listMonster[0].Get());
    ASSERT_NE(m, nullptr);
    auto* pilot = m->gameObject().AddComponent<MonsterAutopilot>();
    bool roamed = false, chased = false, ran = false;
    int dropped = 0;
    for (int frame = 0; frame < 60 * 45 && w.referee->currentKillEnemy < 2; ++frame) {
        w.Frame();
        roamed = roamed || pilot->goal() == MonsterAutopilot::Goal::Roam;
        chased = chased || pilot->goal() == MonsterAutopilot::Goal::Chase;
        ran = ran ||
              (m->isRun &&
               std::fabs(input->GetAxisRaw("Horizontal")) + std::fabs(input->GetAxisRaw("Vertical")) > 0);
    }
    EXPECT_TRUE(roamed);
    EXPECT_TRUE(chased);
    EXPECT_TRUE(ran);
    EXPECT_GE(w.referee->currentKillEnemy, 2);
    for (auto& h : lc->listCharacter)
        if (CharacterManager* c = h.Get(); c && c->isDead && c->ske_animation->skeleton()->color.a == 0)
            ++dropped;
    EXPECT_GE(dropped, 1);  // the first catch went down a vent before the second
}

}  // namespace
