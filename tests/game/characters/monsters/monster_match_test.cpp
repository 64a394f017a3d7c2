// An AI monster in a real survivor match: placed by the level builder on the night's level, it
// wanders, finds the standing bots, catches them and drops them into the level's vents.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/nav/path_agent.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/match/match_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

TEST(MonsterMatch, TheFirstNightsMonsterHuntsTheBotsOnARealLevel) {
    ngtest::SaveFolder folder;
    ngtest::LogCapture logs;
    ngtest::MatchWorld w(7);
    RegisterSurvivorTemplates(w.engine());  // real bots with bodies, standing where they are put
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    ASSERT_NE(lc, nullptr);
    w.Place();
    ASSERT_EQ(lc->listMonster.size(), 1u);
    auto* m = dynamic_cast<BossGrabbo*>(lc->listMonster[0].Get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->aiPath->grid(), &lc->pathGrid);
    EXPECT_EQ(m->target->transform().parent(), &lc->targetchar_point->transform());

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
