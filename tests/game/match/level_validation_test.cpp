/*
 * Tests the level rules by building small maps in memory and comparing the messages ValidateLevel
 * returns with the expected text. TwoRooms gives a map that breaks no rule; the table tests take a
 * fresh copy for every row, make one small change and look for one message. Separate tests run the
 * shipped levels and tutorial maps through the same validator and expect no message. The rest
 * check the geometry underneath: the roaming lattice, the circle overlap functions and the path
 * grid scan, mostly at distances just on either side of a limit.
 */
#include "game/match/level_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using ng::Vec2;

namespace {

// The corners are stored as given, with no sorting, so pass the lower left one first.
LevelBox Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

// Adds an axis-aligned wall as a four-point polygon, starting at the lower left corner and going
// round through the lower right one. The id comes from the number of walls already present, so the
// first is 100 and ids stay unique as long as walls are only appended.
void AddWall(LevelData& l, float x0, float y0, float x1, float y1, bool drawn = true) {
    l.walls.push_back(
        {static_cast<int>(l.walls.size()) + 100, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, drawn});
}

// The trigger is a 1.5 unit square centred on the spot, and moveToTarget is its centre, so a fresh
// spot meets the rule that the target lies inside the trigger.
LevelMissionSpot Spot(int id, Vec2 at) {
    LevelMissionSpot s;
    s.id = id;
    s.trigger = Box(at.x - 0.75f, at.y - 0.75f, at.x + 0.75f, at.y + 0.75f);
    s.position = at;
    s.randomMission = true;
    s.moveToTarget = at;
    return s;
}

// 40 x 24 units (x -20..20, y -12..12): two rooms split by a wall at x 0..1 with an open gap
// (y -2..2) and a door (y -6..-4) that has a switch on each side.
LevelData TwoRooms() {
    // The order of the lists matters: the table rows below change entries by index, such as
    // walls[3] for the right outer wall or missionSpots[4] for the spot at (-5.5, 5.5).
    LevelData l;
    l.name = "Level_T";
    l.mapWidth = l.pathGridWidth = 40;
    l.mapHeight = l.pathGridDepth = 24;
    l.viewRadius = 1.2f;
    AddWall(l, -20, -12, 20, -11);
    AddWall(l, -20, 11, 20, 12);
    AddWall(l, -20, -11, -19, 11);
    AddWall(l, 19, -11, 20, 11);
    AddWall(l, 0, -11, 1, -6);
    AddWall(l, 0, -4, 1, -2);
    AddWall(l, 0, 2, 1, 11);
    l.startPoint = {1, Box(-16, 6, -14, 8), {-15, 7}};
    // Spot ids run from 11 to 15, which are the numbers the expected messages quote. Five spots
    // are also the least the second night accepts, so removing one is enough to break that rule.
    int id = 1;
    for (Vec2 at :
         {Vec2{10.5f, 5.5f}, Vec2{10.5f, -5.5f}, Vec2{15.5f, 0.5f}, Vec2{-10.5f, -5.5f}, Vec2{-5.5f, 5.5f}})
        l.missionSpots.push_back(Spot(10 + id++, at));
    // Both vents share group "1" because a group with a single vent is reported. Each exit lies
    // one unit from its vent, on the room side.
    l.vents.push_back({20, "1", Box(-18, -10, -17, -9), {-17.5f, -9.5f}, {-16.5f, -9.5f}});
    l.vents.push_back({21, "1", Box(17, 9, 18, 10), {17.5f, 9.5f}, {16.5f, 9.5f}});
    l.cabinets.push_back({22, Box(17, -10, 18, -9), LevelSide::Up, Box(17, -9, 18, -8.25f)});
    LevelDoor door;
    door.id = 30;
    // The closed box fills the gap in the dividing wall exactly; the open box covers the wall
    // piece just above it, y -4..-2, so an open door leaves the gap clear.
    door.closed = Box(0, -6, 1, -4);
    door.openTowards = LevelSide::Up;
    door.open = Box(0, -4, 1, -2);
    // The switches sit on the two faces of that wall piece, x 0 and x 1, one for each room.
    door.switches = {{31, {0, -3}}, {32, {1, -3}}};
    l.doors.push_back(door);
    l.monsterSpawns.push_back({40, {15.5f, -8.5f}});
    return l;
}

// Matches a part of a message, so an expected text may leave out the level name or the end. An
// empty list gives false.
bool Has(const std::vector<std::string>& messages, const std::string& text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

// Puts each message on its own indented line for the failure output; an empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& messages) {
    std::string out;
    for (const std::string& m : messages) out += "\n  " + m;
    return out;
}

}  // namespace

TEST(LevelValidation, EveryRealLevelPasses) {
    for (int n = 1; n <= 6; ++n) {
        LevelData level;
        std::string error;
        // A failed load ends the whole test here, since the level could not be judged, while a
        // rule message below only records a failure and lets the next level run.
        ASSERT_TRUE(LoadLevelData("Levels/Level_" + std::to_string(n), level, error)) << error;
        auto messages = ValidateLevel(level);
        EXPECT_TRUE(messages.empty()) << level.name << Join(messages);
    }
}

// Guards the table test below: if the fixture had a fault of its own, a row could find its message
// without its change having caused it.
TEST(LevelValidation, TheFixtureIsSound) {
    auto messages = ValidateLevel(TwoRooms());
    EXPECT_TRUE(messages.empty()) << Join(messages);
}

// Every rule, broken once on an otherwise sound level; the message says what and where.
TEST(LevelValidation, EachBrokenRuleGivesItsMessage) {
    struct Case {
        const char* what;
        std::function<void(LevelData&)> breakIt;
        const char* expected;
    };
    // One change may set off several messages, and a row checks only its own. That is why the
    // pocket appears twice, and why three rows make the same switch to a train level but each look
    // for a different missing piece.
    const Case cases[] = {
        {"spot in a sealed pocket",
         [](LevelData& l) {
             // Four walls close off x 6..11, y 4..9, which holds spot 11 at (10.5, 5.5).
             AddWall(l, 5, 3, 12, 4);
             AddWall(l, 5, 9, 12, 10);
             AddWall(l, 5, 4, 6, 9);
             AddWall(l, 11, 4, 12, 9);
         },
         "Level_T: mission spot 11 cannot be reached from the start point"},
        {"sealed pocket is a trap",
         [](LevelData& l) {
             // The inside is 5 x 5 cells, hence 25, and (6.5, 4.5) is the centre of its lower left
             // cell.
             AddWall(l, 5, 3, 12, 4);
             AddWall(l, 5, 9, 12, 10);
             AddWall(l, 5, 4, 6, 9);
             AddWall(l, 11, 4, 12, 9);
         },
         "Level_T: the walkable area around (6.5, 4.5) (25 cells) cannot be reached from the start point"},
        {"moveToTarget in a wall",
         [](LevelData& l) {
             // x 0.5 is the middle of the dividing wall, and y 5 falls in its upper piece, y
             // 2..11.
             l.missionSpots[4].moveToTarget = {0.5f, 5.0f};
         },
         "Level_T: mission spot 15 moveToTarget (0.5, 5.0) is inside a wall"},
        {"moveToTarget away from its spot",
         [](LevelData& l) {
             // This point is on open floor but 3 units left of the spot, whose trigger reaches
             // only to x -6.25.
             l.missionSpots[4].moveToTarget = {-8.5f, 5.5f};
         },
         "mission spot 15 moveToTarget (-8.5, 5.5) lies outside its trigger"},
        {"too many dealt spots",
         [](LevelData& l) {
             // Five spots from the fixture plus three make 8, one over the limit.
             for (int i = 0; i < 3; ++i) l.missionSpots.push_back(Spot(50 + i, {-10.5f + 3 * i, 1.5f}));
         },
         "Level_T: 8 mission spots have randomMission; at most 7 can be dealt a kind"},
        {"dealt spot past the dealt kinds",
         [](LevelData& l) {
             // Taking the first spot out of the draw leaves 7 dealt spots, so the count is
             // allowed. The list still has 8 entries and spot 52 is the last, which breaks the
             // rule on position instead.
             l.missionSpots[0].randomMission = false;
             l.missionSpots[0].missionIngameName = MissionIngameName::Wiring;
             for (int i = 0; i < 3; ++i) l.missionSpots.push_back(Spot(50 + i, {-10.5f + 3 * i, 1.5f}));
         },
         "mission spot 52 has randomMission but is entry 8 of the list; only the first 7 can be dealt a "
         "kind"},
        {"too few spots for the second night", [](LevelData& l) { l.missionSpots.pop_back(); },
         "Level_T: has 4 mission spots; the second night needs 5"},
        {"too few target positions",
         [](LevelData& l) {
             // Only the strip x -19..0, y 4..11 stays open. Lattice points are 2 units apart from
             // (-20, -12) and must keep 1.2 units from walls, which leaves y 6 and 8. With the
             // start at (-15, 7), x -8 is about 7.1 units away and too near, while x -6, -4 and -2
             // pass: three columns by two rows give the 6 in the message.
             AddWall(l, -19, -11, 0, 4, false);  // most of the left room is solid
             AddWall(l, 1, -11, 19, 11, false);  // and all of the right one
             l.missionSpots.clear();
             l.vents.clear();
             l.cabinets.clear();
             l.doors.clear();
             // The spawn moves into the open strip because its old place in the right room is now
             // solid.
             l.monsterSpawns = {{40, {-5.5f, 9.5f}}};
         },
         "Level_T: only 6 roaming positions more than 8.0 units from the start point can be chosen 2.0 units "
         "apart; "
         "the target objects need 15"},
        {"roaming grid empty", [](LevelData& l) { l.viewRadius = 30; }, "Level_T: the roaming grid is empty"},
        {"no vent", [](LevelData& l) { l.vents.clear(); }, "Level_T: has no vent"},
        {"lonely vent", [](LevelData& l) { l.vents[1].group = "2"; }, "vent group \"2\" has only one vent"},
        {"vent exit in a wall",
         [](LevelData& l) {
             // x -19.5 is within the left outer wall, x -20..-19.
             l.vents[0].exit = {-19.5f, -9.5f};
         },
         "vent 20 exit (-19.5, -9.5) is inside a wall"},
        {"cabinet facing a wall",
         [](LevelData& l) {
             // The side and trigger change together, so the cabinet now opens into the right outer
             // wall, x 19..20.
             l.cabinets[0].side = LevelSide::Right;
             l.cabinets[0].trigger = Box(19, -10, 19.75f, -9);
         },
         "cabinet 22 opens right into a wall"},
        {"door without a switch", [](LevelData& l) { l.doors[0].switches.clear(); }, "door 30 has no switch"},
        {"door on open floor",
         [](LevelData& l) {
             // The box lies in the middle of the left room with no wall at either end; the message
             // gives its centre, (-9.5, -5).
             l.doors[0].closed = Box(-10, -6, -9, -4);
             l.doors[0].switches = {{31, {-8.0f, -3.0f}}};
         },
         "door 30 at (-9.5, -5.0) does not close a gap in a wall"},
        {"switch off the wall",
         [](LevelData& l) {
             l.doors[0].switches[0].position = {-3.0f, -3.0f};
         },
         "door switch 31 (-3.0, -3.0) is not on a wall"},
        {"room only behind the door", [](LevelData& l) { AddWall(l, 0, -2, 1, 2); },
         "the area around (1.5, -10.5) (395 cells) can be reached only through door 30"},
        {"spawn next to the start",
         [](LevelData& l) {
             // The offset from the start is (1.5, -0.5), a distance of about 1.58, printed as 1.6.
             l.monsterSpawns[0].position = {-13.5f, 6.5f};
         },
         "monster spawn 40 (-13.5, 6.5) is 1.6 units from the start point"},
        {"no spawn", [](LevelData& l) { l.monsterSpawns.clear(); }, "Level_T: has no monster spawn point"},
        {"spawn in a wall",
         [](LevelData& l) {
             l.monsterSpawns[0].position = {0.5f, 8.0f};
         },
         "monster spawn 40 (0.5, 8.0) is inside a wall"},
        {"outer wall open",
         [](LevelData& l) {
             // The right wall now stops at y 5 instead of 11, and (19.5, 5.5) is the centre of the
             // first uncovered cell above it.
             l.walls[3].points = {{19, -11}, {20, -11}, {20, 5}, {19, 5}};
         },
         "Level_T: the outer wall is open at (19.5, 5.5)"},
        {"start in a wall",
         [](LevelData& l) {
             l.startPoint.position = {0.5f, 6.0f};
         },
         "Level_T: start point (0.5, 6.0) is inside a wall"},
        {"no room below the start",
         [](LevelData& l) {
             // The place checked is 3 units below the start point, so y -9 gives y -12, in the
             // bottom wall. The fixture's start at y 7 gives y 4, which is open floor.
             l.startPoint.position = {-15.0f, -9.0f};
         },
         "the player's place (-15.0, -12.0) below the start point is inside a wall"},
        {"train level without its pieces", [](LevelData& l) { l.kind = LevelKind::Train; },
         "Level_T: has 0 machine positions; a train level needs 3"},
        {"train level without an end point", [](LevelData& l) { l.kind = LevelKind::Train; },
         "Level_T: has no end point; a train level needs one"},
        {"train level without a train", [](LevelData& l) { l.kind = LevelKind::Train; },
         "Level_T: has no animated train part to shake"},
        {"machine in a closed pocket",
         [](LevelData& l) {
             AddWall(l, 5, 3, 12, 4);
             AddWall(l, 5, 9, 12, 10);
             AddWall(l, 5, 4, 6, 9);
             AddWall(l, 11, 4, 12, 9);
             // The machine stands at the centre of the pocket, so its own cell is floor and only
             // the way to it is missing.
             l.machines = {{60, {8.5f, 6.5f}}};
         },
         "machine 60 (8.5, 6.5) cannot be reached from the start point"},
        {"path grid smaller than the map", [](LevelData& l) { l.pathGridWidth = 30; },
         "Level_T: path grid 30 x 24 does not match the map's 40 x 24 tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row keeps one row's change from reaching the next.
        LevelData level = TwoRooms();
        c.breakIt(level);
        auto messages = ValidateLevel(level);
        EXPECT_TRUE(Has(messages, c.expected)) << Join(messages);
    }
}

TEST(LevelValidation, RoamingGridIsTheCentredLatticeClearOfWallsAndCabinets) {
    LevelData l;
    l.pathGridWidth = 40;
    l.pathGridDepth = 30;
    l.viewRadius = 1.2f;
    auto all = LevelRoamingGrid(l);
    // A 40 x 30 map with points 2 units apart gives 20 x 15. The lattice starts at the lower left
    // corner, so the last point is (-20 + 2 * 19, -15 + 2 * 14), or (18, 13).
    ASSERT_EQ(all.size(), 20u * 15u);
    EXPECT_EQ(all.front(), Vec2(-20, -15));
    EXPECT_EQ(all.back(), Vec2(18, 13));
    EXPECT_EQ(all[1], Vec2(-20, -13));  // i outer, j inner

    // A cabinet whose edge is exactly viewRadius away leaves a point free; a wall closer blocks it.
    l.cabinets.push_back({1, Box(1.2f, 0.5f, 2.0f, 1.5f), LevelSide::Right, Box(2, 0.5f, 2.75f, 1.5f)});
    AddWall(l, -3, 3, -1, 5);
    // A cabinet's hiding trigger keeps roamers away as well as its box.
    l.cabinets.push_back({2, Box(9, 8, 10, 9), LevelSide::Down, Box(11.25f, 0.5f, 12.0f, 1.5f)});
    // The first cabinet's left edge is 1.2 from (0, 1), equal to viewRadius, and equality leaves
    // the point free. The second cabinet's trigger starts at x 11.25, which is 1.25 from (10, 1)
    // and so also leaves it free, while (12, 1) lies on the trigger's edge.
    auto some = LevelRoamingGrid(l);
    auto has = [&](Vec2 p) { return std::find(some.begin(), some.end(), p) != some.end(); };
    EXPECT_TRUE(has({0, 1}));
    EXPECT_FALSE(has({2, 1}));
    EXPECT_FALSE(has({-2, 3}));  // on the wall's edge
    EXPECT_FALSE(has({0, 5}));   // 1 unit from it
    EXPECT_TRUE(has({-4, 1}));
    EXPECT_FALSE(has({12, 1}));
    EXPECT_TRUE(has({10, 1}));
}

TEST(LevelValidation, CircleOverlapIsStrict) {
    // A radius of zero still overlaps when the centre is inside, so comparing the distance to the
    // edges with the radius is not enough by itself. From (2.5, 2.5) the nearest corner is (2, 2),
    // half a unit away on both axes.
    const std::vector<Vec2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(CircleOverlapsPolygon({1, 1}, 0.0f, square));         // centre inside
    EXPECT_TRUE(CircleOverlapsPolygon({2.5f, 1}, 0.6f, square));      // reaches over an edge
    EXPECT_FALSE(CircleOverlapsPolygon({2.5f, 1}, 0.5f, square));     // only touches it
    EXPECT_FALSE(CircleOverlapsPolygon({2.5f, 2.5f}, 0.7f, square));  // short of the corner (0.707)
    EXPECT_TRUE(CircleOverlapsPolygon({2.5f, 2.5f}, 0.71f, square));
    EXPECT_FALSE(CircleOverlapsPolygon({2, 1}, 0.0f, square));  // a point on the edge touches only
    EXPECT_TRUE(CircleOverlapsBox({2.5f, 1}, 0.6f, Box(0, 0, 2, 2)));
    EXPECT_FALSE(CircleOverlapsBox({2.5f, 2.5f}, 0.7f, Box(0, 0, 2, 2)));
}

TEST(LevelValidation, PathGridScanUsesTheLevelClearanceAndDoors) {
    LevelData l = TwoRooms();
    auto open = ScanLevelPathGrid(l);
    // The second argument makes the scan treat doors as shut; without it the door's gap counts as
    // floor.
    auto closed = ScanLevelPathGrid(l, true);
    EXPECT_EQ(open.Width(), 40);
    EXPECT_TRUE(open.IsWalkable(Vec2{0.5f, -4.5f}));  // the door's gap
    EXPECT_FALSE(closed.IsWalkable(Vec2{0.5f, -4.5f}));
    EXPECT_TRUE(open.IsWalkable(Vec2{-0.5f, 5.5f}));  // half a unit from the wall, clearance 0.4
    // With 0.6 the cell centre, 0.5 from the dividing wall, is too close and the cell is no longer
    // walkable. The grid in open was scanned before this change.
    l.pathClearance = 0.6f;
    EXPECT_FALSE(ScanLevelPathGrid(l).IsWalkable(Vec2{-0.5f, 5.5f}));
    EXPECT_FALSE(open.FindPath({-15, 7}, {15.5f, -8.5f}).empty());
}

TEST(LevelValidation, TheTutorialMapsPassTheirOwnRules) {
    for (const char* name : {"Levels/TutorialScene", "Levels/TutorialMode3Scene"}) {
        LevelData level;
        std::string error;
        ASSERT_TRUE(LoadLevelData(name, level, error)) << error;
        const auto messages = ValidateLevel(level);
        EXPECT_TRUE(messages.empty()) << name << Join(messages);
    }
}

// A tutorial map needs no vents, spawns or roaming room, but every step must be reachable: the
// key, the spot and the machine with the barrier standing, the floor below exitY past the gate.
TEST(LevelValidation, TutorialRulesKeepEveryStepWithinReach) {
    // Builds the sound tutorial map anew on each call, with the key and the only spot in the
    // start's room, so that both can be reached while the barrier stands.
    auto tutorial = [] {
        LevelData l = TwoRooms();
        l.kind = LevelKind::Tutorial;
        l.vents.clear();
        l.monsterSpawns.clear();
        l.missionSpots = {Spot(11, {-5.5f, 5.5f})};
        l.missionSpots[0].randomMission = false;
        l.missionSpots[0].missionIngameName = MissionIngameName::ReplaceWaterJug;
        l.tutorial.key = Vec2{-5.5f, -5.5f};
        // The barrier closes the open gap; the door stays the other way into the right room.
        l.tutorial.barriers = {Box(0, -2, 1, 2)};
        l.tutorial.exitY = -8.0f;
        return l;
    };
    {
        // Checked before the table for the same reason as the fixture test: the rows mean
        // something only if the unchanged map gives no message.
        const auto messages = ValidateLevel(tutorial());
        EXPECT_TRUE(messages.empty()) << Join(messages);
    }
    struct Case {
        const char* what;
        std::function<void(LevelData&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"key off the floor",
         [](LevelData& l) {
             // The map ends at x 20, so a key at x 30 has no floor cell near it.
             l.tutorial.key = Vec2{30.0f, 0.0f};
         },
         "tutorial key (30.0, 0.0) is not on or next to a walkable cell"},
        {"machine behind the barrier",
         [](LevelData& l) {
             // This floor is in the right room. It counts as out of reach although the door leads
             // there, so the door does not count as a way through while the barrier stands.
             l.machines = {{60, {10.5f, 0.5f}}};
         },
         "machine 60 (10.5, 0.5) cannot be reached from the start point"},
        {"spot behind the barrier",
         [](LevelData& l) {
             l.missionSpots[0] = Spot(11, {10.5f, 5.5f});
         },
         "mission spot 11 cannot be reached from the start point"},
        {"dealt spot", [](LevelData& l) { l.missionSpots[0].randomMission = true; },
         "has randomMission; a tutorial spot needs its own missionKind"},
        {"exit below the map", [](LevelData& l) { l.tutorial.exitY = -30.0f; },
         "no floor at or below exitY -30.0 can be reached with the gate open"},
        {"guide point off the floor",
         [](LevelData& l) {
             // The first point is on the floor and the second is off the map, so the check has to
             // go past the first entry to find the fault.
             l.tutorial.guide = {{-5, 0}, {30.0f, 0.0f}};
         },
         "guide point (30.0, 0.0) is not on or next to a walkable cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData level = tutorial();
        c.breakIt(level);
        auto messages = ValidateLevel(level);
        EXPECT_TRUE(Has(messages, c.expected)) << Join(messages);
    }
}
