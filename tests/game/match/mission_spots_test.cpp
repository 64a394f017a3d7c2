// Mission spots: kinds, completion by event, inert nights, markers and the tutorial look.
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/level_support.h"
#include "game/match/mission_in_game_controller.h"
#include "match_fixture.h"
#include "support/save_folder.h"

namespace {

using ngtest::MatchWorld;
using ngtest::OpenLevel;

// Three configured spots: two of one kind and one of another.
LevelData SpotsLevel() {
    // The tests index the spots in this order, so spots 0 and 2 share a kind and spot 1 stands
    // alone. Changing the order or the kinds breaks the expected counts and slot numbers below.
    LevelData l = OpenLevel(30, 20);
    const MissionIngameName kinds[] = {MissionIngameName::RebootWifi, MissionIngameName::Wiring,
                                       MissionIngameName::RebootWifi};
    for (int i = 0; i < 3; ++i) {
        LevelMissionSpot s;
        s.id = 20 + i;
        // The spots lie at x = -8, 0 and 8 on the line y = 5, each inside a trigger 1.5 units
        // square, so no two triggers overlap.
        s.position = s.moveToTarget = {-8.0f + 8 * i, 5};
        s.trigger = {s.position - ng::Vec2{0.75f, 0.75f}, s.position + ng::Vec2{0.75f, 0.75f}};
        s.missionIngameName = kinds[i];
        l.missionSpots.push_back(s);
    }
    return l;
}

void Post(MissionIngameName kind) {
    // The kind travels in a std::any and there is no sender, so a spot can recognise the event by
    // its payload alone.
    EventDispatcher::PostEvent(EventID::MissionCompleled, nullptr, std::any(kind));
}

struct MissionSpotsTest : ::testing::Test {
    // Declared before the world, so it is set up first and, as members are destroyed in reverse
    // order, outlives the engine.
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelController* lc = nullptr;
    // Reads through lc, so it may be called only after Start has built the level.
    MissionInGameController* Spot(size_t i) { return lc->listMissionIngame[i].Get(); }
    void Start(ModeGameType night) {
        w.hud.slots = {3, 1, 3};  // the HUD's mission slots, by kind
        lc = w.StartFixture(night, TypeCharacter::Pipkin, SpotsLevel());
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_NE(lc, nullptr);
    }
};

TEST_F(MissionSpotsTest, OneEventCompletesEverySpotOfItsKindAndEachCountsOnce) {
    Start(ModeGameType::Night2);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Spot(i)->myBox->enabled());
        EXPECT_EQ(Spot(i)->missionSprite->artName(), Spot(i)->info->normalSprite);
        EXPECT_TRUE(Spot(i)->pulsing());
        EXPECT_TRUE(Spot(i)->gameObject().CompareTag("Mission"));
    }
    Post(MissionIngameName::RebootWifi);
    EXPECT_EQ(w.referee->currentCollectObject, 2);
    for (size_t i : {0u, 2u}) {
        MissionInGameController* s = Spot(i);
        EXPECT_TRUE(s->completed);
        EXPECT_FALSE(s->myBox->enabled());
        EXPECT_EQ(s->missionSprite->artName(), "tasks/reboot_wifi_done");
        EXPECT_FALSE(s->pulsing());
        EXPECT_EQ(s->missionSprite->transform().localScale(), ng::Vec3(1, 1, 1));
    }
    EXPECT_FALSE(Spot(1)->completed);
    // Each done spot ticks every slot of its kind.
    EXPECT_EQ(w.hud.Count("UpdateStateMission 0"), 2u);
    // Spots 0 and 2 each walk the slots {3, 1, 3} and tick indexes 0 and 2. That makes four calls,
    // two for each matching slot, and none for slot 1.
    EXPECT_EQ(w.hud.Count("UpdateStateMission 2"), 2u);
    EXPECT_EQ(w.hud.Count("UpdateStateMission 1"), 0u);

    Post(MissionIngameName::RebootWifi);  // already done
    Post(MissionIngameName::PutBox);      // no spot of that kind
    EventDispatcher::PostEvent(EventID::MissionCompleled, nullptr,
                               std::any(std::string("Wiring")));  // not a kind
    EXPECT_EQ(w.referee->currentCollectObject, 2);
    // The handler takes the kind as the enum or as an int32_t. The number 1 finishes the remaining
    // spot and moves the count from 2 to 3.
    EventDispatcher::PostEvent(EventID::MissionCompleled, nullptr,
                               std::any(int32_t{1}));  // Wiring, boxed as a number
    EXPECT_TRUE(Spot(1)->completed);
    EXPECT_EQ(w.referee->currentCollectObject, 3);
}

TEST(MissionSpots, OnOtherNightsSpotsAreInertAndNeverCount) {
    ngtest::SaveFolder folder;
    for (ModeGameType night : {ModeGameType::Night1, ModeGameType::Night3}) {
        SCOPED_TRACE(ToString(night));
        // A fresh world for each night. Its constructor and destructor clear the global listeners,
        // so the spots of one night cannot answer the event posted on the next.
        MatchWorld other;
        other.hud.slots = {3, 1, 3};
        LevelController* l = other.StartFixture(night, TypeCharacter::Pipkin, SpotsLevel());
        // An inert spot wears the completed picture while its completed flag stays false, so the
        // picture must not be read as the state.
        for (auto& h : l->listMissionIngame) {
            EXPECT_FALSE(h->myBox->enabled());
            EXPECT_EQ(h->missionSprite->artName(), h->info->completedSprite);
            EXPECT_FALSE(h->pulsing());
            EXPECT_FALSE(h->completed);
        }
        Post(MissionIngameName::RebootWifi);
        EXPECT_EQ(other.referee->currentCollectObject, 0);
        EXPECT_FALSE(l->listMissionIngame[0]->completed);
        EXPECT_EQ(other.hud.Count("UpdateStateMission"), 0u);
    }
}

TEST_F(MissionSpotsTest, MarkersShowForOpenSpotsInTheLastThirtySeconds) {
    Start(ModeGameType::Night2);
    MissionInGameController* open = Spot(0);
    MissionInGameController* claimed = Spot(1);
    MissionInGameController* done = Spot(2);
    // The flags are set by hand, without the event, so that the marker check is tested alone.
    // Either flag is enough to keep the marker hidden.
    claimed->waiting = true;
    done->completed = true;
    w.hud.seconds = 31;
    // Changing the HUD's seconds notifies nobody; the markers follow only when they are refreshed.
    for (size_t i = 0; i < 3; ++i) Spot(i)->CheckPointMission();
    EXPECT_FALSE(level::MarkerShown(open->waypoint));
    w.hud.seconds = 19;
    for (size_t i = 0; i < 3; ++i) Spot(i)->CheckPointMission();
    EXPECT_TRUE(level::MarkerShown(open->waypoint));
    EXPECT_FALSE(level::MarkerShown(claimed->waypoint));
    EXPECT_FALSE(level::MarkerShown(done->waypoint));
    // On screen the marker gives way to the spot itself.
    open->OnPictureVisibility(true);
    EXPECT_FALSE(level::MarkerShown(open->waypoint));
    // The refresh does not remember that the spot is on screen: with 19 s left it shows the marker
    // again.
    open->CheckPointMission();
    EXPECT_TRUE(level::MarkerShown(open->waypoint));
    w.referee->CheckLose(false);
    EXPECT_FALSE(level::MarkerShown(open->waypoint));
}

TEST_F(MissionSpotsTest, WithoutAReferee_TheTutorialSpotIsOpenButStill) {
    w.data->SetCurrentNight(ModeGameType::Night1);
    // The level is instantiated directly instead of through MatchWorld::Start, so no
    // GameController exists. Night1 spots are inert in a match, yet here the box is enabled and
    // the event completes the spot.
    w.engine().RegisterTemplate("Levels/Fixture",
                                [](ng::Engine& e) { return BuildLevelObject(e, SpotsLevel()); });
    ng::GameObject* level = w.engine().Instantiate("Levels/Fixture");
    w.Frame();
    LevelController* l = level->GetComponent<LevelController>();
    MissionInGameController* s = l->listMissionIngame[0].Get();
    EXPECT_TRUE(s->myBox->enabled());
    EXPECT_EQ(s->missionSprite->artName(), s->info->normalSprite);
    EXPECT_FALSE(s->pulsing());
    Post(MissionIngameName::RebootWifi);
    EXPECT_TRUE(s->completed);
    EXPECT_EQ(w.hud.Count("UpdateStateMission"), 0u);  // the match HUD is not told outside a match
}

}  // namespace
