#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/sight_line.h"
#include "game/match/machine_controller.h"
#include "support/log_capture.h"
#include "survivor_fixture.h"

namespace {

using ng::Vec2;
using ngtest::SurvivorWorld;

class RopeTest : public SurvivorWorld {
  protected:
    RopeControl* Right(CharacterManager* c) { return c->ropeRight.Get(); }
    RopeWrapController* Wrap(CharacterManager* c) { return c->ropeRight->ropWrap.Get(); }
    Vec2 Hand(CharacterManager* c) { return Right(c)->transform().position().xy(); }
    Vec2 Home(CharacterManager* c) { return Wrap(c)->startPos->transform().position().xy(); }
    int Points(CharacterManager* c) { return Wrap(c)->ropeLineRenderer->positionCount(); }
    void Teleport(CharacterManager* c, Vec2 at) {
        c->transform().SetPosition({at.x, at.y, 0});
        // The hand bones follow the skeleton at the late step; put the home there now.
        Frame();
    }
    // Runs until the hand is home (at most a second); false if it never gets there.
    bool RunUntilHome(CharacterManager* c) {
        for (int i = 0; i < 60 && Right(c)->isRopeShot; ++i) Frame();
        return !Right(c)->isRopeShot;
    }
};

TEST(RopeGeometry, BendAngleIsZeroForAStraightRopeAndGrowsWithTheTurn) {
    struct Case {
        Vec2 home, p1, p2;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, 0},       // straight
        {{0, 0}, {1, 0}, {1, 1}, 90},      // a right-angle corner
        {{0, 0}, {1, 0}, {0, 0.0f}, 180},  // doubled back
        {{0, 0}, {0, 0}, {2, 0}, 0},       // a bend on top of home has no angle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RopeWrapController::BendAngle(c.home, c.p1, c.p2), c.degrees, 0.01f)
            << c.p2.x << "," << c.p2.y;
}

TEST_F(RopeTest, SightLineIsBlockedOnlyByAWallBetweenItsEnds) {
    Wall({0, 0}, {2, 1});
    Frame();
    struct Case {
        const char* name;
        Vec2 from, to;
        bool blocked;
    };
    const Case cases[] = {
        {"through the wall", {1, -1}, {1, 2}, true},
        {"from inside the wall (a hand bone over it)", {1, 0.5f}, {1, 3}, false},
        {"to a point on its edge (a switch)", {1, 3}, {1, 1}, false},
        {"past its corner", {3, -1}, {3, 2}, false},
        {"from inside it and out into the open", {1, 0.5f}, {1, -3}, false},
    };
    auto* physics = engine.GetSystem<ng::PhysicsWorld>();
    for (const Case& c : cases)
        EXPECT_EQ(sight::WallBetween(*physics, c.from, c.to, 1u << ng::PhysicsLayers::kWall), c.blocked)
            << c.name;
    Wall({0, -2.5f}, {2, -2});
    EXPECT_TRUE(sight::WallBetween(*physics, {1, 0.5f}, {1, -3}, 1u << ng::PhysicsLayers::kWall))
        << "a second wall beyond the one it starts in";
}

// A square wall with the survivor below it; fired at a point right of the wall, then moved left
// during the flight, the rope wraps around the wall's bottom-right corner.
TEST_F(RopeTest, HandFiredPastACornerComesBackAroundItNotThroughTheWall) {
    ng::GameObject* wall = Wall({0, 0}, {2, 2});
    CharacterManager* c = Player({1, -2.5f});
    Right(c)->ShootTheRope({3, 1});
    Frame();
    Teleport(c, {-1.5f, -2.5f});
    for (int i = 0; i < 30 && !Wrap(c)->checkAddPosline; ++i) Frame();
    ASSERT_TRUE(Wrap(c)->checkAddPosline) << "the hand never arrived";

    // The way back holds the corner, pushed a little off the wall.
    ASSERT_EQ(Wrap(c)->lstPosMove.size(), 1u);
    const Vec2 bend = Wrap(c)->lstPosMove[0].xy();
    EXPECT_NEAR(bend.x, 2.0f, 0.06f);
    EXPECT_NEAR(bend.y, 0.0f, 0.06f);
    EXPECT_GT(bend.x, 2.0f);
    EXPECT_LT(bend.y, 0.0f);

    auto* physics = engine.GetSystem<ng::PhysicsWorld>();
    const uint32_t wallMask = 1u << ng::PhysicsLayers::kWall;
    bool passedCorner = false;
    for (int i = 0; i < 60 && Right(c)->isRopeShot; ++i) {
        Frame();
        const Vec2 h = Hand(c);
        EXPECT_EQ(physics->OverlapPoint(h, wallMask, false), nullptr)
            << "hand inside the wall at " << h.x << "," << h.y;
        passedCorner |= Vec2::Distance(h, bend) < 0.05f;
    }
    EXPECT_TRUE(passedCorner);
    EXPECT_FALSE(Right(c)->isRopeShot);
    EXPECT_EQ(Right(c)->transform().parent(), &Wrap(c)->startPos->transform());
    EXPECT_LT(Vec2::Distance(Hand(c), Home(c)), 0.02f);
    EXPECT_EQ(Points(c), 0);  // the rope is reeled in
    EXPECT_EQ(Wrap(c)->pivotsAdded, 0);
    (void)wall;
}

TEST_F(RopeTest, BendStaysWhileTheWallIsBetweenAndComesOffOnceTheRopeSwingsBack) {
    Wall({0, 0}, {2, 2});
    CharacterManager* c = Player({-1.5f, -2.5f});
    RopeWrapController* wrap = Wrap(c);
    // The hand held out at a point right of the wall; the steps are driven by hand.
    ng::Transform& hand = Right(c)->transform();
    hand.SetParent(&c->transform(), true);
    hand.SetPosition({3, 1, 0});
    wrap->RopeIsJustShot();
    ASSERT_EQ(Points(c), 2);

    wrap->WrapStep();
    ASSERT_EQ(Points(c), 3);
    EXPECT_EQ(wrap->pivotsAdded, 1);
    ASSERT_EQ(wrap->pivotSwingList.size(), 1u);
    wrap->WrapStep();  // the same corner is not added twice
    EXPECT_EQ(Points(c), 3);

    Teleport(c, {-2.5f, -2.5f});  // farther round: still wrapped
    wrap->WrapStep();
    EXPECT_EQ(Points(c), 3);

    Teleport(c, {1.0f, -2.5f});  // back past straight: home sees the hand again
    wrap->WrapStep();
    EXPECT_EQ(Points(c), 2);
    EXPECT_EQ(wrap->pivotsAdded, 0);
    EXPECT_TRUE(wrap->pivotSwingList.empty());
}

TEST_F(RopeTest, FiringAHandThatIsOutDoesNothing) {
    CharacterManager* c = Player({0, 0});
    Right(c)->ShootTheRope({4, 0});
    Run(0.1);
    const Vec2 before = Hand(c);
    Right(c)->ShootTheRope({-4, 0});
    Run(0.1);
    EXPECT_GT(Hand(c).x, before.x);  // still on its way to the first point
    EXPECT_TRUE(RunUntilHome(c));
}

TEST_F(RopeTest, HandActsOnWhatItFinds) {
    MachineController::RegisterTemplate(engine);
    CharacterControl* c = Player({0, 0});

    KeyLevel* key = Key({3, 0}, 2);
    Right(c)->ShootTheRope({3, 0});
    Run(0.35);
    EXPECT_EQ(c->keyDrop.Get(), key);
    EXPECT_EQ(c->currentBox, 1);
    EXPECT_EQ(key->gameObject().tag(), "Untagged");
    EXPECT_TRUE(key->gameObject().activeSelf());  // it rides back on the hand...
    ASSERT_TRUE(RunUntilHome(c));
    EXPECT_FALSE(key->gameObject().activeSelf());  // ...and shows in the hands once home
    EXPECT_TRUE(c->isCarry);
    Frame();
    EXPECT_EQ(Art(c, "carry"), "collectables/set0_piece2");

    DoorObject* door = DoorSwitch({-3, 0});
    c->ropeLeft->ShootTheRope({-3, 0});
    Run(0.35);
    EXPECT_EQ(door->openRoutines(), 1);

    ng::GameObject* m = engine.Instantiate(MachineController::kTemplate);
    m->transform().SetPosition({0, 3, 0});
    auto* machine = m->GetComponent<MachineController>();
    machine->InitData(3);
    Frame();
    ASSERT_TRUE(RunUntilHome(c));
    Right(c)->ShootTheRope({0, 3});
    Run(0.35);
    EXPECT_EQ(machine->numberActive, 2);
}

// Each case spoils the catch while the hand flies; the hand comes home empty every time.
TEST_F(RopeTest, HandThatArrivesTooLateActsOnNothingAndStillComesHome) {
    enum class Spoil { TakenByAnother, OwnerCaught, OwnerWon, HandsFilled };
    for (Spoil spoil : {Spoil::TakenByAnother, Spoil::OwnerCaught, Spoil::OwnerWon, Spoil::HandsFilled}) {
        SCOPED_TRACE(static_cast<int>(spoil));
        CharacterManager* c = Bot(1, 0, false, {0, 10.0f * static_cast<float>(spoil)});
        const Vec2 at = c->transform().position().xy() + Vec2{3, 0};
        KeyLevel* key = Key(at);
        Right(c)->ShootTheRope(at);
        Run(0.1);
        switch (spoil) {
            case Spoil::TakenByAnother:
                key->gameObject().SetTag("Untagged");
                break;
            case Spoil::OwnerCaught:
                c->DeadState(BossType::None, nullptr);
                break;
            case Spoil::OwnerWon:
                c->WinState();
                break;
            case Spoil::HandsFilled:
                c->currentBox = c->totalBox;
                break;
        }
        Run(0.3);
        EXPECT_NE(c->keyDrop.Get(), key);
        EXPECT_NE(key->transform().parent(), &c->ropeRight->hand->transform());
        EXPECT_TRUE(RunUntilHome(c));
    }
}

TEST_F(RopeTest, MissingWallLayerIsReportedOnce) {
    RopeWrapController::ResetMissingLayerWarningForTests();
    ngtest::LogCapture log;
    ng::Layers::Define(ng::PhysicsLayers::kWall, "Walls");
    Bot(1, 0, false);
    Bot(2, 0, false, {5, 0});
    ng::Layers::Define(ng::PhysicsLayers::kWall, "Wall");
    EXPECT_EQ(log.Count(RopeWrapController::kMissingLayerMessage), 1u);
}

}  // namespace
