// The level builder's own rules on small fixture levels: the roaming lattice, the path grid scan,
// target positions that cannot be had, the nearest vent and the dealing of mini-task kinds.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "game/match/holepipe_control.h"
#include "game/match/key_level.h"
#include "game/match/mission_in_game_controller.h"
#include "match_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

using ngtest::Block;
using ngtest::MatchWorld;
using ngtest::OpenLevel;

TEST(BuilderRules, RoamingLatticeOfAFortyByThirtyGrid) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, OpenLevel(40, 30));
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->gridArray.size(), 40u);
    EXPECT_EQ(lc->gridArray[0].size(), 30u);
    ASSERT_EQ(lc->listPosGrid.size(), 20u * 15u);
    std::set<int> xs, ys;
    for (ng::Vec3 p : lc->listPosGrid) {
        xs.insert(static_cast<int>(p.x));
        ys.insert(static_cast<int>(p.y));
        EXPECT_EQ(p.z, 0);
    }
    EXPECT_EQ(*xs.begin(), -20);
    EXPECT_EQ(*xs.rbegin(), 18);
    EXPECT_EQ(*ys.begin(), -15);
    EXPECT_EQ(*ys.rbegin(), 13);
    EXPECT_EQ(xs.size(), 20u);
    EXPECT_EQ(ys.size(), 15u);
    // Lattice order: i (x) outer.
    EXPECT_EQ(lc->listPosGrid[0], ng::Vec3(-20, -15, 0));
    EXPECT_EQ(lc->listPosGrid[1], ng::Vec3(-20, -13, 0));
    // Odd halves truncate towards zero.
    EXPECT_EQ(lc->GetWorldPos(0, 0), ng::Vec3(-20, -15, 0));
}

TEST(BuilderRules, WallsAndCabinetsKeepRoamingPositionsAwayButOtherObjectsDoNot) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelData l = OpenLevel(20, 20);
    l.walls.push_back(Block(1, {4.5f, -10}, {5.5f, 10}));  // a wall 0.5 from the lattice line x = 4... and 6
    LevelCabinet cabinet;
    cabinet.id = 2;
    cabinet.box = {{-6.5f, 3.5f}, {-5.5f, 4.5f}};
    cabinet.side = LevelSide::Down;
    cabinet.trigger = {{-6.5f, 2.75f}, {-5.5f, 3.5f}};
    l.cabinets.push_back(cabinet);
    LevelVent vent;
    vent.id = 3;
    vent.trigger = {{-0.5f, 5.5f}, {0.5f, 6.5f}};
    vent.position = {0, 6};
    l.vents.push_back(vent);
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, l);
    auto has = [&](float x, float y) {
        return std::find(lc->listPosGrid.begin(), lc->listPosGrid.end(), ng::Vec3(x, y, 0)) !=
               lc->listPosGrid.end();
    };
    for (float y = -10; y < 10; y += 2) {
        EXPECT_FALSE(has(4, y)) << y;  // 0.5 from the wall
        EXPECT_FALSE(has(6, y)) << y;
        EXPECT_TRUE(has(2, y)) << y;
        EXPECT_TRUE(has(8, y)) << y;
    }
    EXPECT_FALSE(has(-6, 4));  // the cabinet
    EXPECT_FALSE(has(-6, 2));  // its hiding trigger is tagged "Cabinet" too
    EXPECT_TRUE(has(0, 6));    // a vent is no obstacle
    EXPECT_TRUE(has(0, 0));    // nor is the start point

    // The path grid is scanned from the colliders on the wall layer: the cells under the wall are
    // blocked, the cabinet's too, the vent's are not.
    const ng::nav::PathGrid& grid = lc->pathGrid;
    EXPECT_FALSE(grid.IsWalkable(ng::Vec2{5.0f, 0.5f}));
    EXPECT_FALSE(grid.IsWalkable(ng::Vec2{-6.0f, 4.0f}));
    EXPECT_TRUE(grid.IsWalkable(ng::Vec2{0.0f, 6.0f}));
    EXPECT_TRUE(grid.IsWalkable(ng::Vec2{3.5f, 0.5f}));
}

TEST(BuilderRules, ALevelWithoutRoomForTheTargetPositionsFailsWithAClearError) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    // 14 x 14: no lattice point lies more than 8 units from the centre but the corners.
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, OpenLevel(14, 14));
    ngtest::LogCapture log;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(lc->GetPosInstanceKey());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // bounded, not a hang
    EXPECT_TRUE(log.ContainsSubstring("Fixture: only "));
    EXPECT_TRUE(log.ContainsSubstring("the target objects need 15"));
    // What could be had is kept and placed; the rest of the match goes on.
    const size_t found = lc->lstPosKey.size();
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, 15u);
    lc->LoadKeyLevel(6);
    EXPECT_EQ(lc->lstKey.size(), std::min<size_t>(6, lc->lstPosKey.size()));
}

TEST(BuilderRules, NoRoamingPositionAtAllIsReportedAndDrawsFallBackToTheStartPoint) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelData l = OpenLevel(8, 8);
    l.walls.push_back(Block(1, {-4, -4}, {4, 4}));  // solid
    ngtest::LogCapture log;
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::Pipkin, l);
    EXPECT_TRUE(lc->listPosGrid.empty());
    EXPECT_TRUE(log.ContainsSubstring("the roaming grid is empty"));
    EXPECT_EQ(lc->GetPosRoamingGrid(), lc->startPoint->transform().position());
    EXPECT_FALSE(lc->GetPosInstanceKey());
}

TEST(BuilderRules, TheNearestVentKeepsTheEarlierOneOnATie) {
    ngtest::SaveFolder folder;
    MatchWorld w;
    LevelData l = OpenLevel(30, 20);
    auto vent = [](int id, ng::Vec2 at) {
        LevelVent v;
        v.id = id;
        v.position = v.exit = at;
        v.trigger = {at - ng::Vec2{0.5f, 0.5f}, at + ng::Vec2{0.5f, 0.5f}};
        return v;
    };
    l.vents = {vent(1, {9, 5}), vent(2, {-5, 5}), vent(3, {5, 5}), vent(4, {2, -8})};
    LevelController* lc = w.StartFixture(ModeGameType::Night1, TypeCharacter::GrabboMonster, l);
    // From the origin, vents 2 and 3 are equally near; the earlier one in the array wins.
    EXPECT_EQ(lc->SetDistanceHolepipe({0, 0}), ng::Vec3(-5, 5, 0));
    EXPECT_EQ(lc->numberHoleNear, 1);
    EXPECT_FLOAT_EQ(lc->minDistanhole, std::sqrt(50.0f));
    // A monster player sees the marker of that vent only.
    EXPECT_TRUE(lc->holepipelist[1]->wayholepoint->activeSelf());
    EXPECT_FALSE(lc->holepipelist[2]->wayholepoint->activeSelf());
    EXPECT_EQ(lc->SetDistanceHolepipe({2, -6}), ng::Vec3(2, -8, 0));
    EXPECT_EQ(lc->numberHoleNear, 3);
    // The referee hides every vent marker when the match is decided.
    lc->SetStateHolepipe();
    for (auto& v : lc->holepipelist) EXPECT_FALSE(v->wayholepoint->activeSelf());
}

TEST(BuilderRules, MiniTaskKindsAreDealtToFlaggedSpotsByListPosition) {
    ngtest::SaveFolder folder;
    MatchWorld w(11);
    LevelData l = OpenLevel(30, 20);
    for (int i = 0; i < 4; ++i) {
        LevelMissionSpot s;
        s.id = 10 + i;
        s.position = s.moveToTarget = {-9.0f + 6 * i, 6};
        s.trigger = {s.position - ng::Vec2{0.75f, 0.75f}, s.position + ng::Vec2{0.75f, 0.75f}};
        s.randomMission = i != 2;
        s.missionIngameName = i == 2 ? MissionIngameName::PutBox : MissionIngameName::None;
        l.missionSpots.push_back(s);
    }
    const std::vector<int32_t> before = GameData::MissionRandom;
    LevelController* lc = w.StartFixture(ModeGameType::Night2, TypeCharacter::Pipkin, l);
    const std::vector<int32_t>& after = GameData::MissionRandom;
    // The shuffle moves every kind off its place and keeps the set.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << i;
    EXPECT_EQ(std::multiset<int32_t>(after.begin(), after.end()),
              std::multiset<int32_t>(before.begin(), before.end()));
    for (size_t i = 0; i < 4; ++i) {
        MissionInGameController* spot = lc->listMissionIngame[i].Get();
        if (i == 2)
            EXPECT_EQ(spot->missionIngameName, MissionIngameName::PutBox);
        else
            EXPECT_EQ(static_cast<int32_t>(spot->missionIngameName), after[i]) << i;
        ASSERT_TRUE(spot->info.has_value()) << i;
        EXPECT_TRUE(spot->myBox->enabled());
    }
}

}  // namespace
