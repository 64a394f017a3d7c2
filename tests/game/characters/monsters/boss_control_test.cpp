// The monsters the player steers, on a small level without a referee: the stick and the keyboard,
// facing, the within-reach marker, the hand button's catch and miss, the aim point, carrying to a
// vent, the skills, the end poses and more time.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_afterimage.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/input.h"
#include "engine/render/light2d.h"
#include "game/characters/monsters/boss_control.h"
#include "game/match/control_button_player.h"
#include "monster_fixture.h"

namespace {

using ng::Vec2;
using ngtest::MonsterWorld;

// Steers one monster at a time by writing pilotInput or injecting keys, steps the engine, and
// reads back the body's velocity, the graph's state, the marker and the catch flags. The stick
// value stays in force until a test overwrites it, so a single assignment covers many frames.
// Presses of the hand go through the shared ControlButtonPlayer hook, not through a method of the
// monster. Vents, and any survivor that must be seen from the start, are placed before Player,
// because Player already steps one frame.
class BossControlTest : public MonsterWorld {
  protected:
    // Takes only the _Control kinds: the AI kinds carry BossAI instead, and the lookup would give
    // null. The frame before the return lets the monster start up, so callers can read its fields
    // at once.
    BossControl* Player(NamePrefabPool kind, Vec2 at) {
        ng::GameObject* o = engine.Instantiate(MonsterTemplatePath(kind), level->character_point.Get());
        o->transform().SetPosition({at.x, at.y, 0});
        auto* m = o->GetComponent<BossControl>();
        Frame();
        return m;
    }
    // The HUD's hand button, as a press reaches the monster.
    static void PressHand() {
        // The hook can be empty, so it is tested before the call; a press with nothing installed
        // does nothing.
        if (auto& f = ControlButtonPlayer::hooks().monsterSetAttack) f();
    }
    // The figure is mirrored by the sign of its skeleton's horizontal scale: 1 faces right, -1
    // faces left.
    static float FacingOf(BossControl* m) { return m->ske_animation->skeleton()->scaleX; }
    // The speed the monster was set to this step, before the body's damping took its share.
    static float SpeedOf(BossControl* m) {
        // Undoes a damping step that divides the speed by 1 + step * damping. With a step of 0.02
        // and a damping of 5 the divisor is 1.1, so a speed set to 4.4 is read back as 4 and
        // restored to 4.4 here.
        return m->rb2D->velocity().Length() * (1 + ng::Time::kFixedDeltaTime * m->rb2D->linearDamping());
    }
};

TEST_F(BossControlTest, TheStickRunsTheMonsterOnlyOnceItsGraphRunsAndTurnsItToTheRun) {
    BossControl* m = Player(NamePrefabPool::BossStilta_Control, {0, 0});
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::IDLE);
    m->pilotInput = Vec2{-1, 0};
    Frame();
    EXPECT_TRUE(m->isRun);
    EXPECT_LT(m->rb2D->velocity().Length(), 1e-4f);
    // Until the graph runs the physics step leaves the body alone.
    STATE_ANIM_BOSS entered = m->stateAnim;
    // The frame above may already have moved the graph on, so idle is forced for one physics step
    // called by hand. The entered state is put back afterwards, so the wait for RUN goes on from
    // what the graph had reported.
    m->stateAnim = STATE_ANIM_BOSS::IDLE;
    m->OnFixedUpdate();
    EXPECT_LT(m->rb2D->velocity().Length(), 1e-4f);
    m->stateAnim = entered;
    ASSERT_TRUE(RunUntil([&] { return m->stateAnim == STATE_ANIM_BOSS::RUN; }, 0.5));
    Run(0.5);
    EXPECT_NEAR(SpeedOf(m), m->currentSpeed, 1e-3f);
    EXPECT_LT(m->rb2D->velocity().x, 0);
    EXPECT_LT(At(m).x, -1.0f);
    EXPECT_FLOAT_EQ(m->dir_face.x, -BossControl::kFacing);
    EXPECT_FLOAT_EQ(FacingOf(m), -1);
    // A diagonal push runs at the same speed, and letting go stands the monster in its idle.
    m->pilotInput = Vec2{1, 1};
    Run(0.3);
    // The push (1, 1) is about 1.41 long; used without normalising, it would run the monster at
    // 1.41 times currentSpeed and fail here.
    EXPECT_NEAR(SpeedOf(m), m->currentSpeed, 1e-3f);
    EXPECT_FLOAT_EQ(FacingOf(m), 1);
    m->pilotInput = Vec2{};
    Run(1);
    EXPECT_FALSE(m->isRun);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::IDLE);
    EXPECT_LT(m->rb2D->velocity().Length(), 0.05f);
    EXPECT_FLOAT_EQ(FacingOf(m), 1);  // the facing stays
}

TEST_F(BossControlTest, TheKeyboardStandsInForAnIdleStick) {
    // The fixture adds no input system, so this test brings its own. pilotInput is left untouched,
    // which makes the key the one source of movement.
    auto* input = engine.AddSystem<ng::InputSystem>(false);
    BossControl* m = Player(NamePrefabPool::BossGrabbo_Control, {0, 0});
    input->InjectKey("Right", true);
    Run(0.6);
    EXPECT_TRUE(m->isRun);
    EXPECT_GT(m->move_arrow.x, 0.5f);
    EXPECT_GT(At(m).x, 0.5f);
    // An injected key counts as held until it is released, so without this line the monster would
    // run on.
    input->InjectKey("Right", false);
    Run(0.3);
    EXPECT_FALSE(m->isRun);
}

TEST_F(BossControlTest, TheMarkerShowsOnlyForASurvivorInReachAndInSight) {
    struct Case {
        const char* what;
        Vec2 bot;
        bool behindWall;
        bool hidden;
        bool shown;
    };
    const Case cases[] = {
        {"in the open, in reach", {2, 0.5f}, false, false, true},
        {"beyond the attack box", {4, 0}, false, false, false},
        {"behind a wall", {2, 0}, true, false, false},
        {"hidden (off the Player layer)", {2, 0}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wall spans x 0.9 to 1.2 and y -1.5 to 1.5, across the straight line from the monster
        // at the origin to the survivor at (2, 0). That distance is within reach, so only the
        // sight line can refuse it.
        ng::GameObject* wall = c.behindWall ? Wall({0.9f, -1.5f}, {1.2f, 1.5f}) : nullptr;
        CharacterManager* bot = Bot(1, c.bot);
        // The monster searches with a mask of the Player layer alone, so changing the layer hides
        // the survivor without moving it.
        if (c.hidden) bot->gameObject().SetLayer(ng::PhysicsLayers::kDefault);
        BossControl* m = Player(NamePrefabPool::BossClanko_Control, {0, 0});
        Frame();
        EXPECT_EQ(m->MarkerShown(), c.shown);
        // Comparing two truth values checks both directions: a shown case must target this
        // survivor, the others must not.
        EXPECT_EQ(m->targetAction.Get() == &bot->gameObject(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(m->minTarget, Vec2::Distance(At(bot), At(m)), 1e-3f);
            // The reticle sits on the survivor.
            ng::Transform* reticle = m->warningAttack->transform().Find("Reticle");
            ASSERT_NE(reticle, nullptr);
            EXPECT_LT(Vec2::Distance(reticle->position().xy(), At(bot)), 1e-3f);
            // Out of reach again: no target, no marker.
            bot->transform().SetPosition({9, 6, 0});
            Frame();
            EXPECT_FALSE(m->MarkerShown());
            EXPECT_FALSE(m->targetAction);
        }
        // Each case clears its own objects and steps a frame, so that the next one does not meet a
        // leftover survivor or wall.
        engine.Destroy(&m->gameObject());
        engine.Destroy(&bot->gameObject());
        if (wall) engine.Destroy(wall);
        Frame();
    }
}

TEST_F(BossControlTest, TheHandButtonWithNobodyInReachSwingsIntoTheVoid) {
    CharacterManager* bot = Bot(1, {6, 0});
    BossControl* m = Player(NamePrefabPool::BossStilta_Control, {0, 0});
    // A short run is what turns the monster; the facing outlasts the stick, so the miss below must
    // reach to the left.
    m->pilotInput = Vec2{-1, 0};  // facing left
    Run(0.2);
    m->pilotInput = Vec2{};
    Frame();
    PressHand();
    EXPECT_TRUE(m->isAttack);
    EXPECT_FALSE(m->isCarry);
    // The arm reaches straight ahead, the way the monster faces.
    const ng::Vec3 aim = m->ik_Attack->transform().localPosition();
    // The aim is a local position: the facing mirrors x, while y stays as it is.
    EXPECT_FLOAT_EQ(aim.x, -BossControl::kMissReach.x);
    EXPECT_FLOAT_EQ(aim.y, BossControl::kMissReach.y);
    ASSERT_TRUE(RunUntil([&] { return m->stateAnim == STATE_ANIM_BOSS::ATTACKSLIP; }, 0.5));
    ASSERT_TRUE(RunUntil([&] { return !m->isAttack; }, 3));
    EXPECT_FALSE(bot->isDead);
    EXPECT_FALSE(m->characterCaught);
    // It steers again.
    m->pilotInput = Vec2{1, 0};
    Run(0.5);
    EXPECT_TRUE(m->isRun);
}

TEST_F(BossControlTest, ACatchIsCarriedToTheNearestVentAndTheHandRestsMeanwhile) {
    // From the origin this vent is 6 units away and the other about 11.7, so the choice of the
    // nearest is unambiguous.
    HolepipeControl* near = Vent({-6, 0});
    Vent({10, 6});
    CharacterManager* bot = Bot(1, {-2, 0.5f});
    CharacterManager* other = Bot(2, {9, -6});
    BossControl* m = Player(NamePrefabPool::BossStilta_Control, {0, 0});
    Frame();
    ASSERT_TRUE(m->MarkerShown());
    PressHand();
    ASSERT_TRUE(m->isAttack);
    EXPECT_TRUE(m->isCarry);
    // The catch counts within the press itself, with no frame in between. characterCaught is
    // filled only later, as the swing plays out.
    EXPECT_TRUE(bot->isDead);
    EXPECT_FALSE(m->MarkerShown());  // the caught survivor is out of reach from the catch on
    EXPECT_EQ(bot->gameObject().layer(), ng::PhysicsLayers::kDefault);
    // Stilta's arm reaches for the survivor.
    EXPECT_LT(Vec2::Distance(m->ik_Attack->transform().position().xy(), At(bot)), 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return m->characterCaught.Get() == bot; }, 3));
    EXPECT_FALSE(m->isAttack);
    EXPECT_FALSE(m->MarkerShown());
    EXPECT_LT(Vec2::Distance(m->startPosMove.xy(), At(near)), 1e-4f);

    // Carrying: another survivor in reach shows no marker and the hand does nothing.
    other->transform().SetPosition({1.5f, 0.3f, 0});
    Run(0.6);
    EXPECT_FALSE(m->MarkerShown());
    PressHand();
    EXPECT_FALSE(m->isAttack);
    EXPECT_FALSE(other->isDead);
    EXPECT_EQ(bot->transform().parent(), &m->posCaught_character->transform());

    // Run it into the vent, carrying faster than running.
    other->transform().SetPosition({9, -6, 0});
    m->pilotInput = Vec2{-1, 0};
    ASSERT_TRUE(RunUntil([&] { return m->stateAnim == STATE_ANIM_BOSS::RUNCARRY; }, 1));
    Run(0.2);
    EXPECT_NEAR(SpeedOf(m), m->currentSpeed + m->plusSpeed, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !m->isCarry; }, 3));
    // A dropped survivor is made fully transparent, not destroyed, so its skeleton can still be
    // read.
    EXPECT_FLOAT_EQ(Alpha(bot), 0);
    EXPECT_EQ(near->state_holepipe, STATE_HOLEPIPE::OPEN);
    EXPECT_FALSE(m->characterCaught);
    // Free hands again.
    m->pilotInput = Vec2{};
    // The monster now stands at the vent, so the offset is taken from its current position.
    other->transform().SetPosition(m->transform().position() + ng::Vec3{1.5f, 0.3f, 0});
    Run(0.2);
    EXPECT_TRUE(m->MarkerShown());
    PressHand();
    EXPECT_TRUE(other->isDead);
}

TEST_F(BossControlTest, GrabboAttacksWhereItStands) {
    CharacterManager* bot = Bot(1, {1.8f, 0});
    BossControl* m = Player(NamePrefabPool::BossGrabbo_Control, {0, 0});
    Frame();
    // Grabbo has no arm target to aim, so the catch has to work with ik_Attack empty.
    EXPECT_FALSE(m->ik_Attack);
    PressHand();
    EXPECT_TRUE(bot->isDead);
    EXPECT_TRUE(RunUntil([&] { return m->characterCaught.Get() == bot; }, 3));
}

TEST_F(BossControlTest, SkillsLightTheMapAndBoostTheRun) {
    // The skill takes its boost from this record, so the value is set before the skill is used.
    data->statsCharacter.skillplayer.plusSpeedMove = 3;
    BossControl* m = Player(NamePrefabPool::BossClanko_Control, {0, 0});
    ng::render::Light2D* light = m->lightBodyNormal.Get();
    ASSERT_NE(light, nullptr);
    const float normal = light->outerRadius;
    EXPECT_LT(normal, 20.0f);
    m->GlobalLight_Skill();
    // Equal inner and outer radii leave no fading rim, and zero shadow intensity keeps walls from
    // darkening the map.
    EXPECT_FLOAT_EQ(light->innerRadius, BossControl::kGlobalLightRadius);
    EXPECT_FLOAT_EQ(light->outerRadius, BossControl::kGlobalLightRadius);
    EXPECT_FLOAT_EQ(light->shadowIntensity, 0);

    m->Accelation_Skill();
    EXPECT_FLOAT_EQ(m->skillSpeed, 3);
    EXPECT_FLOAT_EQ(m->percentAnimSpeed, 0.5f);
    m->pilotInput = Vec2{0, 1};
    ASSERT_TRUE(RunUntil([&] { return m->stateAnim == STATE_ANIM_BOSS::RUN; }, 0.5));
    Run(0.1);
    EXPECT_NEAR(SpeedOf(m), m->currentSpeed + 3, 1e-3f);
    EXPECT_TRUE(m->TrailOn());
    m->pilotInput = Vec2{};
    Frame();
    // The boost alone does not keep the trail on; it goes out once the monster stops running.
    EXPECT_FALSE(m->TrailOn());
}

TEST_F(BossControlTest, EndPosesHideTheMarkerAndTrailAndMoreTimeHandsTheStickBack) {
    CharacterManager* bot = Bot(1, {2, 0.5f});
    BossControl* m = Player(NamePrefabPool::BossStilta_Control, {0, 0});
    m->Accelation_Skill();
    m->pilotInput = Vec2{0, -1};
    // Both must be on first, or the checks after LoseState would pass without anything having been
    // switched off.
    ASSERT_TRUE(RunUntil([&] { return m->TrailOn() && m->MarkerShown(); }, 1));
    m->LoseState();
    EXPECT_TRUE(m->isLose);
    EXPECT_FALSE(m->MarkerShown());
    EXPECT_FALSE(m->TrailOn());
    Run(0.5);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::LOSE);
    PressHand();  // the match is over: the hand does nothing
    EXPECT_FALSE(m->isAttack);
    EXPECT_FALSE(bot->isDead);
    // The stick is still pushed down here, so standing still shows that the lose state overrides
    // it.
    const Vec2 lostAt = At(m);
    Run(0.5);
    EXPECT_LT(Vec2::Distance(At(m), lostAt), 0.05f);

    m->MoreTime();
    EXPECT_FALSE(m->isLose);
    EXPECT_FALSE(m->isStopMove);
    // The stick was never set again: the push from before the loss takes effect as soon as the
    // flags are cleared.
    ASSERT_TRUE(RunUntil([&] { return m->stateAnim == STATE_ANIM_BOSS::RUN; }, 1));
    Run(0.3);
    EXPECT_GT(Vec2::Distance(At(m), lostAt), 0.5f);
    m->WinState();
    EXPECT_TRUE(m->isWin);
    EXPECT_FALSE(m->MarkerShown());
    Run(0.3);
    EXPECT_EQ(m->stateAnim, STATE_ANIM_BOSS::WIN);
}

}  // namespace
