/*
 * Checks a walkable-cell grid through its public calls: mapping between world points and cells,
 * shortest-path search, line of sight, smoothing and region labels. Most tests draw a small map as
 * text, let GridFromRows turn it into a grid and name cells through At. Paths come back as world
 * points, so ExpectValidSteps maps them to cells again to check each move, and Length measures
 * them. For a less hand-picked check, a slow exhaustive search gives the length that the grid's
 * own search has to match.
 */
#include "engine/nav/path_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using ng::Vec2;
using ng::nav::Cell;
using ng::nav::PathGrid;

namespace {

// Rows are written top (highest y) first, as they read on screen; '#' is blocked.
PathGrid GridFromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and none may be
    // shorter than it.
    int depth = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    PathGrid grid(width, depth);
    // The row index is flipped because y grows upwards: with 6 rows, row 0 lands at y = 5 and row
    // 5 at y = 0.
    for (int r = 0; r < depth; ++r)
        for (int x = 0; x < width; ++x) grid.SetWalkable({x, depth - 1 - r}, rows[r][x] != '#');
    return grid;
}

Vec2 At(const PathGrid& g, int x, int y) {
    return g.CellToWorld({x, y});
}

// Every step of a path moves to a walkable neighbour cell and never cuts a blocked corner.
void ExpectValidSteps(const PathGrid& g, const std::vector<Vec2>& path) {
    // A fatal ASSERT is only allowed in a function returning void, and it ends this helper, not
    // the calling test.
    ASSERT_FALSE(path.empty());
    for (size_t i = 1; i < path.size(); ++i) {
        Cell a = g.WorldToCell(path[i - 1]), b = g.WorldToCell(path[i]);
        EXPECT_TRUE(g.IsWalkable(b)) << "step " << i;
        EXPECT_LE(std::abs(a.x - b.x), 1) << "step " << i;
        EXPECT_LE(std::abs(a.y - b.y), 1) << "step " << i;
        // A diagonal from (1, 1) to (2, 2) passes the corner shared with (2, 1) and (1, 2), so
        // both of those must be open, not just one.
        if (a.x != b.x && a.y != b.y) {
            EXPECT_TRUE(g.IsWalkable(Cell{b.x, a.y})) << "corner cut at step " << i;
            EXPECT_TRUE(g.IsWalkable(Cell{a.x, b.y})) << "corner cut at step " << i;
        }
    }
}

// Empty and one-point paths have length 0, as there is no pair to measure.
float Length(const std::vector<Vec2>& path) {
    float sum = 0;
    for (size_t i = 1; i < path.size(); ++i) sum += Vec2::Distance(path[i - 1], path[i]);
    return sum;
}

}  // namespace

TEST(PathGrid, CellsAreCentredOnTheGridCentre) {
    PathGrid g(44, 28);
    // With cells of size 1 the grid spans -22 to 22 and -14 to 14, so the first cell's centre is
    // half a cell inside: (-21.5, -13.5).
    EXPECT_EQ(g.CellToWorld({0, 0}), Vec2(-21.5f, -13.5f));
    EXPECT_EQ(g.CellToWorld({43, 27}), Vec2(21.5f, 13.5f));
    // The grid centre lies on a border between cells; a point on the border belongs to the upper
    // one, and a hair less falls into (21, 13).
    EXPECT_EQ(g.WorldToCell({0.0f, 0.0f}), (Cell{22, 14}));
    EXPECT_EQ(g.WorldToCell({-0.01f, -0.01f}), (Cell{21, 13}));
    // Half a cell left of the edge must round down to x = -1. Rounding towards zero would give 0
    // and make the point look inside.
    EXPECT_FALSE(g.InBounds(g.WorldToCell({-22.5f, 0.0f})));
    EXPECT_EQ(g.ClampedCell({-100.0f, 100.0f}), (Cell{0, 27}));

    // Cell size 2 and centre (5, -3): the left edge is 5 - 10 = -5 and the bottom is -3 - 6 = -9,
    // so cell (0, 0) is centred one unit further in, at (-4, -8).
    PathGrid shifted(10, 6, 2.0f, {5.0f, -3.0f});
    for (Cell c : {Cell{0, 0}, Cell{9, 5}, Cell{4, 2}})
        EXPECT_EQ(shifted.WorldToCell(shifted.CellToWorld(c)), c);
    EXPECT_EQ(shifted.CellToWorld({0, 0}), Vec2(-4.0f, -8.0f));
}

TEST(PathGrid, ScanAsksOnceForEveryCellWithTheClearance) {
    PathGrid g(8, 4);
    int calls = 0;
    // The callback answers true for a blocked spot. Here that means closer than 1.4 to the origin:
    // the four cells around it, at about 0.71, are blocked, while the next ones, at about 1.58,
    // stay open, which leaves 32 - 4 = 28.
    g.Scan(
        [&](Vec2 centre, float radius) {
            ++calls;
            EXPECT_FLOAT_EQ(radius, 0.4f);
            return Vec2::Distance(centre, {0, 0}) < 1.0f + radius;  // a round pillar at the origin
        },
        0.4f);
    EXPECT_EQ(calls, 32);
    EXPECT_FALSE(g.IsWalkable(Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(g.IsWalkable(Vec2{-0.5f, -0.5f}));
    EXPECT_TRUE(g.IsWalkable(Vec2{2.5f, 0.5f}));
    EXPECT_EQ(g.WalkableCount(), 28);
}

TEST(PathGrid, FindsShortestPathAroundWalls) {
    PathGrid g = GridFromRows({
        "..........",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "..........",
    });
    Vec2 from = At(g, 1, 2), to = At(g, 8, 2);
    auto path = g.FindPath(from, to);
    ExpectValidSteps(g, path);
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    // Under the wall: two diagonals down, two steps along the bottom row past the wall's foot (its
    // corners cannot be cut), then two diagonals and one step up to the goal.
    EXPECT_NEAR(Length(path), 4 * std::sqrt(2.0f) + 3.0f, 1e-3f);

    // On an open grid the path is as long as the octile distance.
    PathGrid open(20, 20);
    // The ends are 15 cells apart in x and 6 in y, so 6 diagonal steps cover all of y and 9
    // straight ones the rest of x.
    auto straight = open.FindPath(At(open, 2, 3), At(open, 17, 9));
    EXPECT_NEAR(Length(straight), 9.0f + 6.0f * std::sqrt(2.0f), 1e-3f);
}

TEST(PathGrid, NeverCutsABlockedCorner) {
    // Two blocks meeting only at a corner: the diagonal between them is closed.
    PathGrid g = GridFromRows({
        "....",
        ".#..",
        "..#.",
        "....",
    });
    auto path = g.FindPath(At(g, 1, 1), At(g, 2, 2));
    ExpectValidSteps(g, path);
    // Two points would mean the direct diagonal was taken. Line of sight has to refuse the same
    // gap, or smoothing could put the cut corner back.
    EXPECT_GT(path.size(), 2u);
    EXPECT_FALSE(g.LineIsClear(At(g, 1, 1), At(g, 2, 2)));
    EXPECT_TRUE(g.LineIsClear(At(g, 0, 0), At(g, 3, 0)));
}

TEST(PathGrid, BlockedEndsUseTheNearestWalkableCell) {
    PathGrid g = GridFromRows({
        "......",
        ".###..",
        ".###..",
        "......",
    });
    Vec2 insideWall = At(g, 2, 2);  // the walkable cell nearest to it is (2, 3), right above
    auto path = g.FindPath(At(g, 5, 0), insideWall);
    ExpectValidSteps(g, path);
    EXPECT_EQ(path.back(), At(g, 2, 3));
    // The same replacement applies to a blocked start, so the path begins beside the wall and not
    // at the point that was asked for.
    auto back = g.FindPath(insideWall, At(g, 5, 0));
    EXPECT_EQ(back.front(), At(g, 2, 3));
    // A goal outside the grid is clamped into it first.
    auto outside = g.FindPath(At(g, 0, 0), {100.0f, At(g, 0, 1).y});
    ASSERT_FALSE(outside.empty());
    EXPECT_EQ(g.WorldToCell(outside.back()), (Cell{5, 1}));
}

TEST(PathGrid, UnreachableGoalGivesNothingOrTheClosestReachedCell) {
    PathGrid g = GridFromRows({
        "...#...",
        "...#...",
        "...#...",
    });
    EXPECT_TRUE(g.FindPath(At(g, 0, 1), At(g, 6, 1)).empty());
    // The last argument asks for a partial path: (2, 1) is the reachable cell nearest the goal,
    // right in front of the wall.
    auto partial = g.FindPath(At(g, 0, 1), At(g, 6, 1), true);
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(g.WorldToCell(partial.back()), (Cell{2, 1}));

    // With every cell blocked there is no walkable cell to move the ends to, so the result is
    // empty rather than a path through walls.
    PathGrid solid = GridFromRows({"##", "##"});
    EXPECT_TRUE(solid.FindPath(At(solid, 0, 0), At(solid, 1, 1)).empty());
    EXPECT_TRUE(PathGrid().FindPath({0, 0}, {1, 1}).empty());
}

TEST(PathGrid, RepeatedQueriesGiveTheSameResult) {
    PathGrid g = GridFromRows({
        "........",
        ".######.",
        "........",
        ".######.",
        "........",
    });
    // Three routes tie at 11 straight steps: along the bottom, middle or top row. Comparing whole
    // paths therefore also requires the same choice among equals, whatever the searches in between
    // left behind.
    auto first = g.FindPath(At(g, 0, 0), At(g, 7, 4));
    for (int i = 0; i < 3; ++i) g.FindPath(At(g, 3, 2), At(g, 0, 4));
    EXPECT_EQ(g.FindPath(At(g, 0, 0), At(g, 7, 4)), first);
}

// The shortest way over the same moves, by a plain uniform-cost search: the reference the guided
// search must match.
float ShortestWay(const PathGrid& g, Cell from, Cell to) {
    const int w = g.Width();
    // Infinity marks a cell not reached yet. Cells are stored row by row at y * w + x, which the
    // division and remainder below undo: with w = 20, index 47 is cell (7, 2).
    std::vector<float> dist(static_cast<size_t>(g.CellCount()), INFINITY);
    std::vector<bool> done(dist.size(), false);
    dist[static_cast<size_t>(from.y) * static_cast<size_t>(w) + static_cast<size_t>(from.x)] = 0;
    // Each turn settles the nearest open cell. Since steps cost more than zero, no later route can
    // shorten it, so its distance is final when picked. The loop ends at the goal, or when nothing
    // reachable is left.
    for (;;) {
        int best = -1;
        for (size_t i = 0; i < dist.size(); ++i)
            if (!done[i] && std::isfinite(dist[i]) && (best < 0 || dist[i] < dist[static_cast<size_t>(best)]))
                best = static_cast<int>(i);
        if (best < 0) return INFINITY;
        done[static_cast<size_t>(best)] = true;
        const Cell c{best % w, best / w};
        if (c == to) return dist[static_cast<size_t>(best)];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell n{c.x + dx, c.y + dy};
                // This test must precede the index below: at the border n can be -1 or past the
                // end, and IsWalkable has to reject such cells.
                if ((dx == 0 && dy == 0) || !g.IsWalkable(n)) continue;
                if (dx != 0 && dy != 0 && (!g.IsWalkable(Cell{n.x, c.y}) || !g.IsWalkable(Cell{c.x, n.y})))
                    continue;
                float& d = dist[static_cast<size_t>(n.y) * static_cast<size_t>(w) + static_cast<size_t>(n.x)];
                d = std::min(d,
                             dist[static_cast<size_t>(best)] + (dx != 0 && dy != 0 ? std::sqrt(2.0f) : 1.0f));
            }
    }
}

TEST(PathGrid, GuidedSearchFindsTheShortestWayAlsoAfterCellsChange) {
    // Rooms joined by doorways, with pockets cut off from the rest: long ways round walls.
    PathGrid g = GridFromRows({
        "..........#.........",
        ".########.#.######..",
        ".#......#.#......#..",
        ".#.####.#...####.#..",
        ".#.#..#.#####..#.#..",
        ".#.#..#.......##.#..",
        "...####.#####....#.#",
        "#######.#...######.#",
        "........#.#........#",
        ".######...#.######..",
    });
    // A fixed seed makes every run ask the same queries, so a failure can be repeated.
    uint32_t seed = 7;
    auto next = [&seed](int below) {
        // The unsigned product wraps by definition. The low bits of such a generator repeat after
        // short cycles, so the lowest eight are dropped before the remainder is taken.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (int round = 0; round < 3; ++round) {
        for (int query = 0; query < 60; ++query) {
            // Braces evaluate their items from left to right, so the numbers are drawn in the same
            // order with every compiler.
            const Cell a{next(g.Width()), next(g.Depth())}, b{next(g.Width()), next(g.Depth())};
            // FindPath moves a blocked end to a nearby cell, and its length would then no longer
            // compare with the reference.
            if (!g.IsWalkable(a) || !g.IsWalkable(b)) continue;
            const float want = ShortestWay(g, a, b);
            const auto path = g.FindPath(g.CellToWorld(a), g.CellToWorld(b));
            if (!std::isfinite(want)) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            ExpectValidSteps(g, path);
            EXPECT_NEAR(Length(path), want, 1e-3f)
                << "round " << round << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
        // Close a doorway and open a wall: the next searches must not follow the old distances.
        g.SetWalkable(round == 0 ? Cell{9, 0} : Cell{7, 2 + round}, false);
        // Opening cells matters as much as closing them: after (10, 8) opens, a search may have to
        // find a shorter way than before.
        g.SetWalkable(Cell{10, 8 - round}, true);
    }
}

TEST(PathGrid, SmoothKeepsOnlyTheCornersThatBlockTheView) {
    PathGrid g = GridFromRows({
        "..........",
        "..........",
        "#######...",
        "..........",
        "..........",
    });
    Vec2 from = At(g, 0, 0), to = At(g, 0, 4);
    auto path = g.FindPath(from, to);
    auto smooth = g.Smooth(path);
    // The wall hides the goal from the start, so at least one corner must remain between the two
    // ends.
    ASSERT_GE(smooth.size(), 3u);
    EXPECT_LT(smooth.size(), path.size());
    EXPECT_EQ(smooth.front(), from);
    EXPECT_EQ(smooth.back(), to);
    for (size_t i = 1; i < smooth.size(); ++i) EXPECT_TRUE(g.LineIsClear(smooth[i - 1], smooth[i])) << i;
    // A straight line is never longer than the steps it replaces; the margin only absorbs
    // rounding.
    EXPECT_LE(Length(smooth), Length(path) + 1e-4f);

    // With a test that always sees, only the ends remain; short paths come back unchanged.
    std::vector<Vec2> zigzag{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    EXPECT_EQ(PathGrid::Smooth(zigzag, [](Vec2, Vec2) { return true; }), (std::vector<Vec2>{{0, 0}, {3, 1}}));
    // When nothing sees anything, all points stay, even though the test also rejects neighbouring
    // ones: the path's own steps are kept regardless.
    EXPECT_EQ(PathGrid::Smooth(zigzag, [](Vec2, Vec2) { return false; }), zigzag);
}

TEST(PathGrid, LineOfSightLeavesTheGridAsBlocked) {
    PathGrid g(4, 4);
    EXPECT_TRUE(g.LineIsClear(At(g, 0, 0), At(g, 3, 3)));
    EXPECT_FALSE(g.LineIsClear(At(g, 0, 0), {10.0f, 0.0f}));
    g.SetWalkable({2, 1}, false);
    // The line passes x = 2 at y = 1.33, which is inside the blocked cell (2, 1); the bottom row
    // used next never touches it.
    EXPECT_FALSE(g.LineIsClear(At(g, 0, 0), At(g, 3, 2)));
    EXPECT_TRUE(g.LineIsClear(At(g, 0, 0), At(g, 3, 0)));
}

TEST(PathGrid, RegionsFollowTheSameMovesAsPaths) {
    PathGrid g = GridFromRows({
        "..#.#.",
        "..#.#.",
        "##..#.",
        "..#.#.",
    });
    int count = 0;
    auto label = g.LabelRegions(&count);
    // Labels lie row by row, one for each cell, with -1 for blocked ones.
    auto at = [&](int x, int y) { return label[y * g.Width() + x]; };
    EXPECT_EQ(count, 4);  // top-left room, bottom-left pair, the middle, the right column
    EXPECT_EQ(at(2, 2), -1);
    EXPECT_NE(at(1, 2), at(2, 1));  // diagonal neighbours across a closed corner stay apart
    EXPECT_NE(at(1, 0), at(2, 1));
    EXPECT_EQ(at(3, 3), at(2, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int y2 = 0; y2 < 4; ++y2)
                for (int x2 = 0; x2 < 6; ++x2) {
                    // Blocked cells are skipped because FindPath would replace them with a
                    // walkable neighbour. The 15 open cells give 225 ordered pairs, so each link
                    // is tried in both directions.
                    if (at(x, y) < 0 || at(x2, y2) < 0) continue;
                    bool joined = !g.FindPath(At(g, x, y), At(g, x2, y2)).empty();
                    EXPECT_EQ(joined, at(x, y) == at(x2, y2)) << x << "," << y << " -> " << x2 << "," << y2;
                }
}
