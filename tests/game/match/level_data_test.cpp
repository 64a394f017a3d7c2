/*
 * Checks the reader that turns Tiled map files into level data, on the real levels and on maps
 * built in memory. The small builders put together a valid map as JSON; a test alters a copy, the
 * fixture writes it to a temporary folder, and the reader loads it from there as it would a real
 * level. Good maps are compared with positions worked out by hand, and broken ones must fail with
 * a message that begins with the file's path. SmallMap is the shared base, and tests address its
 * layers by name and its properties by index, so reordering its properties breaks them.
 */
#include "game/match/level_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "support/log_capture.h"

using ng::Vec2;
using nlohmann::json;

namespace {

// One entry of Tiled's property list. The type is given apart from the value, so a test can also
// make the two disagree with what the reader expects.
json Prop(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// Tiled pixels: 32 to a tile.
json ArrayOf(std::initializer_list<json> items) {
    // Starts as an explicit array, so an empty list is written as [] and not as null.
    json a = json::array();
    for (const json& item : items) a.push_back(item);
    return a;
}

// Lists are taken as initializer lists: a one-element braced json would be read as that element by
// some compilers and as an array of it by others.
json Rect(int id, double x, double y, double w, double h, std::initializer_list<json> props = {}) {
    // As in Tiled, x and y are the top-left corner in pixels with y down; the centre and the y-up
    // direction are left to the reader.
    return {{"id", id},
            {"name", ""},
            {"x", x},
            {"y", y},
            {"width", w},
            {"height", h},
            {"properties", ArrayOf(props)}};
}

json Point(int id, double x, double y, std::initializer_list<json> props = {}) {
    // A point is an object of no size with a flag. The flag tells it from a flat rectangle, which
    // the reader refuses.
    json o = Rect(id, x, y, 0, 0, props);
    o["point"] = true;
    return o;
}

json Layer(const std::string& name, std::initializer_list<json> objects) {
    return {{"name", name}, {"type", "objectgroup"}, {"objects", ArrayOf(objects)}};
}

// A 10 x 8 tile map with one of every object; world x runs -5..5 and y -4..4 (y up).
json SmallMap() {
    // Polygon corners are relative to the object's own x and y. Both are 0 here, so the corners
    // are map pixels as they stand.
    json wallPolygon = Rect(2, 0, 0, 0, 0);
    wallPolygon["polygon"] = json::array({{{"x", 0}, {"y", 0}},
                                          {{"x", 320}, {"y", 0}},
                                          {{"x", 320}, {"y", 32}},
                                          {{"x", 0}, {"y", 32}}});  // clockwise on screen
    // World positions follow from the size: x is pixel / 32 - 5 and y is 4 - pixel / 32. Object
    // ids are unique across layers, because exits, targets and door switches refer to other
    // objects by id.
    return {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"width", 10},
        {"height", 8},
        {"tilewidth", 32},
        {"tileheight", 32},
        {"properties",
         json::array({Prop("levelKind", "string", "normal"), Prop("pathGridWidth", "int", 10),
                      Prop("pathGridDepth", "int", 8), Prop("cellSize", "int", 2),
                      Prop("viewRadius", "float", 1.2), Prop("wallStyle", "string", "office_carpet")})},
        {"layers",
         json::array({
             Layer("Floors", {Rect(1, 0, 0, 320, 256, {Prop("floorStyle", "string", "office_carpet")})}),
             Layer("Walls", {wallPolygon, Rect(3, 0, 224, 320, 32, {Prop("drawn", "bool", false)})}),
             Layer("Props", {Rect(4, 64, 64, 64, 32, {Prop("picture", "string", "props/desk")})}),
             Layer("Cabinets", {Rect(5, 256, 32, 32, 32, {Prop("side", "string", "down")})}),
             Layer("Vents",
                   {Rect(6, 32, 32, 32, 32, {Prop("group", "string", "1"), Prop("exit", "object", 20)})}),
             Layer("MissionSpots",
                   {Rect(7, 160, 96, 48, 48,
                         {Prop("randomMission", "bool", false), Prop("missionKind", "string", "RebootWifi"),
                          Prop("moveToTarget", "object", 21)})}),
             Layer("Targets", {Point(20, 48, 80), Point(21, 184, 120)}),
             Layer("Doors",
                   {Rect(8, 128, 0, 64, 32,
                         {Prop("doorKind", "string", "sliding"), Prop("openTowards", "string", "right")})}),
             Layer("DoorSwitches", {Point(9, 208, 32, {Prop("door", "object", 8)})}),
             Layer("Start", {Rect(10, 32, 160, 64, 32)}),
             Layer("MonsterSpawns", {Point(11, 272, 176)}),
         })},
    };
}

class LevelFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run side by side out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("nightgrab-level-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code doesn't throw, so a file that can't be removed doesn't
        // fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& text) {
        std::string path = (dir_ / "Level_9.tmj").string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reader opens the file. A second call in the same test replaces the first
        // file.
        std::ofstream(path) << text;
        return path;
    }
    bool Load(const json& map, LevelData& out, std::string& error) {
        // The file is written anew for each call, and the template name stays the same whatever
        // the map holds.
        return LoadLevelDataFromFile(Write(map.dump()), "Levels/Level_9", out, error);
    }

    std::filesystem::path dir_;
};

// Returns a reference into the map, so changes through it alter the map itself. An unknown name
// throws, which keeps a misspelt layer in a test from passing as a broken file.
json& LayerOf(json& map, const std::string& name) {
    for (json& l : map["layers"])
        if (l["name"] == name) return l;
    throw std::runtime_error("no layer " + name);
}

}  // namespace

TEST(LevelData, EveryRealLevelLoads) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        LevelData level;
        std::string error;
        ASSERT_TRUE(LoadLevelData("Levels/Level_" + std::to_string(n), level, error)) << error;
        EXPECT_EQ(level.name, "Level_" + std::to_string(n));
        // The train maps are numbers 3 and 6, the same ones the grid test plays as the third
        // night.
        EXPECT_EQ(level.kind, n == 3 || n == 6 ? LevelKind::Train : LevelKind::Normal);
        EXPECT_GE(level.mapWidth, 36);
        EXPECT_LE(level.mapWidth, 48);
        EXPECT_GE(level.mapHeight, 24);
        EXPECT_LE(level.mapHeight, 32);
        EXPECT_FALSE(level.walls.empty());
        EXPECT_FALSE(level.props.empty());
        // rfind with position 0 matches only at the start, so this is a prefix test.
        for (const LevelProp& p : level.props) EXPECT_EQ(p.picture.rfind("props/", 0), 0u) << p.picture;
        EXPECT_GE(level.doors.size(), 3u);
        EXPECT_LE(level.missionSpots.size(), 7u);
        EXPECT_GE(level.monsterSpawns.size(), 2u);
        EXPECT_LE(level.monsterSpawns.size(), 4u);
    }
}

TEST(LevelData, TemplateNamesMapToLevelFiles) {
    EXPECT_EQ(LevelFilePath("Levels/Level_3"), "levels/Level_3.tmj");
    // Refused are a name without the folder prefix, the prefix with nothing after it, a path that
    // climbs out of the folder, and a space. The result is then an empty path, not a guess.
    for (const char* bad : {"Level_3", "Levels/", "Levels/../secret", "Levels/a b", ""})
        EXPECT_EQ(LevelFilePath(bad), "") << bad;
    LevelData level;
    std::string error;
    // The same check guards the loader itself, which reports the name as the fault and doesn't go
    // on to look for a file.
    EXPECT_FALSE(LoadLevelData("Levels/../x", level, error));
    EXPECT_NE(error.find("not a level template name"), std::string::npos) << error;
}

TEST_F(LevelFile, TiledPixelsBecomeWorldUnitsWithYUpAndTheOriginAtTheCentre) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(Load(SmallMap(), level, error)) << error;
    EXPECT_EQ(level.name, "Level_9");
    EXPECT_EQ(level.wallStyle, "office_carpet");
    EXPECT_EQ(level.pathGridWidth, 10);
    EXPECT_FLOAT_EQ(level.viewRadius, 1.2f);
    // SmallMap has no such property, so this value comes from the reader.
    EXPECT_FLOAT_EQ(level.pathClearance, 0.4f);  // the default

    // The top tile row (pixels y 0..32) is world y 3..4.
    ASSERT_EQ(level.walls.size(), 2u);
    const auto& top = level.walls[0].points;
    ASSERT_EQ(top.size(), 4u);
    float area = 0;
    // The cross products of neighbouring corners add up to twice the signed area, positive when
    // the corners run counter-clockwise. Mapped one by one, the file's corners would run (-5, 4),
    // (5, 4), (5, 3), (-5, 3) and give -20, so the reader has to reverse them to reach +20.
    for (size_t i = 0; i < top.size(); ++i) area += Vec2::Cross(top[i], top[(i + 1) % top.size()]);
    EXPECT_GT(area, 0) << "corners must come counter-clockwise in world space";
    for (Vec2 p : top) {
        EXPECT_TRUE(p.x == -5.0f || p.x == 5.0f);
        EXPECT_TRUE(p.y == 3.0f || p.y == 4.0f);
    }
    // An undrawn wall is still loaded as a wall; only the flag differs.
    EXPECT_FALSE(level.walls[1].drawn);

    ASSERT_EQ(level.props.size(), 1u);
    // The position is the centre: pixels 64 to 128 by 64 to 96 have their middle at (96, 80), so x
    // is 3 - 5 = -2 and y is 4 - 2.5 = 1.5.
    EXPECT_EQ(level.props[0].position, Vec2(-2.0f, 1.5f));
    EXPECT_EQ(level.props[0].size, Vec2(2.0f, 1.0f));

    ASSERT_EQ(level.cabinets.size(), 1u);
    // The lower edge is pixel row 64, so y is 4 - 2 = 2; the smaller world y comes from the larger
    // pixel y.
    EXPECT_EQ(level.cabinets[0].box.min, Vec2(3.0f, 2.0f));
    // The trigger keeps the cabinet's width and reaches 0.75 down from its lower edge, from y 2 to
    // 1.25. It touches the box without entering it.
    EXPECT_EQ(level.cabinets[0].trigger.min, Vec2(3.0f, 1.25f));  // in front of its lower side
    EXPECT_EQ(level.cabinets[0].trigger.max, Vec2(4.0f, 2.0f));

    ASSERT_EQ(level.vents.size(), 1u);
    // The exit is resolved through object id 20, the point at pixel (48, 80), while the vent's own
    // position is the centre of its rectangle.
    EXPECT_EQ(level.vents[0].exit, Vec2(-3.5f, 1.5f));
    EXPECT_EQ(level.vents[0].position, Vec2(-3.5f, 2.5f));

    ASSERT_EQ(level.missionSpots.size(), 1u);
    const LevelMissionSpot& spot = level.missionSpots[0];
    EXPECT_FALSE(spot.randomMission);
    EXPECT_EQ(spot.missionIngameName, MissionIngameName::RebootWifi);
    // The centre of the 48-pixel square at (160, 96) is (184, 120), and target 21 was placed on
    // that same pixel. The two values therefore agree here because of the map, not because one is
    // copied from the other.
    EXPECT_EQ(spot.position, Vec2(0.75f, 0.25f));
    EXPECT_EQ(spot.moveToTarget, Vec2(0.75f, 0.25f));

    ASSERT_EQ(level.doors.size(), 1u);
    // Closed, the door covers x from -1 to 1. Its length of 2 is added to reach the open position
    // at x 1.
    EXPECT_EQ(level.doors[0].closed.min, Vec2(-1.0f, 3.0f));
    EXPECT_EQ(level.doors[0].open.min, Vec2(1.0f, 3.0f));  // slid its own length to the right
    // Switches lie in a layer of their own and name their door by id; the reader files each one
    // under that door.
    ASSERT_EQ(level.doors[0].switches.size(), 1u);
    EXPECT_EQ(level.doors[0].switches[0].position, Vec2(1.5f, 3.0f));

    EXPECT_EQ(level.startPoint.position, Vec2(-3.0f, -1.5f));
    // SmallMap has no layer for an end point, and a normal level loads without one.
    EXPECT_FALSE(level.endPoint.has_value());
    ASSERT_EQ(level.monsterSpawns.size(), 1u);
    EXPECT_EQ(level.monsterSpawns[0].position, Vec2(3.5f, -1.5f));
}

TEST_F(LevelFile, FoldingDoorsShrinkToTheirEnd) {
    json map = SmallMap();
    json& door = LayerOf(map, "Doors")["objects"][0];
    // Two braced objects become a JSON array, as a property list must be. With just one element
    // the braces could be read as that element itself.
    door["properties"] = {Prop("doorKind", "string", "folding"), Prop("openTowards", "string", "left")};
    LevelData level;
    std::string error;
    ASSERT_TRUE(Load(map, level, error)) << error;
    EXPECT_EQ(level.doors[0].kind, DoorKind::Folding);
    // Folded to the left, the open box has no width: both corners are at x -1, while the height
    // from 3 to 4 remains. The door keeps its place on the wall line instead of moving along it.
    EXPECT_EQ(level.doors[0].open.min, Vec2(-1.0f, 3.0f));
    EXPECT_EQ(level.doors[0].open.max, Vec2(-1.0f, 4.0f));
}

// Each broken file gives one clear message naming the file and, where one is at fault, the layer
// and the object; none crashes.
TEST_F(LevelFile, BrokenFilesNameTheFaultyPlace) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise valid map, so the message can only be about that
        // change.
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // The numeric indices follow SmallMap's order: layer 1 is Walls, map property 0 is levelKind
    // and 3 is cellSize. The object numbers in the expected texts are its ids, for instance 2 for
    // the polygon wall and 5 for the cabinet.
    const Case cases[] = {
        {"missing layer", [](json& m) { m["layers"].erase(1); }, "missing layer \"Walls\""},
        {"map property of the wrong type",
         [](json& m) { m["properties"][3] = Prop("cellSize", "string", "2"); },
         "map: property \"cellSize\" must be an int"},
        {"unknown level kind", [](json& m) { m["properties"][0]["value"] = "boat"; },
         "property \"levelKind\" has unknown value \"boat\""},
        {"huge map", [](json& m) { m["width"] = 1e300; }, "field \"width\" is out of range"},
        {"not orthogonal", [](json& m) { m["orientation"] = "isometric"; }, "the map must be orthogonal"},
        {"layers not an array", [](json& m) { m["layers"] = 5; }, "missing field \"layers\""},
        {"objects not an array", [](json& m) { LayerOf(m, "Props")["objects"] = "x"; },
         "layer \"Props\": missing field \"objects\""},
        {"concave wall",
         [](json& m) {
             // The corner at (32, 16) is pushed in between the two on the right at x 64, which
             // makes a notch.
             LayerOf(m, "Walls")["objects"][0]["polygon"] = json::array({{{"x", 0}, {"y", 0}},
                                                                         {{"x", 64}, {"y", 0}},
                                                                         {{"x", 32}, {"y", 16}},
                                                                         {{"x", 64}, {"y", 32}},
                                                                         {{"x", 0}, {"y", 32}}});
         },
         "layer \"Walls\" object 2: wall polygon must be convex"},
        {"reference to the wrong layer",
         [](json& m) { LayerOf(m, "MissionSpots")["objects"][0]["properties"][2]["value"] = 11; },
         "layer \"MissionSpots\" object 7: property \"moveToTarget\" must refer to a point in layer "
         "\"Targets\""},
        {"unknown mission kind",
         [](json& m) { LayerOf(m, "MissionSpots")["objects"][0]["properties"][1]["value"] = "Juggling"; },
         "object 7: property \"missionKind\" has unknown value \"Juggling\""},
        {"switch of no door",
         [](json& m) { LayerOf(m, "DoorSwitches")["objects"][0]["properties"][0]["value"] = 5; },
         "layer \"DoorSwitches\" object 9: property \"door\" must refer to an object in layer \"Doors\""},
        {"flat rectangle", [](json& m) { LayerOf(m, "Cabinets")["objects"][0]["width"] = 0; },
         "layer \"Cabinets\" object 5: rectangle has no area"},
        {"unknown cabinet side",
         [](json& m) { LayerOf(m, "Cabinets")["objects"][0]["properties"][0]["value"] = "north"; },
         "object 5: property \"side\" has unknown value \"north\""},
        {"coordinate not a number", [](json& m) { LayerOf(m, "Vents")["objects"][0]["x"] = "left"; },
         "layer \"Vents\" object 6: field \"x\" must be a number"},
        {"door opening across itself",
         [](json& m) { LayerOf(m, "Doors")["objects"][0]["properties"][1]["value"] = "up"; },
         "object 8: property \"openTowards\" \"up\" does not run along the door"},
        {"id used twice", [](json& m) { LayerOf(m, "MonsterSpawns")["objects"][0]["id"] = 4; },
         "object 4: object id is used twice"},
        {"two start points",
         [](json& m) { LayerOf(m, "Start")["objects"].push_back(Rect(30, 0, 0, 32, 32)); },
         "layer \"Start\": must hold exactly one rectangle"},
        {"spawn not a point", [](json& m) { LayerOf(m, "MonsterSpawns")["objects"][0].erase("point"); },
         "layer \"MonsterSpawns\" object 11: must be a point"},
        {"prop picture outside props",
         [](json& m) { LayerOf(m, "Props")["objects"][0]["properties"][0]["value"] = "ui/icon_coin"; },
         "object 4: property \"picture\" must name an art file under \"props/\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh map for each case, so that faults don't add up.
        json map = SmallMap();
        c.breakIt(map);
        LevelData level;
        std::string error;
        EXPECT_FALSE(Load(map, level, error));
        // The message has to open with the full path and a colon. The expected text below may
        // stand anywhere after that, so some cases leave out the layer.
        EXPECT_EQ(error.rfind((dir_ / "Level_9.tmj").string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(LevelFile, MalformedJsonIsAnErrorNotACrash) {
    ngtest::LogCapture log;
    LevelData level;
    std::string error;
    // The first two can't be parsed; the last two are valid JSON whose top value is not an object.
    // Both sorts must end in the same kind of message.
    for (const char* text : {"{\"type\": \"map\", ", "", "[1, 2, 3]", "null"}) {
        SCOPED_TRACE(text);
        // Cleared in each round, so a message left from the text before can't satisfy the check.
        error.clear();
        EXPECT_FALSE(LoadLevelDataFromFile(Write(text), "Levels/Level_9", level, error));
        EXPECT_EQ(error.rfind((dir_ / "Level_9.tmj").string() + ": ", 0), 0u) << error;
    }
    EXPECT_FALSE(LoadLevelDataFromFile((dir_ / "none.tmj").string(), "Levels/Level_9", level, error));
    EXPECT_NE(error.find("cannot open file"), std::string::npos) << error;
    // error still holds the message of the missing file, the last load, and the log must carry
    // exactly that text.
    EXPECT_TRUE(log.Contains("level not loaded: " + error));
    // Four texts and one missing file make five, so a failed load logs neither twice nor silently.
    EXPECT_EQ(log.lines.size(), 5u);  // one warning a failed load
}

// Any one field of a good file replaced by a value of another type: an error or a load, never a crash.
TEST_F(LevelFile, NoFieldOfTheWrongTypeCrashesTheReader) {
    // Takes up the warnings of the many failing loads, which would otherwise flood the test
    // output.
    ngtest::LogCapture quiet;
    // Null, a string, a negative number, a number far beyond any integer, and an empty object.
    // Whatever type a field has, several of these don't fit it.
    const json replacements[] = {nullptr, "text", -1, 1e300, json::object()};
    json map = SmallMap();
    std::vector<json::json_pointer> fields;
    // Collects the path of each value in the map. It is a std::function and not a plain auto
    // lambda because it has to call itself by name.
    std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& j,
                                                                           const json::json_pointer& at) {
        // The root has an empty path and is left out. Objects and arrays are added as well as
        // their contents, so whole layers and lists get replaced too.
        if (!at.empty()) fields.push_back(at);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) walk(*it, at / it.key());
        else if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
    };
    walk(map, json::json_pointer());
    // Guards the test itself: if the walk stopped early, the loops below would pass with hardly
    // anything tried.
    ASSERT_GT(fields.size(), 200u);
    int failures = 0;
    for (const auto& field : fields)
        for (const json& value : replacements) {
            // A copy for each replacement, so exactly one field is wrong at a time.
            json broken = map;
            broken[field] = value;
            LevelData level;
            std::string error;
            // Loading is allowed, since some replacements are harmless, such as a text in place of
            // an object's name. Only a refusal has to be explained.
            if (!Load(broken, level, error)) {
                ++failures;
                EXPECT_EQ(error.rfind((dir_ / "Level_9.tmj").string() + ": ", 0), 0u)
                    << field.to_string() << error;
            }
        }
    // If no replacement were refused, the reader would not be checking types at all and the loop
    // would have shown nothing.
    EXPECT_GT(failures, 0);
}

TEST(LevelData, TheTutorialMapsLoadWithTheirOwnPieces) {
    // Both maps report through one error string, read right after each load.
    LevelData first, third;
    std::string error;
    ASSERT_TRUE(LoadLevelData("Levels/TutorialScene", first, error)) << error;
    ASSERT_TRUE(LoadLevelData("Levels/TutorialMode3Scene", third, error)) << error;
    EXPECT_EQ(first.kind, LevelKind::Tutorial);
    EXPECT_EQ(third.kind, LevelKind::Tutorial);
    // The first two nights: the object and the start point, one spot of its own kind.
    ASSERT_TRUE(first.tutorial.key.has_value());
    ASSERT_EQ(first.missionSpots.size(), 1u);
    EXPECT_FALSE(first.missionSpots[0].randomMission);
    EXPECT_EQ(first.missionSpots[0].missionIngameName, MissionIngameName::ReplaceWaterJug);
    EXPECT_TRUE(first.tutorial.barriers.empty());
    // The third: one machine, the barrier, the gate, the guide line through it and the exit below.
    EXPECT_FALSE(third.tutorial.key.has_value());
    EXPECT_EQ(third.machines.size(), 1u);
    EXPECT_EQ(third.doors.size(), 1u);
    EXPECT_EQ(third.tutorial.barriers.size(), 1u);
    EXPECT_GE(third.tutorial.guide.size(), 2u);
    ASSERT_TRUE(third.tutorial.exitY.has_value());
    EXPECT_FLOAT_EQ(*third.tutorial.exitY, -19.0f);
    // With y up, going down the map means falling y: the barrier comes first, then the gate, then
    // the exit line. This order is what makes a player pass the gate to get out.
    EXPECT_LT(third.doors[0].closed.Centre().y, third.tutorial.barriers[0].Centre().y);
    EXPECT_GT(third.doors[0].closed.Centre().y, *third.tutorial.exitY) << "the exit lies past the gate";
}

TEST_F(LevelFile, TheTutorialLayerNamesEachPieceAndRefusesStrangers) {
    struct Case {
        const char* what;
        std::vector<json> objects;
        const char* expected;  // empty: loads
    };
    const Case cases[] = {
        {"key, barrier and guide",
         {Point(30, 100, 100), Rect(31, 0, 64, 64, 32), Point(32, 32, 32), Point(33, 32, 200)},
         ""},
        {"unknown piece",
         {Point(30, 100, 100)},
         "layer \"Tutorial\" object 30: unknown tutorial object \"ghost\""},
        {"a guide of one point", {Point(30, 100, 100)}, "a guide line needs at least two \"guide\" points"},
        {"a key that is a rectangle", {Rect(30, 0, 64, 64, 32)}, "object 30: must be a point"},
    };
    // Row i belongs to cases[i] and column k to its object k. The columns not filled are null, but
    // the loop over the objects ends before it reaches them.
    const char* names[][4] = {{"key", "barrier", "guide", "guide"}, {"ghost"}, {"guide"}, {"key"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        json map = SmallMap();
        // Property 0 is levelKind; the map otherwise stays the small normal one.
        map["properties"][0]["value"] = "tutorial";
        json layer = {{"name", "Tutorial"}, {"type", "objectgroup"}, {"objects", json::array()}};
        for (size_t k = 0; k < c.objects.size(); ++k) {
            json o = c.objects[k];
            // Replaces the empty name the builders give, because in this layer the name decides
            // what a piece is.
            o["name"] = names[i][k];
            layer["objects"].push_back(o);
        }
        map["layers"].push_back(layer);
        // Added in the failing cases too, so that a missing exit line can't be the reason they
        // fail.
        map["properties"].push_back(Prop("exitY", "float", -3.5));
        LevelData level;
        std::string error;
        const bool loaded = Load(map, level, error);
        if (std::string(c.expected).empty()) {
            ASSERT_TRUE(loaded) << error;
            EXPECT_EQ(level.kind, LevelKind::Tutorial);
            ASSERT_TRUE(level.tutorial.key.has_value());
            // Matches the first case, the one that loads: one barrier rectangle, and two guide
            // points that together form one line.
            EXPECT_EQ(level.tutorial.barriers.size(), 1u);
            EXPECT_EQ(level.tutorial.guide.size(), 2u);
            ASSERT_TRUE(level.tutorial.exitY.has_value());
            EXPECT_FLOAT_EQ(*level.tutorial.exitY, -3.5f);
        } else {
            EXPECT_FALSE(loaded);
            // Only part of the message is compared; the path in front of it varies with the
            // temporary folder.
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
    }
}
