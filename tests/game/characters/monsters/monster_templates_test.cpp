// The six pooled monster templates: each builds its kind's figure; the AI kinds add the path agent
// and the right AI class.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/nav/path_agent.h"
#include "engine/render/light2d.h"
#include "game/characters/monsters/boss_control.h"
#include "monster_fixture.h"

namespace {

using ngtest::MonsterWorld;

// Instantiates every monster template from one table and checks how its components are wired, then
// casts the shared BossManager to the AI and the player class to check what differs between them.
// The templates are registered by the fixture's SetUp. The instances are left alive, so that the
// closing step can run a single frame and compare the graph states of all of them together.
TEST_F(MonsterWorld, EveryMonsterKindBuildsItsFigure) {
    struct Case {
        NamePrefabPool kind;
        BossType type;
        bool ai;
        // Whether the kind has an arm target, ik_Attack; both Grabbo kinds go without one.
        bool aims;
        const char* skeleton;
    };
    const Case cases[] = {
        {NamePrefabPool::BossGrabboAI, BossType::Grabbo, true, false, "grabbo"},
        {NamePrefabPool::BossStiltaAI, BossType::Stilta, true, true, "stilta"},
        {NamePrefabPool::BossClankoAI, BossType::Clanko, true, true, "clanko"},
        {NamePrefabPool::BossGrabbo_Control, BossType::Grabbo, false, false, "grabbo"},
        {NamePrefabPool::BossStilta_Control, BossType::Stilta, false, true, "stilta"},
        {NamePrefabPool::BossClanko_Control, BossType::Clanko, false, true, "clanko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MonsterTemplatePath(c.kind));
        ng::GameObject* o = engine.Instantiate(MonsterTemplatePath(c.kind));
        ASSERT_NE(o, nullptr);
        auto* m = o->GetComponent<BossManager>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->typeBoss, c.type);
        EXPECT_TRUE(o->CompareTag("Boss"));
        EXPECT_EQ(o->layer(), ng::PhysicsLayers::kBoss);
        ASSERT_TRUE(m->ske_animation && m->ske_animation->valid());
        EXPECT_EQ(m->ske_animation->skeletonData()->name, c.skeleton);
        ASSERT_TRUE(m->animator && m->animator->graph());
        EXPECT_TRUE(m->posCaught_character && m->posOriginRaycast && m->audioControl && m->animationControl);
        EXPECT_FLOAT_EQ(m->posCaught_character->transform().localScale().x, 0.5f);
        EXPECT_GT(m->currentSpeed, 0);
        // The layer is a number and the search wants a bit mask, so layer 3, for example, would be
        // 1 << 3 = 8.
        EXPECT_EQ(m->targetLayer, 1u << ng::PhysicsLayers::kPlayer);
        EXPECT_NE(o->GetComponentInChildren<ng::render::Light2D>(), nullptr);
        auto* ai = dynamic_cast<BossAI*>(m);
        // Checked in both directions: a player kind that turned out to be a BossAI fails as well.
        EXPECT_EQ(ai != nullptr, c.ai);
        if (ai) {
            EXPECT_TRUE(ai->aiPath);
            EXPECT_EQ(static_cast<bool>(ai->ik_Attack), c.aims);
            EXPECT_GT(ai->aiPath->bodyOffset.y, 0);  // the feet collider keeps the grid's clearance
        }
        auto* player = dynamic_cast<BossControl*>(m);
        EXPECT_EQ(player != nullptr, !c.ai);
        if (player) {
            EXPECT_TRUE(player->rb2D);
            EXPECT_EQ(static_cast<bool>(player->ik_Attack), c.aims);
            ASSERT_TRUE(player->warningAttack);
            // The marker starts switched off and appears only once a survivor is in reach.
            EXPECT_FALSE(player->warningAttack->activeSelf());
            ASSERT_TRUE(player->lightBodyNormal);
            EXPECT_GT(player->lightBodyNormal->outerRadius, 4.0f);  // the night as the monster sees it
            EXPECT_GT(player->plusSpeed, 0);
            // The stick moves this kind through its rigid body, so no path agent may steer it too.
            EXPECT_FALSE(o->GetComponent<ng::nav::PathAgent>());
        }
    }
    // A kind that is no monster gives an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(MonsterTemplatePath(NamePrefabPool::KeyLevel), "");
    // The graph starts a monster in its idle pose; the AI ones set off wandering at once.
    Frame();
    // The search by base class finds both sorts, and the cast picks the pose each must have after
    // one frame.
    for (BossManager* m : engine.FindObjectsOfType<BossManager>())
        EXPECT_EQ(m->stateAnim, dynamic_cast<BossAI*>(m) ? STATE_ANIM_BOSS::WALK : STATE_ANIM_BOSS::IDLE);
}

}  // namespace
