/*
 * Tests a loaded level against the rules a match or the tutorial depends on and returns one
 * readable message per fault. The circle tests near the end decide what blocks a spot;
 * ScanLevelPathGrid turns them into a grid of walkable cells, and Reach labels that grid's
 * connected regions. Checker scans once with doors open and once with doors closed, then asks
 * Reach whether placed objects share a region with the start point. A wrong grid size or a blocked
 * start point ends the run early, since the later answers depend on both.
 */
#include "game/match/level_validation.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>

#include "game/data/game_data.h"

using ng::Vec2;
using ng::nav::Cell;
using ng::nav::PathGrid;

namespace {

// Numbers the level builder and the characters rely on.
constexpr int kKeyCandidates = 15;           // target-object positions drawn per match
constexpr float kKeyMinFromStart = 8.0f;     // ...each farther than this from the start point
constexpr float kKeyMinApart = 2.0f;         // ...and no closer than this to each other
constexpr float kMinSpawnFromStart = 10.0f;  // a monster must not open the match on top of the survivors
constexpr float kSwitchWallReach = 0.5f;     // a switch sits on a wall face
constexpr float kSwitchDoorReach = 8.0f;     // and near the door it opens
// A circle of radius 0.5 whose centre is 0.49995 from a wall is still free, because overlap needs
// a distance below 0.4999.
constexpr float kTouchSlack = 1e-4f;         // closer than this counts as touching, not overlapping
const Vec2 kPlayerOffset{0.0f, -3.0f};       // where the player's survivor appears, from the start point
// The two ends and the middle stand for the whole range.
const Vec2 kBotOffsets[] = {{-1.5f, -2.5f}, {0.0f, -2.5f}, {1.5f, -2.5f}};  // the range the bots appear in
constexpr size_t kMaxListedPerRule = 5;  // long lists of the same fault are cut short

// Only the text is rounded, while the checks compare full values: a spawn 9.97 units away fails
// the 10 unit rule yet prints as "10.0".
std::string Num(float v) {
    if (std::fabs(v) < 0.05f) v = 0.0f;  // no "-0.0"
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << v;
    return s.str();
}

std::string Fmt(Vec2 p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

// Projects p onto the line through a and b and clamps the result to the segment. With a (0, 0), b
// (4, 0) and p (6, 0), t is 24 / 16 = 1.5, clamped to 1, so the distance is 2. A segment of zero
// length would divide by zero, so it is measured as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.SqrLength();
    float t = len > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

// The point must lie on the same side of every edge, so the polygon has to be convex with its
// corners in counter-clockwise order. Wound the other way, it would contain no point at all.
bool StrictlyInside(Vec2 p, const std::vector<Vec2>& poly) {
    if (poly.size() < 3) return false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // The cross product is the distance from the edge times the edge's length, so the slack
        // shrinks on long edges: 0.00005 units on an edge 2 units long. A point on the edge counts
        // as outside.
        if (Vec2::Cross(b - a, p - a) <= kTouchSlack) return false;
    }
    return true;
}

// Without the inside test, a point deep in a thick wall would be reported as far from it. A
// polygon with no points gives the largest float, which never wins a minimum.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& poly) {
    if (StrictlyInside(p, poly)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < poly.size(); ++i)
        best = std::min(best, SegmentDistance(p, poly[i], poly[(i + 1) % poly.size()]));
    return best;
}

// Zero means inside a wall or on its face. A level without walls gives the largest float, so tests
// for being near a wall fail there.
float WallDistance(const LevelData& level, Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const LevelWall& w : level.walls) best = std::min(best, PolygonDistance(p, w.points));
    return best;
}

// On each axis at most one outer term is positive, and between the two sides the result is 0. For
// a box from (0, 0) to (4, 2) and the point (7, 6), dx is 3 and dy is 4, so the distance is 5.
// Points inside also give 0.
float BoxDistance(Vec2 p, const LevelBox& b) {
    float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

LevelBox Grow(const LevelBox& b, float by) {
    return {{b.min.x - by, b.min.y - by}, {b.max.x + by, b.max.y + by}};
}

// Walkable cells by connected region, and which region the start point is in.
class Reach {
  public:
    // Blocked is a cell that is not walkable or lies off the grid; CutOff is a walkable cell in
    // another region than the start point.
    enum Result { Reachable, Blocked, CutOff };

    // Holds a reference to the grid, so the grid must outlive this object and must not be
    // rescanned while it is in use: the labels are taken once, here.
    Reach(const PathGrid& grid, Vec2 start) : grid_(grid) {
        labels_ = grid.LabelRegions(&regions_);
        startLabel_ = Label(grid.WorldToCell(start));
    }

    int StartLabel() const { return startLabel_; }
    int Regions() const { return regions_; }
    // Labels are stored row by row: on a grid 10 wide, cell (3, 2) is at index 23. Cells off the
    // grid give -1 like walls, which lets Point look at neighbours along the rim without its own
    // bounds check.
    int Label(Cell c) const { return grid_.InBounds(c) ? labels_[c.y * grid_.Width() + c.x] : -1; }
    const std::vector<int>& Labels() const { return labels_; }

    // strict: the point's own cell; otherwise the point's cell or one of its 8 neighbours.
    Result Point(Vec2 p, bool strict) const {
        Cell c = grid_.WorldToCell(p);
        if (strict) return Of(Label(c));
        // One reachable neighbour is enough, whatever the other cells are. This suits objects set
        // against a wall, whose own cell may be blocked by the path clearance.
        Result best = Blocked;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = Better(best, Of(Label({c.x + dx, c.y + dy})));
        return best;
    }

    // The cells whose centres lie in the box, or the cell of its centre for a box smaller than a cell.
    Result Area(const LevelBox& box) const {
        Result best = Of(Label(grid_.WorldToCell(box.Centre())));
        // Clamping keeps the loop on the grid when the box reaches past it. The range can include
        // cells that the box only partly covers, so each centre is tested again below.
        Cell lo = grid_.ClampedCell(box.min), hi = grid_.ClampedCell(box.max);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x)
                if (box.Contains(grid_.CellToWorld({x, y}))) best = Better(best, Of(Label({x, y})));
        return best;
    }

  private:
    Result Of(int label) const {
        // Tested first so that a blocked cell never matches a start label of -1, which is what a
        // start point inside a wall has.
        if (label < 0) return Blocked;
        return label == startLabel_ ? Reachable : CutOff;
    }
    // Ranks Reachable over CutOff over Blocked. The enum's values are not in that order, so a
    // plain minimum or maximum would not do.
    static Result Better(Result a, Result b) {
        if (a == Reachable || b == Reachable) return Reachable;
        return (a == CutOff || b == CutOff) ? CutOff : Blocked;
    }

    const PathGrid& grid_;
    std::vector<int> labels_;
    int regions_ = 0;
    int startLabel_ = -1;
};

// Good for one Run: messages_ is never cleared, so a second call would repeat the first call's
// faults.
class Checker {
  public:
    explicit Checker(const LevelData& level) : level_(level) {}

    std::vector<std::string> Run() {
        CheckGridSize();
        if (!messages_.empty()) return messages_;  // nothing below means anything on a wrong grid

        // Both grids are members, filled before the Reach objects below that refer to them.
        open_ = ScanLevelPathGrid(level_, false);
        closed_ = ScanLevelPathGrid(level_, true);
        const Vec2 start = level_.startPoint.position;
        Reach open(open_, start), closed(closed_, start);
        // Without a start region every other object would be reported as cut off, so this single
        // message replaces them all.
        if (open.StartLabel() < 0) {
            Add("start point " + Fmt(start) + " is inside a wall");
            return messages_;
        }
        if (level_.kind == LevelKind::Tutorial) {
            CheckTutorial(open, closed);
            return messages_;
        }
        // These rules do not depend on one another; their order only sets the order of the
        // messages.
        CheckOuterBoundary();
        CheckPlacements(open);
        CheckRegions(open, closed);
        CheckRoamingGrid(open);
        CheckMissionSpots(open);
        CheckVents(open);
        CheckCabinets(open);
        CheckDoors(open, closed);
        CheckTrainObjects(open);
        CheckMonsterSpawns(open);
        return messages_;
    }

  private:
    void Add(const std::string& text) { messages_.push_back(level_.name + ": " + text); }

    // Reports the first few of a list of like faults and how many more there were.
    void AddList(const std::vector<std::string>& texts) {
        // Eight faults give five messages and then "... and 3 more like that".
        for (size_t i = 0; i < texts.size() && i < kMaxListedPerRule; ++i) Add(texts[i]);
        if (texts.size() > kMaxListedPerRule)
            Add("... and " + std::to_string(texts.size() - kMaxListedPerRule) + " more like that");
    }

    // what: "mission spot 12 moveToTarget (4.0, -2.0)".
    void ExpectPoint(Reach::Result r, const std::string& what, bool strict) {
        // Here strict only picks the wording, so it must be the same value that was given to
        // Reach::Point. A reachable point adds nothing.
        if (r == Reach::Blocked)
            Add(what + (strict ? " is inside a wall" : " is not on or next to a walkable cell"));
        else if (r == Reach::CutOff)
            Add(what + " cannot be reached from the start point");
    }
    void ExpectArea(Reach::Result r, const std::string& what) {
        if (r == Reach::Blocked)
            Add(what + " covers no walkable cell");
        else if (r == Reach::CutOff)
            Add(what + " cannot be reached from the start point");
    }

    void CheckGridSize() {
        if (level_.pathGridWidth != level_.mapWidth || level_.pathGridDepth != level_.mapHeight)
            Add("path grid " + std::to_string(level_.pathGridWidth) + " x " +
                std::to_string(level_.pathGridDepth) + " does not match the map's " +
                std::to_string(level_.mapWidth) + " x " + std::to_string(level_.mapHeight) +
                " tiles (one node a tile)");
        if (level_.cellSize != 2)
            Add("cellSize is " + std::to_string(level_.cellSize) + "; the roaming grid needs 2");
    }

    // Every cell on the rim of the grid must be blocked. The scan with open doors is used, so a
    // door in the outer wall counts as a gap too.
    void CheckOuterBoundary() {
        std::vector<std::string> gaps;
        for (int y = 0; y < open_.Depth(); ++y)
            for (int x = 0; x < open_.Width(); ++x) {
                bool edge = x == 0 || y == 0 || x == open_.Width() - 1 || y == open_.Depth() - 1;
                if (edge && open_.IsWalkable(Cell{x, y}))
                    gaps.push_back("the outer wall is open at " + Fmt(open_.CellToWorld({x, y})));
            }
        AddList(gaps);
    }

    // The strict test is used because a character is placed at these very points; floor in a
    // neighbouring cell would not help it.
    void CheckPlacements(const Reach& open) {
        const Vec2 start = level_.startPoint.position;
        ExpectPoint(open.Point(start + kPlayerOffset, true),
                    "the player's place " + Fmt(start + kPlayerOffset) + " below the start point", true);
        for (Vec2 off : kBotOffsets)
            ExpectPoint(open.Point(start + off, true),
                        "the bots' place " + Fmt(start + off) + " below the start point", true);
    }

    // No pocket of floor may be cut off from the start (doors open), and none may hang on a door alone.
    void CheckRegions(const Reach& open, const Reach& closed) {
        // Both maps are keyed by region label. try_emplace inserts only when a label is first met,
        // so the stored cell stays the first one scanned and gives the message its position, while
        // the count grows with each further cell.
        std::map<int, std::pair<int, Cell>> cutOff;  // label -> cell count, first cell
        std::map<int, std::pair<int, Cell>> behindDoor;
        for (int y = 0; y < open_.Depth(); ++y)
            for (int x = 0; x < open_.Width(); ++x) {
                Cell c{x, y};
                int l = open.Label(c);
                if (l < 0) continue;
                if (l != open.StartLabel()) {
                    auto& e = cutOff.try_emplace(l, 0, c).first->second;
                    ++e.first;
                    // Areas cut off even with open doors are left out of the second list, so they
                    // are not blamed on a door as well.
                    continue;
                }
                int lc = closed.Label(c);
                // The cell is joined to the start when doors are open but belongs to another
                // region when they are closed. Cells under a closed door have a negative label and
                // are skipped.
                if (lc >= 0 && lc != closed.StartLabel()) {
                    auto& e = behindDoor.try_emplace(lc, 0, c).first->second;
                    ++e.first;
                }
            }
        for (const auto& [label, e] : cutOff)
            Add("the walkable area around " + Fmt(open_.CellToWorld(e.second)) + " (" +
                std::to_string(e.first) + " cells) cannot be reached from the start point");
        for (const auto& [label, e] : behindDoor) {
            std::string doors;
            for (const LevelDoor& d : level_.doors) {
                // The search reaches 1.5 units past the closed door on each side, because the
                // cells right beside it are blocked by the door and the path clearance. A door is
                // named if any cell in that range belongs to the trapped region.
                Cell lo = closed_.ClampedCell(d.closed.min - Vec2{1.5f, 1.5f});
                Cell hi = closed_.ClampedCell(d.closed.max + Vec2{1.5f, 1.5f});
                bool touches = false;
                for (int y = lo.y; y <= hi.y && !touches; ++y)
                    for (int x = lo.x; x <= hi.x && !touches; ++x) touches = closed.Label({x, y}) == label;
                // Doors 3 and 7 read "only through door 3, 7"; if no door was matched, the message
                // says just "doors".
                if (touches) doors += (doors.empty() ? " " : ", ") + std::to_string(d.id);
            }
            Add("the area around " + Fmt(closed_.CellToWorld(e.second)) + " (" + std::to_string(e.first) +
                " cells) can be reached only through door" + (doors.empty() ? "s" : doors) +
                ": a closed door would trap whoever is inside");
        }
    }

    void CheckRoamingGrid(const Reach& open) {
        std::vector<Vec2> roaming = LevelRoamingGrid(level_);
        // Stops here because the count of target positions below would only report the same cause
        // again.
        if (roaming.empty()) {
            Add("the roaming grid is empty: no lattice point is " + Num(level_.viewRadius) +
                " units clear of walls");
            return;
        }
        std::vector<std::string> bad;
        // A neighbouring cell is accepted too, since a lattice point need not fall on a cell's
        // centre.
        for (Vec2 p : roaming)
            if (open.Point(p, false) != Reach::Reachable)
                bad.push_back("roaming position " + Fmt(p) + " cannot be reached from the start point");
        AddList(bad);

        // The level builder draws the target positions at random; any set this greedy walk can pick
        // from the lattice shows that the draw can finish.
        const Vec2 start = level_.startPoint.position;
        std::vector<Vec2> picked;
        for (Vec2 p : roaming) {
            if (static_cast<int>(picked.size()) == kKeyCandidates) break;
            if (Vec2::Distance(p, start) <= kKeyMinFromStart) continue;
            // The lattice step is 2, as CheckGridSize has made sure, so two neighbouring points
            // are exactly 2 apart and both pass. A point exactly 8 units from the start has
            // already been turned down, because that limit is strict.
            bool apart = std::all_of(picked.begin(), picked.end(),
                                     [&](Vec2 q) { return Vec2::Distance(p, q) >= kKeyMinApart; });
            if (apart) picked.push_back(p);
        }
        if (static_cast<int>(picked.size()) < kKeyCandidates)
            Add("only " + std::to_string(picked.size()) + " roaming positions more than " +
                Num(kKeyMinFromStart) + " units from the start point can be chosen " + Num(kKeyMinApart) +
                " units apart; the target objects need " + std::to_string(kKeyCandidates));
    }

    void CheckMissionSpots(const Reach& open) {
        const size_t dealable = GameData::MissionRandom.size();
        size_t flagged = 0;
        for (size_t i = 0; i < level_.missionSpots.size(); ++i) {
            const LevelMissionSpot& s = level_.missionSpots[i];
            const std::string name = "mission spot " + std::to_string(s.id);
            // What counts is the place in the list, not the id: a flagged spot too far down gets a
            // message even if it is the only flagged one.
            if (s.randomMission) {
                ++flagged;
                // The builder deals entry i of the shuffled kinds to the spot at list position i.
                if (i >= dealable)
                    Add(name + " has randomMission but is entry " + std::to_string(i + 1) +
                        " of the list; only the first " + std::to_string(dealable) + " can be dealt a kind");
            }
            ExpectArea(open.Area(s.trigger), name);
            ExpectPoint(open.Point(s.moveToTarget, true), name + " moveToTarget " + Fmt(s.moveToTarget),
                        true);
            // Half a unit of slack is allowed: a trigger spanning x 2 to 4 accepts a target at 4.4
            // and rejects one at 4.6.
            if (!Grow(s.trigger, 0.5f).Contains(s.moveToTarget))
                Add(name + " moveToTarget " + Fmt(s.moveToTarget) +
                    " lies outside its trigger: a bot walking there never enters it");
        }
        if (flagged > dealable)
            Add(std::to_string(flagged) + " mission spots have randomMission; at most " +
                std::to_string(dealable) + " can be dealt a kind");
        const size_t needed = static_cast<size_t>(GameData::NightTargetObjects[1]);
        if (level_.kind == LevelKind::Normal && level_.missionSpots.size() < needed)
            Add("has " + std::to_string(level_.missionSpots.size()) +
                " mission spots; the second night needs " + std::to_string(needed));
    }

    void CheckVents(const Reach& open) {
        if (level_.vents.empty()) {
            Add("has no vent: a monster carrying a survivor needs one to drop it in");
            return;
        }
        // The map is sorted, so messages about groups come in the order of their names, whatever
        // the order of the vents.
        std::map<std::string, int> groups;
        for (const LevelVent& v : level_.vents) {
            const std::string name = "vent " + std::to_string(v.id);
            ++groups[v.group];
            ExpectArea(open.Area(v.trigger), name);
            ExpectPoint(open.Point(v.exit, true), name + " exit " + Fmt(v.exit), true);
        }
        for (const auto& [group, count] : groups)
            if (count < 2)
                Add("vent group \"" + group + "\" has only one vent; vents connect in pairs or groups");
    }

    void CheckCabinets(const Reach& open) {
        for (const LevelCabinet& c : level_.cabinets) {
            const std::string name = "cabinet " + std::to_string(c.id);
            // With radius 0 only a trigger centre strictly inside a wall or a cabinet's box is
            // blocked. The reach test runs only if this passes, so a cabinet gets one message at
            // most.
            if (LevelCircleBlocked(level_, c.trigger.Centre(), 0.0f))
                Add(name + " opens " + ToString(c.side) + " into a wall");
            else
                ExpectArea(open.Area(c.trigger), name + " trigger");
        }
    }

    void CheckDoors(const Reach& open, const Reach& closed) {
        for (const LevelDoor& d : level_.doors) {
            const std::string name = "door " + std::to_string(d.id);
            Vec2 size = d.closed.Size(), mid = d.closed.Centre();
            // Places a probe 0.25 units beyond each end of the door, along its longer side. A
            // closed door from (2, 0) to (6, 0.5) is probed at (1.75, 0.25) and (6.25, 0.25). A
            // square door is treated as running along x.
            Vec2 endA =
                size.x >= size.y ? Vec2{d.closed.min.x - 0.25f, mid.y} : Vec2{mid.x, d.closed.min.y - 0.25f};
            Vec2 endB =
                size.x >= size.y ? Vec2{d.closed.max.x + 0.25f, mid.y} : Vec2{mid.x, d.closed.max.y + 0.25f};
            // Each probe must be inside a wall or on its face, where the distance is 0; otherwise
            // one could walk around the closed door.
            if (WallDistance(level_, endA) > 0.0f || WallDistance(level_, endB) > 0.0f)
                Add(name + " at " + Fmt(mid) +
                    " does not close a gap in a wall: a wall must meet both its ends");
            else if (open.Point(mid, true) == Reach::Blocked)
                Add(name + " at " + Fmt(mid) + " leaves no way through when open");
            if (d.switches.empty()) Add(name + " has no switch: nothing could ever open it");
            for (const LevelDoorSwitch& s : d.switches) {
                const std::string sw = "door switch " + std::to_string(s.id) + " " + Fmt(s.position);
                if (WallDistance(level_, s.position) > kSwitchWallReach) Add(sw + " is not on a wall");
                // Measured to the nearest side of the door's box, not to its centre, so a wide
                // door gets no false message.
                float away = BoxDistance(s.position, d.closed);
                if (away > kSwitchDoorReach)
                    Add(sw + " is " + Num(away) + " units from its door " + std::to_string(d.id));
                // Checked with all doors closed: a switch that can be reached only through a
                // closed door could not be used to open it. The test is not strict, because a
                // switch sits on a wall and its own cell is normally blocked.
                ExpectPoint(closed.Point(s.position, false), sw, false);
            }
        }
    }

    void CheckTrainObjects(const Reach& open) {
        const bool train = level_.kind == LevelKind::Train;
        if (train) {
            // Three machines of three stages make the third night's nine objectives.
            const size_t needed = static_cast<size_t>(GameData::NightTargetObjects[2] / 3);
            if (level_.machines.size() != needed)
                Add("has " + std::to_string(level_.machines.size()) +
                    " machine positions; a train level needs " + std::to_string(needed));
            if (!level_.endPoint) Add("has no end point; a train level needs one");
            if (std::none_of(level_.train.begin(), level_.train.end(),
                             [](const LevelTrainPart& p) { return p.animated; }))
                Add("has no animated train part to shake");
        }
        // Not limited to train levels: a machine or an end point on a normal level must be
        // reachable as well.
        for (const LevelMarker& m : level_.machines)
            ExpectPoint(open.Point(m.position, false),
                        "machine " + std::to_string(m.id) + " " + Fmt(m.position), false);
        if (level_.endPoint)
            ExpectArea(open.Area(level_.endPoint->box), "end point " + Fmt(level_.endPoint->position));
    }

    void CheckMonsterSpawns(const Reach& open) {
        if (level_.monsterSpawns.empty()) Add("has no monster spawn point");
        for (const LevelMarker& m : level_.monsterSpawns) {
            const std::string name = "monster spawn " + std::to_string(m.id) + " " + Fmt(m.position);
            // Strict, because the monster starts at this exact point.
            ExpectPoint(open.Point(m.position, true), name, true);
            float d = Vec2::Distance(m.position, level_.startPoint.position);
            if (d < kMinSpawnFromStart)
                Add(name + " is " + Num(d) + " units from the start point; it must be at least " +
                    Num(kMinSpawnFromStart));
        }
    }

    // A tutorial map has no bots and no monsters; what it must give is a way through every step:
    // the key, the spot and the machine in reach while the barrier stands, the gate's switches once
    // it is gone, and floor below exitY past the open gate.
    void CheckTutorial(const Reach& open, const Reach& closed) {
        CheckOuterBoundary();
        const Vec2 start = level_.startPoint.position;
        ExpectPoint(open.Point(start + kPlayerOffset, true),
                    "the player's place " + Fmt(start + kPlayerOffset) + " below the start point", true);
        // Works on a copy in which the barriers are walls, so level_ and the two grids scanned
        // from it stay free of barriers for the later steps.
        LevelData standing = level_;
        // The corners run counter-clockwise, as StrictlyInside needs: a barrier from (0, 0) to (4,
        // 1) becomes (0, 0), (4, 0), (4, 1), (0, 1).
        for (const LevelBox& b : level_.tutorial.barriers)
            standing.walls.push_back({0, {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}}, false});
        const PathGrid barred = ScanLevelPathGrid(standing, true);
        // The key, the spots and the machines are tested against this one, with barriers standing
        // and doors closed.
        Reach before(barred, start);
        if (level_.tutorial.key)
            ExpectPoint(before.Point(*level_.tutorial.key, false),
                        "tutorial key " + Fmt(*level_.tutorial.key), false);
        for (const LevelMissionSpot& s : level_.missionSpots) {
            const std::string name = "mission spot " + std::to_string(s.id);
            if (s.randomMission) Add(name + " has randomMission; a tutorial spot needs its own missionKind");
            ExpectArea(before.Area(s.trigger), name);
        }
        for (const LevelMarker& m : level_.machines)
            ExpectPoint(before.Point(m.position, false),
                        "machine " + std::to_string(m.id) + " " + Fmt(m.position), false);
        // The closed scan has no barriers in it, so the switches are judged as they are once the
        // barrier is gone.
        CheckDoors(open, closed);
        for (Vec2 g : level_.tutorial.guide)
            ExpectPoint(open.Point(g, false), "guide point " + Fmt(g), false);
        if (level_.tutorial.exitY) {
            const float y = *level_.tutorial.exitY;
            bool reached = false;
            // Both loops end at the first cell that is low enough and in the start point's region;
            // floor that is low enough but cut off does not count.
            for (int cy = 0; cy < open_.Depth() && !reached; ++cy)
                for (int cx = 0; cx < open_.Width() && !reached; ++cx)
                    reached = open_.CellToWorld({cx, cy}).y <= y && open.Label({cx, cy}) == open.StartLabel();
            if (!reached) Add("no floor at or below exitY " + Num(y) + " can be reached with the gate open");
        }
    }

    // Only a reference: the level must outlive the checker.
    const LevelData& level_;
    PathGrid open_, closed_;
    std::vector<std::string> messages_;
};

}  // namespace

// The inside test comes first because a circle within a large polygon can be far from every edge:
// at the middle of a 10 x 10 wall, a radius of 0.5 is 5 units from each side. Polygons with fewer
// than three points never overlap.
bool CircleOverlapsPolygon(Vec2 centre, float radius, const std::vector<Vec2>& polygon) {
    if (polygon.size() < 3) return false;
    if (StrictlyInside(centre, polygon)) return true;
    for (size_t i = 0; i < polygon.size(); ++i)
        if (SegmentDistance(centre, polygon[i], polygon[(i + 1) % polygon.size()]) < radius - kTouchSlack)
            return true;
    return false;
}

// BoxDistance is 0 both inside the box and on its edge, so the inside test is what lets a circle
// of radius 0 be found within it. A circle of radius 0.5 centred 0.5 from a side only touches it
// and is free.
bool CircleOverlapsBox(Vec2 centre, float radius, const LevelBox& box) {
    bool inside = centre.x > box.min.x + kTouchSlack && centre.x < box.max.x - kTouchSlack &&
                  centre.y > box.min.y + kTouchSlack && centre.y < box.max.y - kTouchSlack;
    return inside || BoxDistance(centre, box) < radius - kTouchSlack;
}

// The path grid and the roaming grid both use this test, so a new kind of obstacle added here
// changes the two together. Cabinets block with their box, not their trigger, and doors block only
// when asked for.
bool LevelCircleBlocked(const LevelData& level, Vec2 centre, float radius, bool doorsClosed) {
    for (const LevelWall& w : level.walls)
        if (CircleOverlapsPolygon(centre, radius, w.points)) return true;
    for (const LevelCabinet& c : level.cabinets)
        if (CircleOverlapsBox(centre, radius, c.box)) return true;
    if (doorsClosed)
        for (const LevelDoor& d : level.doors)
            if (CircleOverlapsBox(centre, radius, d.closed)) return true;
    return false;
}

PathGrid ScanLevelPathGrid(const LevelData& level, bool doorsClosed) {
    // Nodes are one unit apart, in line with the one node a tile that CheckGridSize demands.
    PathGrid grid(level.pathGridWidth, level.pathGridDepth, 1.0f, {0.0f, 0.0f});
    grid.Scan([&](Vec2 c, float r) { return LevelCircleBlocked(level, c, r, doorsClosed); },
              level.pathClearance);
    return grid;
}

// Lists lattice points column by column, starting at the low corner. A grid 40 wide with cellSize
// 2 has 20 columns, at x = -20, -18 and so on up to 18. The order matters to the greedy walk in
// CheckRoamingGrid, which takes points as they come.
std::vector<Vec2> LevelRoamingGrid(const LevelData& level) {
    std::vector<Vec2> out;
    // Guards the divisions in the loop bounds against a cellSize of zero.
    if (level.cellSize <= 0) return out;
    const int halfW = level.pathGridWidth / 2, halfD = level.pathGridDepth / 2;
    for (int i = 0; i < level.pathGridWidth / level.cellSize; ++i)
        for (int j = 0; j < level.pathGridDepth / level.cellSize; ++j) {
            Vec2 p{static_cast<float>(i * level.cellSize - halfW),
                   static_cast<float>(j * level.cellSize - halfD)};
            // The whole viewRadius around the point must be free, not just the point itself.
            if (LevelCircleBlocked(level, p, level.viewRadius)) continue;
            // A free cabinet's "Cabinet" collider is its hiding trigger, so the trigger keeps roamers away
            // too.
            bool nearTrigger = std::any_of(
                level.cabinets.begin(), level.cabinets.end(),
                [&](const LevelCabinet& c) { return CircleOverlapsBox(p, level.viewRadius, c.trigger); });
            if (!nearTrigger) out.push_back(p);
        }
    return out;
}

// An empty result means that no rule found a fault. Each call uses a new Checker, so results never
// mix.
std::vector<std::string> ValidateLevel(const LevelData& level) {
    return Checker(level).Run();
}
