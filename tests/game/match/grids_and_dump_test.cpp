// The grids the level computes from its physics colliders agree with the ones the content tools
// compute from the level file; and the dump shows what the level placed.
#include <gtest/gtest.h>

#include "game/automation/game_dump.h"
#include "game/match/level_validation.h"
#include "match_fixture.h"
#include "support/save_folder.h"

namespace {

using ngtest::MatchWorld;

// Distance from a point to the nearest spot of a box. On each axis at most one of the two
// differences is positive, so the maximum with zero is the gap on that axis, and a point inside
// gives zero. For a box from (0, 0) to (2, 1) and p at (5, 5), dx is 3, dy is 4 and the result is
// 5.
float BoxDistance(ng::Vec2 p, const LevelBox& b) {
    const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

TEST(Grids, TheRuntimeGridsAgreeWithTheContentOnEveryLevel) {
    ngtest::SaveFolder folder;
    for (int n = 1; n <= kLevelTemplateCount; ++n) {
        const std::string name = "Levels/Level_" + std::to_string(n);
        SCOPED_TRACE(name);
        LevelData data;
        std::string error;
        ASSERT_TRUE(LoadLevelData(name, data, error)) << error;
        // A new world for each level, gone at the end of the round, so colliders of one map can't
        // block cells of the next.
        MatchWorld w;
        LevelController* lc = w.Start(n == 3 || n == 6 ? ModeGameType::Night3 : ModeGameType::Night1,
                                      TypeCharacter::Pipkin, name);
        ASSERT_NE(lc, nullptr);

        // Path grid: walls, cabinets and the closed doors.
        const ng::nav::PathGrid expected = ScanLevelPathGrid(data, true);
        // The sizes must match before the loops below, which take their bounds from expected and
        // index both grids with them.
        ASSERT_EQ(lc->pathGrid.Width(), expected.Width());
        ASSERT_EQ(lc->pathGrid.Depth(), expected.Depth());
        // Mismatches are counted rather than checked cell by cell, so a wrong grid gives one
        // failure that shows how far off it is.
        int differ = 0;
        for (int y = 0; y < expected.Depth(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                differ +=
                    lc->pathGrid.IsWalkable(ng::nav::Cell{x, y}) != expected.IsWalkable(ng::nav::Cell{x, y});
        EXPECT_EQ(differ, 0);

        // Roaming grid: the same lattice points, less those near a cabinet's hiding trigger (tagged
        // "Cabinet" too).
        const std::vector<ng::Vec2> roaming = LevelRoamingGrid(data);
        std::vector<ng::Vec2> got;
        for (ng::Vec3 p : lc->listPosGrid) got.push_back(p.xy());
        // First direction: the runtime may drop points, but it must not have one that the content
        // tools don't.
        for (ng::Vec2 p : got)
            EXPECT_NE(std::find(roaming.begin(), roaming.end(), p), roaming.end()) << p.x << "," << p.y;
        // The other way round, a missing point is excused only when it lies closer than viewRadius
        // to a cabinet's trigger. With a radius of 1.2, a point 1.0 away may be absent and one 1.3
        // away may not.
        for (ng::Vec2 p : roaming) {
            if (std::find(got.begin(), got.end(), p) != got.end()) continue;
            const bool nearTrigger = std::any_of(
                data.cabinets.begin(), data.cabinets.end(),
                [&](const LevelCabinet& c) { return BoxDistance(p, c.trigger) < data.viewRadius; });
            EXPECT_TRUE(nearTrigger) << p.x << "," << p.y;
        }
        // And the target objects still find their fifteen positions.
        EXPECT_TRUE(lc->GetPosInstanceKey());
    }
}

TEST(Dump, ShowsTheLevelAndWhatItPlaced) {
    ngtest::SaveFolder folder;
    MatchWorld w(9);
    LevelController* lc = w.Start(ModeGameType::Night1, TypeCharacter::Pipkin, "Levels/Level_1");
    w.Place();
    const nlohmann::ordered_json d = DumpGame(w.engine());
    EXPECT_EQ(d["listPosGrid"], lc->listPosGrid.size());
    EXPECT_EQ(d["currentTimeCountdown"], 45.0);
    EXPECT_EQ(d["startPoint"]["x"], lc->startPoint->transform().position().x);
    ASSERT_EQ(d["listMissionIngame"].size(), lc->listMissionIngame.size());
    const auto& spot = d["listMissionIngame"][0];
    MissionIngameName kind;
    // The kind is dumped as a name that FromString reads back, so the enum value can be recovered
    // from the text.
    EXPECT_TRUE(FromString(spot["missionIngameName"].get<std::string>(), kind));
    EXPECT_EQ(spot["completed"], false);
    EXPECT_EQ(spot["waiting"], false);
    EXPECT_TRUE(spot.contains("x") && spot.contains("y"));
    // Asserted, as entry 5, the last of the six, is read next.
    ASSERT_EQ(d["lstKey"].size(), 6u);
    EXPECT_EQ(d["lstKey"][5]["idIcon"], 5);
    EXPECT_EQ(d["lstKey"][5]["active"], true);
    EXPECT_EQ(d["listMachineIngame"].size(), 0u);
    EXPECT_FALSE(d["doors"].empty());
    EXPECT_EQ(d["doors"][0]["switchDoor"][0], "ItemActivated");
    EXPECT_EQ(d["vents"][0]["state_holepipe"], "CLOSE");
    EXPECT_EQ(d["cabinets"][0]["stateCabinet"], false);
    ASSERT_EQ(d["listCharacter"].size(), 6u);
    EXPECT_EQ(d["listCharacter"][0]["id_Player"], 0);
    EXPECT_EQ(d["listCharacter"][0]["stateAnim"], "IDLE");
    ASSERT_EQ(d["listMonster"].size(), 1u);
    EXPECT_EQ(d["listMonster"][0]["typeBoss"], "Grabbo");
    EXPECT_EQ(d["listMonster"][0]["state_machine"], "WALK");  // the AI monster wanders from its set-up
}

}  // namespace
