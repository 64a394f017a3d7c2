// Doors, vents and cabinets of a fixture level: timings, tags, pictures and sounds.
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/holepipe_control.h"
#include "game/match/occlusion_shadow_caster.h"
#include "match_fixture.h"
#include "support/save_folder.h"

namespace {

using ngtest::MatchWorld;
using ngtest::OpenLevel;

LevelData DoorsLevel() {
    LevelData l = OpenLevel(30, 20);
    LevelDoor sliding;
    sliding.id = 1;
    sliding.kind = DoorKind::Sliding;
    // The panel covers x 4 to 6 when closed and slides right by its own width, to 6 to 8. The two
    // switches sit on either side of it, at y = 1 and y = -2.
    sliding.closed = {{4, -1}, {6, 0}};
    sliding.openTowards = LevelSide::Right;
    sliding.open = {{6, -1}, {8, 0}};
    sliding.switches = {{11, {5, 1}}, {12, {5, -2}}};
    LevelDoor folding;
    folding.id = 2;
    folding.kind = DoorKind::Folding;
    folding.closed = {{-6, 2}, {-5, 4}};
    folding.openTowards = LevelSide::Up;
    // The open box has no height (y 4 to 4): a folding panel shrinks towards its upper edge
    // instead of moving aside.
    folding.open = {{-6, 4}, {-5, 4}};
    folding.switches = {{21, {-7, 3}}};
    l.doors = {sliding, folding};
    LevelVent v;
    v.id = 3;
    v.position = v.exit = {8, 6};
    v.trigger = {{7.5f, 5.5f}, {8.5f, 6.5f}};
    l.vents = {v};
    LevelCabinet c;
    c.id = 4;
    c.box = {{-10, 6}, {-9, 7}};
    c.side = LevelSide::Down;
    // The trigger lies directly under the box, from y 5.25 to 6, on the side the cabinet faces.
    c.trigger = {{-10, 5.25f}, {-9, 6}};
    l.cabinets = {c};
    return l;
}

struct ObjectsTest : ::testing::Test {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelController* lc = nullptr;

    void SetUp() override {
        // Comes before the level so that sounds are recorded from its first frame. A fatal failure
        // in SetUp keeps the test body from running, so the tests can use lc unchecked.
        w.EnableAudio();
        lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, DoorsLevel());
        ASSERT_NE(lc, nullptr);
    }
    template <class T>
    std::vector<T*> All() {
        // The tests index the result in the order of DoorsLevel: door 0 slides and door 1 folds.
        return lc->gameObject().GetComponentsInChildren<T>(true);
    }
};

void ExpectSwitches(DoorObject& d, const char* tag, ng::Color tint) {
    // Without this check a door with no switches would pass, as the loop would have nothing to
    // compare.
    ASSERT_FALSE(d.switchDoor.empty());
    for (auto& s : d.switchDoor) {
        EXPECT_TRUE(s->gameObject().CompareTag(tag)) << s->gameObject().tag();
        EXPECT_EQ(s->color, tint);
    }
}

TEST_F(ObjectsTest, ASlidingDoorOpensForFiveSecondsWithItsSwitchesUntagged) {
    DoorObject* door = All<DoorObject>()[0];
    ASSERT_FALSE(door->isVertical);
    ng::GameObject* panel = door->door.Get();
    // Both ends are read before the activation and compared exactly later, so the panel must land
    // on its points and not merely near them.
    const ng::Vec3 closed = door->point1->transform().position(), open = door->point2->transform().position();
    EXPECT_EQ(panel->transform().position(), closed);
    ExpectSwitches(*door, "ItemActivated", ng::Color::White());
    // The switches of a door are its children: a hand or a monster finds the door from them.
    EXPECT_EQ(door->switchDoor[0]->gameObject().parent()->GetComponent<DoorObject>(), door);

    door->ActivatedDoor();
    ExpectSwitches(*door, "Untagged", DoorObject::kOpenTint);
    // The box goes at once, before the panel has moved, so the way is free from the moment of
    // activation.
    EXPECT_FALSE(door->myBox->enabled());
    EXPECT_EQ(w.Played("DoorSlide"), 1u);
    w.Run(0.6);
    EXPECT_EQ(panel->transform().position(), open);
    // A panel that has slid fully open is switched off, and it is active again as soon as the
    // closing starts.
    EXPECT_FALSE(panel->activeSelf());
    w.Run(4.3);  // 4.9 s after the activation
    ExpectSwitches(*door, "Untagged", DoorObject::kOpenTint);
    w.Run(0.2);  // 5.1 s
    ExpectSwitches(*door, "ItemActivated", ng::Color::White());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(door->myBox->enabled());  // until the panel is back
    w.Run(0.5);
    EXPECT_EQ(panel->transform().position(), closed);
    EXPECT_TRUE(door->myBox->enabled());
}

TEST_F(ObjectsTest, AFoldingDoorFoldsItsHeightToZeroAndBack) {
    DoorObject* door = All<DoorObject>()[1];
    ASSERT_TRUE(door->isVertical);
    ng::Transform& panel = door->door->transform();
    door->ActivatedDoor();
    w.Run(0.6);
    EXPECT_FLOAT_EQ(panel.localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
    // Unlike the sliding panel, the folded one stays active and is reduced by its scale alone.
    EXPECT_TRUE(door->door->activeSelf());
    // This is 5.1 s after the activation: the switches are back in use while the panel still has
    // to unfold, which the next 0.6 s cover.
    w.Run(4.5);
    ExpectSwitches(*door, "ItemActivated", ng::Color::White());
    w.Run(0.6);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.0f);
}

TEST_F(ObjectsTest, ASecondActivationWhileOpenRunsAlongsideTheFirst) {
    DoorObject* door = All<DoorObject>()[0];
    door->ActivatedDoor();
    w.Run(2);
    door->ActivatedDoor();  // a monster that scanned the untagged switch
    EXPECT_EQ(door->openRoutines(), 2);
    // The activations came at 0 s and 2 s and each keeps its own five seconds. At 5.1 s the first
    // has ended and given the switches back, although the second is still running; at 7.1 s both
    // are done.
    w.Run(3.1);  // the first closes the door at 5 s
    EXPECT_EQ(door->openRoutines(), 1);
    ExpectSwitches(*door, "ItemActivated", ng::Color::White());
    w.Run(2);
    EXPECT_EQ(door->openRoutines(), 0);
}

TEST_F(ObjectsTest, AVentClosesFiveSecondsAfterTheLastOpening) {
    HolepipeControl* vent = All<HolepipeControl>()[0];
    EXPECT_EQ(vent->state_holepipe, STATE_HOLEPIPE::CLOSE);
    vent->OpenHolepipe();
    EXPECT_EQ(vent->state_holepipe, STATE_HOLEPIPE::OPEN);
    EXPECT_EQ(vent->holepipe->artName(), "objects/vent_open");
    EXPECT_EQ(w.Played("DoorOpen"), 1u);
    w.Run(3);
    vent->OpenHolepipe();  // cancels the pending close
    // The openings came at 0 s and 3 s, so the vent is due to close at 8 s. At 7.9 s it is still
    // open with no closing sound, which shows that the close due at 5 s never ran; at 8.1 s it is
    // shut.
    w.Run(4.9);
    EXPECT_EQ(vent->state_holepipe, STATE_HOLEPIPE::OPEN);
    EXPECT_EQ(w.Played("DoorClose"), 0u);
    w.Run(0.2);
    EXPECT_EQ(vent->state_holepipe, STATE_HOLEPIPE::CLOSE);
    EXPECT_EQ(vent->holepipe->artName(), "objects/vent_closed");
    // Opening a vent that is already open plays the sound again, hence two openings against one
    // closing.
    EXPECT_EQ(w.Played("DoorOpen"), 2u);
    EXPECT_EQ(w.Played("DoorClose"), 1u);
}

TEST_F(ObjectsTest, CabinetInitTogglesOnlyOnChangeButAlwaysSetsItsState) {
    CabinetItem* cabinet = All<CabinetItem>()[0];
    ASSERT_TRUE(cabinet->mybox->enabled());
    EXPECT_TRUE(cabinet->gameObject().CompareTag("Cabinet"));
    // The steps run in order on one cabinet and the sound counts are running totals, so moving or
    // adding a step changes the numbers of those after it.
    struct Step {
        bool free;
        bool boxAfter;
        const char* picture;
        size_t opens, closes;
    } steps[] = {
        {true, true, "objects/cabinet_closed", 0, 0},      // already free: no sound
        {false, false, "objects/cabinet_occupied", 0, 1},  // someone hides
        {false, false, "objects/cabinet_occupied", 0, 1},  // again: nothing but the state
        {true, true, "objects/cabinet_closed", 1, 1},      // leaves
    };
    for (const Step& s : steps) {
        cabinet->Init(s.free);
        // The flag is the reverse of the argument: Init(true) means free and leaves stateCabinet
        // false.
        EXPECT_EQ(cabinet->stateCabinet, !s.free);
        EXPECT_EQ(cabinet->mybox->enabled(), s.boxAfter);
        EXPECT_EQ(cabinet->sprDisplay->artName(), s.picture);
        EXPECT_EQ(w.Played("OpenCabinet"), s.opens);
        EXPECT_EQ(w.Played("CloseCabinet"), s.closes);
    }
}

TEST(Walls, CarryTheirTagLayerAndAShadowThatFollowsTheirPicture) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelData l = OpenLevel(10, 10);
    l.walls.push_back(ngtest::Block(7, {2, 2}, {4, 3}));
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, l);
    // The object's name is built from the wall's id, here 7, under the level's Walls node.
    ng::Transform* t = lc->transform().Find("Walls/Wall_7");
    ASSERT_NE(t, nullptr);
    ng::GameObject* wall = &t->gameObject();
    EXPECT_TRUE(wall->CompareTag("Wall"));
    EXPECT_EQ(wall->layer(), ng::PhysicsLayers::kWall);
    auto* occluder = wall->GetComponentInChildren<OcclusionShadowCaster>();
    ASSERT_NE(occluder, nullptr);
    auto* caster = wall->GetComponent<ng::render::ShadowCaster2D>();
    EXPECT_EQ(occluder->shadow.Get(), caster);
    // The visibility callbacks are called directly, since no camera draws the wall in this test.
    // They switch the caster component and leave the wall object alone.
    occluder->OnBecameInvisible();
    EXPECT_FALSE(caster->enabled());
    occluder->OnBecameVisible();
    EXPECT_TRUE(caster->enabled());
    // With the link dropped, LoadShadowComponent has to find the wall's own caster again by
    // itself.
    occluder->shadow.Reset();
    occluder->LoadShadowComponent();
    EXPECT_EQ(occluder->shadow.Get(), caster);
}

}  // namespace
