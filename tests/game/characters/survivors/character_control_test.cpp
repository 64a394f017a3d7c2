/*
 * Drives the player's survivor through the shared SurvivorWorld fixture. Tests set the stick,
 * inject a key or call the button methods themselves, run frames, then read flags, velocity,
 * markers and animation. The survivor looks for its target during a frame, so a frame must pass
 * between placing an object and calling HandAttack, which acts on the target found. Catching goes
 * through DeadState, and Revive or MoreTime brings the survivor back with a spell of protection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/platform/input.h"
#include "game/characters/monsters/boss_manager.h"
#include "survivor_fixture.h"

namespace {

using ng::Vec2;
using ngtest::SurvivorWorld;

class PlayerSurvivorTest : public SurvivorWorld {
  protected:
    // A marker that does not exist counts as not shown, so the handle is tested before it is
    // followed.
    static bool Shown(const ng::Handle<ng::GameObject>& marker) { return marker && marker->activeSelf(); }
    // The skeleton's alpha is what hiding and blinking change, so tests read both from here.
    static float Alpha(CharacterManager* c) { return c->ske_animation->skeleton()->color.a; }
};

TEST_F(PlayerSurvivorTest, StickRunsTheSurvivorAndLettingGoStopsTheRunAtOnce) {
    CharacterControl* c = Player();
    stick->inputVector = {0.3f, 0, 0};  // any deflection runs at full speed
    Run(0.2);
    EXPECT_TRUE(c->isMove);
    EXPECT_EQ(c->stateAnim, STATE_ANIM_CHARACTER::RUN);
    // The velocity set each step, less what the body's damping takes in that step.
    const float damped = 1.0f / (1.0f + ng::Time::kFixedDeltaTime * c->rb2D->linearDamping());
    // Damping divides the speed by 1 plus step times damping. As an example, a step of 0.02 and a
    // damping of 5 would leave 1 / 1.1, about 0.91 of the set speed.
    EXPECT_NEAR(c->rb2D->velocity().x, CharacterControl::kSpeed * damped, 0.01f);
    // Stops the test here if the track is empty, because the next line follows the pointer.
    ASSERT_NE(c->ske_animation->state().GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(c->ske_animation->state().GetCurrent(0)->timeScale, 1.7f);

    stick->inputVector = {-1, 0, 0};
    Run(0.1);
    EXPECT_EQ(c->dir_face.x, -1);
    EXPECT_EQ(c->ske_animation->skeleton()->scaleX, -1);

    stick->inputVector = {};
    // One frame is enough for the run to end, although the body still has speed at this point.
    Frame();
    EXPECT_FALSE(c->isMove);
    EXPECT_EQ(c->stateAnim, STATE_ANIM_CHARACTER::IDLE);
    EXPECT_EQ(Track0(c), "idle_item");
    Run(0.3);
    EXPECT_LT(c->rb2D->velocity().Length(), 0.5f);        // the body's own damping brings it to rest
    EXPECT_EQ(c->ske_animation->skeleton()->scaleX, -1);  // the last facing stays
}

TEST_F(PlayerSurvivorTest, KeyboardStandsInForAnIdleStickAndBoostRunsFaster) {
    auto* input = engine.AddSystem<ng::InputSystem>(false);
    CharacterControl* c = Player();
    c->Accelation_Skill();
    input->InjectKey("Up", true);
    // The stick is left at zero, so the movement can only come from the key.
    Run(0.3);
    EXPECT_TRUE(c->isMove);
    const float speed = CharacterControl::kSpeed + data->statsCharacter.skillplayer.plusSpeedMove;
    const float damped = 1.0f / (1.0f + ng::Time::kFixedDeltaTime * c->rb2D->linearDamping());
    EXPECT_NEAR(c->rb2D->velocity().y, speed * damped, 0.01f);
    // The run plays at 2.2 when boosted, against 1.7 in the plain run above.
    EXPECT_FLOAT_EQ(c->ske_animation->state().GetCurrent(0)->timeScale, 2.2f);
    EXPECT_TRUE(c->ghost->enabled());  // the trail while boosted and running
    input->InjectKey("Up", false);
    Run(0.1);
    EXPECT_FALSE(c->ghost->enabled());
}

// A target object and a door switch both in reach and sight: the nearer one decides the marker
// and the hand that fires.
TEST_F(PlayerSurvivorTest, NearestTargetPicksTheMarkerAndTheHand) {
    // keyX and switchX are offsets from the survivor. The red marker and the right hand belong to
    // the object, the blue marker and the left hand to the switch.
    struct Case {
        const char* name;
        float keyX, switchX;
        bool fullHands;
        bool red, blue;
        bool rightFires, leftFires;
    };
    // In the first case the object at 2 beats the switch at 4, and in the second it is the other
    // way round. The third repeats the first distances with full hands, and the switch wins
    // although it is farther away.
    const Case cases[] = {
        {"object nearer", 2, -4, false, true, false, true, false},
        {"switch nearer", 4, -2, false, false, true, false, true},
        {"full hands skip the object", 2, -4, true, false, true, false, true},
    };
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CharacterControl* c = Player({0, y});
        Key({k.keyX, y});
        DoorSwitch({k.switchX, y});
        // Hands count as full when currentBox has reached totalBox.
        if (k.fullHands) c->currentBox = c->totalBox;
        Frame();
        EXPECT_EQ(Shown(c->warningRed), k.red);
        EXPECT_EQ(Shown(c->warningBlue), k.blue);
        ASSERT_TRUE(c->targetAction);
        c->HandAttack();
        EXPECT_EQ(c->ropeRight->isRopeShot, k.rightFires);
        EXPECT_EQ(c->ropeLeft->isRopeShot, k.leftFires);
        // Holds as long as the marker and its hand are not active together: firing has to switch
        // the marker off.
        EXPECT_FALSE(Shown(c->warningRed) && k.rightFires);
        EXPECT_FALSE(Shown(c->warningBlue) && k.leftFires);
        // The next case is set up 40 units higher, away from the objects this one leaves behind.
        y += 40;
        Run(1);  // hands home before the next case
    }
}

TEST_F(PlayerSurvivorTest, TargetBehindAWallIsNoTargetAndTheButtonFiresNothing) {
    CharacterControl* c = Player();
    // The marker test has an object within reach at 4 units, so at about 3 it must be the wall
    // that rules it out.
    Wall({1, -1}, {1.6f, 2});
    Key({3, 0.5f});
    Frame();
    EXPECT_FALSE(c->targetAction);
    EXPECT_FALSE(Shown(c->warningRed));
    c->HandAttack();
    EXPECT_FALSE(c->ropeRight->isRopeShot);
}

TEST_F(PlayerSurvivorTest, CabinetHidesTheSurvivorAndLetsItOutAgain) {
    CharacterControl* c = Player();
    CabinetItem* cabinet = Cabinet({3, 0});
    Key({5, 2});  // a target in reach: the cabinet's button takes over
    stick->inputVector = {1, 0, 0};
    // Walking into the trigger sets isCabinetHide, which means standing at a cabinet and not yet
    // being hidden. The limit of 60 frames keeps a missed trigger from looping forever.
    for (int i = 0; i < 60 && !c->isCabinetHide; ++i) Frame();
    stick->inputVector = {};
    ASSERT_TRUE(c->isCabinetHide);
    EXPECT_EQ(c->cabinet_Item.Get(), cabinet);
    Frame();
    EXPECT_FALSE(Shown(c->warningRed));

    // The same call works both ways: this one hides the survivor and the next lets it out.
    c->CabinetHide();
    EXPECT_FALSE(c->shadow->activeSelf());
    EXPECT_EQ(c->gameObject().layer(), ng::PhysicsLayers::kDefault);
    EXPECT_EQ(Alpha(c), 0);
    EXPECT_TRUE(cabinet->stateCabinet);
    EXPECT_FALSE(cabinet->mybox->enabled());
    // Hiding also moves the survivor onto the cabinet's own position.
    EXPECT_LT(Vec2::Distance(c->transform().position().xy(), {3, 0}), 1e-4f);
    stick->inputVector = {1, 0, 0};  // hidden, the stick does nothing
    Run(0.3);
    EXPECT_LT(Vec2::Distance(c->transform().position().xy(), {3, 0}), 0.05f);
    EXPECT_TRUE(c->isCabinetHide);  // turning the trigger off is not a leave
    stick->inputVector = {};

    c->CabinetHide();
    EXPECT_TRUE(c->shadow->activeSelf());
    EXPECT_EQ(c->gameObject().layer(), ng::PhysicsLayers::kPlayer);
    EXPECT_EQ(Alpha(c), 1);
    EXPECT_FALSE(cabinet->stateCabinet);
    EXPECT_TRUE(cabinet->mybox->enabled());

    stick->inputVector = {-1, 0, 0};
    // Walking out of the trigger clears both the flag and the cabinet reference, which coming out
    // of hiding alone does not show.
    Run(0.5);
    EXPECT_FALSE(c->isCabinetHide);
    EXPECT_FALSE(c->cabinet_Item);
}

TEST_F(PlayerSurvivorTest, RevivedSurvivorBlinksUnseenForFiveSecondsAndCannotHide) {
    // Starts at -1 so that a missing event cannot be mistaken for the player's id 0.
    int revived = -1;
    EventDispatcher::RegisterListener(EventID::PlayerRevive,
                                      EventListener(&revived, 0, [&](ng::Component*, const std::any& p) {
                                          // The cast throws unless the event carries exactly an
                                          // int32_t.
                                          revived = std::any_cast<int32_t>(p);
                                      }));
    CharacterControl* c = Player();
    ng::GameObject* catchPoint = engine.CreateObject("CatchPoint");
    catchPoint->transform().SetPosition({6, 6, 0});
    c->DeadState(BossType::Stilta, &catchPoint->transform());
    EXPECT_EQ(c->deadByBossType, BossType::Stilta);
    // One second is past the 0.45 this monster takes to hang its catch, so Revive has to undo the
    // hanging as well.
    Run(1);
    c->Revive();
    Frame();
    EXPECT_EQ(revived, 0);
    EXPECT_FALSE(c->isDead);
    EXPECT_TRUE(c->myBox->enabled());
    EXPECT_TRUE(c->boneHandRight->activeSelf());
    EXPECT_EQ(c->rb2D->bodyType(), ng::BodyType::Dynamic);
    EXPECT_TRUE(c->rb2D->simulated());
    EXPECT_EQ(c->transform().localScale().x, 0.5f);
    EXPECT_NE(c->transform().parent(), &catchPoint->transform());

    CabinetItem* cabinet = Cabinet(c->transform().position().xy());
    // Sets by hand the state that walking into a cabinet gives, so that the later CabinetHide has
    // a cabinet to refuse.
    c->isCabinetHide = true;
    c->cabinet_Item = cabinet;
    std::set<float> alphas;
    int flips = 0;
    float last = Alpha(c);
    // 4.8 seconds are 288 frames and stay just inside the 5 seconds of protection.
    for (int i = 0; i < 60 * 4.8; ++i) {
        Frame();
        EXPECT_EQ(c->gameObject().layer(), ng::PhysicsLayers::kDefault);  // monsters do not see it
        alphas.insert(Alpha(c));
        flips += Alpha(c) != last;
        last = Alpha(c);
    }
    // Exactly two values in the set mean that the blink jumps between them and never fades.
    EXPECT_EQ(alphas, (std::set<float>{0.6f, 1.0f}));
    // A flip each 0.2 seconds gives 24 in 4.8 seconds; 18 leaves some slack.
    EXPECT_GE(flips, 18);  // about every 0.2 s
    c->CabinetHide();
    EXPECT_TRUE(c->shadow->activeSelf());  // no hiding while protected

    // Brings the total to about 5.4 seconds, past the end of the protection.
    Run(0.6);
    EXPECT_LE(c->timeImmortal, 0);
    EXPECT_EQ(c->gameObject().layer(), ng::PhysicsLayers::kPlayer);
    EXPECT_EQ(Alpha(c), 1);
    EXPECT_EQ(c->deadByBossType, BossType::None);
}

TEST_F(PlayerSurvivorTest, CaughtSurvivorIgnoresTheHandButton) {
    CharacterControl* c = Player();
    Key({2, 0});
    Frame();
    // Proves there was a target before the catch, so the idle hand below is due to the catch.
    ASSERT_TRUE(c->targetAction);
    c->DeadState(BossType::Grabbo, nullptr);
    EXPECT_FALSE(Shown(c->warningRed));
    c->HandAttack();
    EXPECT_FALSE(c->ropeRight->isRopeShot);
}

TEST_F(PlayerSurvivorTest, MoreTimeResumesAStandingSurvivorAndRevivesACaughtOne) {
    CharacterControl* standing = Player();
    standing->LoseState();
    Run(0.1);
    standing->MoreTime();
    Run(0.1);
    EXPECT_FALSE(standing->isLose);
    EXPECT_EQ(standing->stateAnim, STATE_ANIM_CHARACTER::IDLE);
    stick->inputVector = {1, 0, 0};
    Run(0.2);
    EXPECT_TRUE(standing->isMove);

    CharacterControl* caught = Player({0, 20});
    caught->DeadState(BossType::Grabbo, nullptr);
    Run(0.5);
    // For a caught survivor MoreTime acts as a revival, protection included, while the standing
    // one only loses its defeat flag.
    caught->MoreTime();
    EXPECT_FALSE(caught->isDead);
    EXPECT_GT(caught->timeImmortal, 0);
}

}  // namespace
