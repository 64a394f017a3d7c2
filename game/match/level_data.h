#pragma once
// A level template's content ("Levels/Level_N"), read from content/levels/Level_N.tmj.
//
// Everything is in world units with y up and the origin at the map centre: a tile is one unit
// and one path-grid node. The level runtime builds its scene objects from this; the content
// validator checks it. Plain values, no references into the file: copy freely.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/data/enums.h"

// Tutorial: a small hand-built map of a tutorial scene, with its own rules (no bots, no monsters).
enum class LevelKind { Normal, Train, Tutorial };

enum class LevelSide { Up, Down, Left, Right };

// Axis-aligned box.
struct LevelBox {
    ng::Vec2 min, max;
    ng::Vec2 Centre() const { return (min + max) * 0.5f; }
    ng::Vec2 Size() const { return max - min; }
    bool Contains(ng::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct LevelWall {
    int id = 0;
    std::vector<ng::Vec2> points;  // convex, counter-clockwise, 3 to 8 corners
    bool drawn = true;             // false: an invisible blocker under a prop or the train
};

struct LevelFloor {
    int id = 0;
    std::string name;        // room name, for the designer
    std::string floorStyle;  // tile art "tiles/<floorStyle>"
    LevelBox box;
};

struct LevelProp {
    int id = 0;
    std::string picture;  // art name, "props/..."
    ng::Vec2 position;    // centre
    ng::Vec2 size;
    float rotation = 0;  // degrees, counter-clockwise
};

struct LevelCabinet {
    int id = 0;
    LevelBox box;      // the cabinet itself; blocks movement
    LevelSide side{};  // the side survivors step in from
    LevelBox trigger;  // the hiding trigger, in front of that side
};

struct LevelVent {
    int id = 0;
    std::string group;  // vents of one group connect to each other
    LevelBox trigger;
    ng::Vec2 position;  // centre of the trigger
    ng::Vec2 exit;      // where something leaving this vent stands
};

struct LevelMissionSpot {
    int id = 0;
    LevelBox trigger;
    ng::Vec2 position;  // centre of the trigger
    bool randomMission = false;
    MissionIngameName missionIngameName = MissionIngameName::None;  // configured kind; None when dealt
    ng::Vec2 moveToTarget;
};

enum class DoorKind { Sliding, Folding };

struct LevelDoorSwitch {
    int id = 0;
    ng::Vec2 position;  // on the wall face, where a grab-hand hits it
};

struct LevelDoor {
    int id = 0;
    DoorKind kind = DoorKind::Sliding;
    LevelBox closed;          // the panel across the gap in the wall
    LevelSide openTowards{};  // sliding: where the panel slides; folding: the end it folds to
    LevelBox open;            // the panel when open (folding: a sliver at its hinge end)
    std::vector<LevelDoorSwitch> switches;
};

struct LevelArea {
    int id = 0;
    LevelBox box;
    ng::Vec2 position;  // centre of the box
};

struct LevelMarker {
    int id = 0;
    ng::Vec2 position;
};

struct LevelTrainPart {
    int id = 0;
    std::string picture;
    LevelBox box;
    bool animated = true;  // shakes with the train
};

// What only a tutorial map holds (layer "Tutorial" and the map property exitY).
struct LevelTutorial {
    std::optional<ng::Vec2> key;     // the target object of the first night's tutorial
    std::vector<LevelBox> barriers;  // solid until the machine is done
    std::vector<ng::Vec2> guide;     // the guide line on the ground, in order
    std::optional<float> exitY;      // the survivor's y at or below which the last tutorial ends
};

struct LevelData {
    std::string templateName;  // "Levels/Level_3"
    std::string name;          // "Level_3", used in messages
    std::string file;          // the file it was read from
    LevelKind kind = LevelKind::Normal;
    int mapWidth = 0, mapHeight = 0;  // in tiles
    std::string wallStyle;            // wall art "tiles/wall_top_<wallStyle>", "tiles/wall_face_<wallStyle>"

    // Path grid: width x depth nodes of 1 unit centred on the origin.
    int pathGridWidth = 0, pathGridDepth = 0;
    float pathClearance = 0.4f;  // radius an agent needs around a node centre
    // Roaming grid.
    int cellSize = 2;
    float viewRadius = 1;

    std::vector<LevelFloor> floors;
    std::vector<LevelWall> walls;
    std::vector<LevelProp> props;
    std::vector<LevelCabinet> cabinets;
    std::vector<LevelVent> vents;
    std::vector<LevelMissionSpot> missionSpots;  // listMissionIngame order: the order in the file
    std::vector<LevelDoor> doors;
    LevelArea startPoint;
    std::optional<LevelArea> endPoint;       // targetMoveEnd; train levels
    std::vector<LevelMarker> machines;       // posInstanceMachine
    std::vector<LevelMarker> monsterSpawns;  // posInstanceBossGrabbo
    std::vector<LevelTrainPart> train;
    LevelTutorial tutorial;  // tutorial maps only
};

// The content path of a template: "Levels/Level_3" -> "levels/Level_3.tmj". Empty when the
// name is not of that form.
std::string LevelFilePath(const std::string& templateName);

// Reads the level of a template from the content folder. On failure returns false, leaves out
// in an unspecified state and sets error to a message naming the file and, where one is at
// fault, the layer and object id, and logs it as a warning. Never throws.
bool LoadLevelData(const std::string& templateName, LevelData& out, std::string& error);

// The same from a file at any path; templateName only names the result.
bool LoadLevelDataFromFile(const std::string& path, const std::string& templateName, LevelData& out,
                           std::string& error);

// The same from the text of a level file; `file` names it in the error.
bool LoadLevelDataFromText(const std::string& text, const std::string& file, const std::string& templateName,
                           LevelData& out, std::string& error);

const char* ToString(LevelSide side);
const char* ToString(DoorKind kind);
