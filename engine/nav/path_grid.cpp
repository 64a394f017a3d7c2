/*
 * Keeps a grid of walkable and blocked cells around a world point and finds, shortens and checks
 * routes over it. Scan fills the cells and builds the landmark distances; SetWalkable only marks
 * those stale, and the next FindPath rebuilds them before it searches. FindPath runs A* on node
 * and heap storage kept between calls, guided by straight distance and landmarks, and Smooth then
 * drops the waypoints LineIsClear can see past. The search, the landmark distances, the region
 * labels and the line test share one rule for passing corners and must change together. FindPath
 * and TakeSearch are const but write shared members, so calls on one grid must not overlap in
 * time.
 */
#include "engine/nav/path_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ng::nav {
namespace {

constexpr float kDiagonal = 1.41421356f;

// Octile distance in cells: the exact cost of a free 8-neighbour walk.
float Octile(Cell a, Cell b) {
    // The shorter axis is covered by diagonal steps, each of which also covers one cell of the
    // longer axis. For dx 5 and dy 2 that is 5 + 0.414 * 2 = 5.83: two diagonal steps and three
    // straight ones.
    int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return static_cast<float>(std::max(dx, dy)) + (kDiagonal - 1.0f) * static_cast<float>(std::min(dx, dy));
}

struct Step {
    int dx, dy;
    float cost;
};
constexpr Step kSteps[8] = {{1, 0, 1.0f},      {-1, 0, 1.0f},      {0, 1, 1.0f},       {0, -1, 1.0f},
                            {1, 1, kDiagonal}, {1, -1, kDiagonal}, {-1, 1, kDiagonal}, {-1, -1, kDiagonal}};

// The std heap functions keep the greatest element in front, so the comparison is turned round to
// bring out the smallest.
bool HeapLess(const std::pair<float, int>& a, const std::pair<float, int>& b) {
    return a.first > b.first;  // min-heap on f
}

}  // namespace

// One bad dimension zeroes both, so testing width_ == 0 is enough to recognise an empty grid.
// walkable_ is sized from width_ and depth_, which must therefore be declared before it in the
// class.
PathGrid::PathGrid(int width, int depth, float nodeSize, Vec2 centre)
    : width_(width > 0 && depth > 0 ? width : 0),
      depth_(width > 0 && depth > 0 ? depth : 0),
      nodeSize_(nodeSize > 0 ? nodeSize : 1.0f),
      centre_(centre),
      walkable_(static_cast<size_t>(width_) * static_cast<size_t>(depth_), 1) {}

// Overwrites each cell, including what SetWalkable changed earlier. With no test given, the whole
// grid becomes walkable.
void PathGrid::Scan(const BlockTest& isBlocked, float clearance) {
    for (int y = 0; y < depth_; ++y)
        for (int x = 0; x < width_; ++x) {
            Cell c{x, y};
            walkable_[Index(c)] = isBlocked && isBlocked(CellToWorld(c), clearance) ? 0 : 1;
        }
    // Scanning happens while a level loads: the landmarks are worked out now, not in the first search.
    BuildLandmarks();
}

void PathGrid::SetWalkable(Cell c, bool walkable) {
    if (!InBounds(c)) return;
    walkable_[Index(c)] = walkable ? 1 : 0;
    // Old distances could be too long once a cell opens up, and the search would then miss shorter
    // ways. Setting a flag lets many changes share one rebuild.
    landmarksStale_ = true;
}

int PathGrid::WalkableCount() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), uint8_t{1}));
}

Cell PathGrid::WorldToCell(Vec2 world) const {
    float gx = (world.x - centre_.x) / nodeSize_ + static_cast<float>(width_) * 0.5f;
    float gy = (world.y - centre_.y) / nodeSize_ + static_cast<float>(depth_) * 0.5f;
    return {static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy))};
}

Cell PathGrid::ClampedCell(Vec2 world) const {
    Cell c = WorldToCell(world);
    // The inner max keeps the upper limit at 0 on an empty grid, as std::clamp needs limits in
    // order.
    return {std::clamp(c.x, 0, std::max(0, width_ - 1)), std::clamp(c.y, 0, std::max(0, depth_ - 1))};
}

Vec2 PathGrid::CellToWorld(Cell c) const {
    return {centre_.x + (static_cast<float>(c.x) + 0.5f - static_cast<float>(width_) * 0.5f) * nodeSize_,
            centre_.y + (static_cast<float>(c.y) + 0.5f - static_cast<float>(depth_) * 0.5f) * nodeSize_};
}

// Searches square rings outwards from c and compares squared straight distances; walls between are
// not considered, so the cell found may be in another region.
std::optional<Cell> PathGrid::NearestWalkable(Cell c, int maxRings) const {
    if (width_ == 0) return std::nullopt;
    if (IsWalkable(c)) return c;
    // No ring beyond the farthest grid edge can add a cell.
    int reach =
        std::max({std::abs(c.x), std::abs(width_ - 1 - c.x), std::abs(c.y), std::abs(depth_ - 1 - c.y)});
    int limit = std::min(maxRings, reach);
    std::optional<Cell> best;
    float bestSq = std::numeric_limits<float>::max();
    // The first ring with a hit need not hold the nearest cell. A corner at (3, 3) has square 18,
    // so ring 4 (16) is still searched, while ring 5 (25) is not.
    for (int r = 1; r <= limit; ++r) {
        // A ring r cell is at least r away, so once r exceeds the best distance nothing closer remains.
        if (best && static_cast<float>(r * r) > bestSq) break;
        for (int dy = -r; dy <= r; ++dy) {
            bool edgeRow = dy == -r || dy == r;
            // The top and bottom rows of a ring are walked in full; the rows between have just
            // their two end cells, which a step of 2 * r visits.
            for (int dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * r) {
                Cell n{c.x + dx, c.y + dy};
                if (!IsWalkable(n)) continue;
                float sq = static_cast<float>(dx * dx + dy * dy);
                if (sq < bestSq) {
                    bestSq = sq;
                    best = n;
                }
            }
        }
    }
    return best;
}

// Returns world points from start to end. The result is empty when the grid is empty, when no
// walkable cell is found near an end, or when the goal is not reached and allowPartial is false.
// An end that is blocked or off the grid is replaced by a walkable cell near it.
std::vector<Vec2> PathGrid::FindPath(Vec2 from, Vec2 to, bool allowPartial) const {
    if (width_ == 0) return {};
    Cell startRaw = WorldToCell(from), goalRaw = WorldToCell(to);
    bool startExact = IsWalkable(startRaw), goalExact = IsWalkable(goalRaw);
    auto start = NearestWalkable(ClampedCell(from));
    auto goal = NearestWalkable(ClampedCell(to));
    if (!start || !goal) return {};

    const size_t count = walkable_.size();
    // Nodes are not cleared between searches: their values count only where the stamp equals the
    // current generation. A change of size starts the stamps afresh.
    if (nodes_.size() != count) {
        nodes_.assign(count, Node{});
        generation_ = 0;
    }
    if (++generation_ == 0) {  // stamp wrapped: forget every old mark
        for (Node& n : nodes_) n.seen = n.closed = 0;
        generation_ = 1;
    }
    const uint32_t gen = generation_;
    open_.clear();
    // Min-heap on f; among equal f the deeper node first, so an open floor (where many cells tie)
    // is crossed along one front instead of expanded as a whole. Paths stay as short.
    auto OpenLess = [](const Open& a, const Open& b) { return a.f > b.f || (a.f == b.f && a.g < b.g); };

    const int startIndex = Index(*start), goalIndex = Index(*goal);
    if (landmarksStale_) BuildLandmarks();
    // Landmark distances hold between cells of the region they were measured in.
    std::vector<float>& goalMarks = goalMarks_;
    goalMarks.clear();
    // Cells outside the main region have infinite distances to the landmarks, and infinity minus
    // infinity is NaN. Such searches go by the octile distance alone.
    if (landmarkCount_ > 0 && regions_[startIndex] == mainRegion_ && regions_[goalIndex] == mainRegion_)
        for (int k = 0; k < landmarkCount_; ++k)
            goalMarks.push_back(
                landmarks_[static_cast<size_t>(goalIndex) * static_cast<size_t>(landmarkCount_) +
                           static_cast<size_t>(k)]);
    const float* marks = goalMarks.empty() ? nullptr : goalMarks.data();
    // Neither estimate exceeds the true cost, so the larger one is still a lower bound and the
    // path stays shortest. Neither changes by more than a step's cost between neighbours either,
    // so a closed node need not be reopened.
    auto bound = [&](int index, Cell c) {
        const float h = Octile(c, *goal);
        return marks ? std::max(h, LandmarkBound(index, marks)) : h;
    };
    nodes_[startIndex] = Node{0.0f, -1, gen, 0};
    open_.push_back({bound(startIndex, *start), 0.0f, startIndex});

    // The expanded cell closest to the goal by octile distance, then by cost from the start. A
    // partial path ends there.
    int bestIndex = startIndex;
    float bestH = Octile(*start, *goal);
    bool reached = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), OpenLess);
        int index = open_.back().index;
        open_.pop_back();
        Node& node = nodes_[index];
        // A cheaper way to a cell pushes a second entry instead of changing the first; the
        // outdated one is dropped here.
        if (node.closed == gen) continue;
        node.closed = gen;
        if (index == goalIndex) {
            reached = true;
            break;
        }
        Cell c = CellOf(index);
        float h = Octile(c, *goal);
        if (h < bestH || (h == bestH && node.g < nodes_[bestIndex].g)) {
            bestH = h;
            bestIndex = index;
        }
        for (const Step& s : kSteps) {
            Cell n{c.x + s.dx, c.y + s.dy};
            // Neighbours are not checked against the edge first, so this test must also refuse
            // cells out of bounds, before Index is used.
            if (!IsWalkable(n)) continue;
            // Going from (4, 4) to (5, 5) needs both (5, 4) and (4, 5) free.
            if (s.dx != 0 && s.dy != 0 &&
                (!IsWalkable(Cell{c.x + s.dx, c.y}) || !IsWalkable(Cell{c.x, c.y + s.dy})))
                continue;  // no corner cutting
            int ni = Index(n);
            Node& next = nodes_[ni];
            if (next.closed == gen) continue;
            float g = node.g + s.cost;
            if (next.seen == gen && next.g <= g) continue;
            next.g = g;
            next.parent = index;
            next.seen = gen;
            open_.push_back({g + bound(ni, n), g, ni});
            std::push_heap(open_.begin(), open_.end(), OpenLess);
        }
    }
    if (!reached && !allowPartial) return {};

    int endIndex = reached ? goalIndex : bestIndex;
    std::vector<Vec2> path;
    for (int i = endIndex; i != -1; i = nodes_[i].parent) path.push_back(CellToWorld(CellOf(i)));
    std::reverse(path.begin(), path.end());
    // The exact points replace the cell centres only where their own cells are walkable; otherwise
    // the path keeps the centre of the cell that stood in.
    if (startExact) path.front() = from;
    if (reached && goalExact) {
        // Start and goal in one cell give a single point; appending keeps both ends, so the result
        // is {from, to}.
        if (path.size() == 1 && startExact)
            path.push_back(to);
        else
            path.back() = to;
    }
    return path;
}

// Visits the cells the segment crosses, in order, and fails at the first blocked one. Equal points
// test just their own cell.
bool PathGrid::LineIsClear(Vec2 from, Vec2 to) const {
    if (width_ == 0) return false;
    // Work in grid units, where cell (x, y) spans [x, x+1) x [y, y+1).
    const float ox = centre_.x - static_cast<float>(width_) * 0.5f * nodeSize_;
    const float oy = centre_.y - static_cast<float>(depth_) * 0.5f * nodeSize_;
    const float ax = (from.x - ox) / nodeSize_, ay = (from.y - oy) / nodeSize_;
    const float bx = (to.x - ox) / nodeSize_, by = (to.y - oy) / nodeSize_;
    int x = static_cast<int>(std::floor(ax)), y = static_cast<int>(std::floor(ay));
    if (!IsWalkable(Cell{x, y})) return false;

    const float dx = bx - ax, dy = by - ay;
    const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const float inf = std::numeric_limits<float>::infinity();
    // t runs from 0 at `from` to 1 at `to`; tMax is where the next boundary on each axis is crossed.
    const float tDeltaX = stepX != 0 ? 1.0f / std::fabs(dx) : inf;
    const float tDeltaY = stepY != 0 ? 1.0f / std::fabs(dy) : inf;
    // From x = 2.25 to 6.25, dx is 4 and tDeltaX 0.25; the first boundary, at 3, is crossed at
    // 0.75 * 0.25 = 0.1875, the next at 0.4375. An axis without movement stays at infinity and is
    // never stepped.
    float tMaxX = stepX > 0 ? (static_cast<float>(x + 1) - ax) * tDeltaX
                            : (stepX < 0 ? (ax - static_cast<float>(x)) * tDeltaX : inf);
    float tMaxY = stepY > 0 ? (static_cast<float>(y + 1) - ay) * tDeltaY
                            : (stepY < 0 ? (ay - static_cast<float>(y)) * tDeltaY : inf);
    constexpr float kCornerEps = 1e-5f;
    while (std::min(tMaxX, tMaxY) <= 1.0f) {
        if (std::fabs(tMaxX - tMaxY) <= kCornerEps) {
            // Through a corner: both side cells must be free, as for a diagonal path step.
            if (!IsWalkable(Cell{x + stepX, y}) || !IsWalkable(Cell{x, y + stepY})) return false;
            x += stepX;
            y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (tMaxX < tMaxY) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            y += stepY;
            tMaxY += tDeltaY;
        }
        if (!IsWalkable(Cell{x, y})) return false;
    }
    return true;
}

// Pulls the path tight greedily: when the anchor cannot see point i, point i - 1 is kept and
// becomes the anchor. If A sees C but not D in A B C D E, C is kept and E is tested from C next.
// Neighbouring points are taken to see each other without a test.
std::vector<Vec2> PathGrid::Smooth(const std::vector<Vec2>& path, const LineTest& lineIsClear) {
    if (path.size() <= 2 || !lineIsClear) return path;
    std::vector<Vec2> out{path.front()};
    size_t anchor = 0;
    for (size_t i = 2; i < path.size(); ++i) {
        if (!lineIsClear(path[anchor], path[i])) {
            anchor = i - 1;
            out.push_back(path[anchor]);
        }
    }
    out.push_back(path.back());
    return out;
}

std::vector<Vec2> PathGrid::Smooth(const std::vector<Vec2>& path) const {
    return Smooth(path, [this](Vec2 a, Vec2 b) { return LineIsClear(a, b); });
}

// Dijkstra over the walkable cells; out must have room for one float per cell. Cells it cannot
// reach stay infinite. Steps cost the same both ways, so the distances also hold towards the
// source.
void PathGrid::DistancesFrom(int source, float* out) const {
    const size_t count = walkable_.size();
    std::fill(out, out + count, std::numeric_limits<float>::infinity());
    std::vector<std::pair<float, int>> open{{0.0f, source}};
    out[source] = 0;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), HeapLess);
        const auto [d, index] = open.back();
        open.pop_back();
        // An entry left over from before a shorter way was found.
        if (d > out[index]) continue;
        const Cell c = CellOf(index);
        for (const Step& s : kSteps) {
            const Cell n{c.x + s.dx, c.y + s.dy};
            if (!IsWalkable(n)) continue;
            if (s.dx != 0 && s.dy != 0 &&
                (!IsWalkable(Cell{c.x + s.dx, c.y}) || !IsWalkable(Cell{c.x, c.y + s.dy})))
                continue;
            const int ni = Index(n);
            if (d + s.cost >= out[ni]) continue;
            out[ni] = d + s.cost;
            open.push_back({out[ni], ni});
            std::push_heap(open.begin(), open.end(), HeapLess);
        }
    }
}

void PathGrid::BuildLandmarks() const {
    // Cleared before the early return, so a grid with no walkable cell is not rebuilt on each
    // search.
    landmarksStale_ = false;
    landmarkCount_ = 0;
    landmarks_.clear();
    int regionCount = 0;
    regions_ = LabelRegions(&regionCount);
    mainRegion_ = -1;
    if (regionCount == 0) return;
    std::vector<int> sizes(static_cast<size_t>(regionCount), 0);
    for (int r : regions_)
        if (r >= 0) ++sizes[static_cast<size_t>(r)];
    // Of equally large regions the one with the lowest label wins.
    mainRegion_ = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    const size_t count = walkable_.size();
    // Farthest first: each landmark is the cell of the region farthest from those chosen so far,
    // starting from the cell farthest from the region's first cell.
    int first = static_cast<int>(std::find(regions_.begin(), regions_.end(), mainRegion_) - regions_.begin());
    std::vector<float> scratch(count), nearest(count, std::numeric_limits<float>::infinity());
    DistancesFrom(first, scratch.data());
    landmarks_.reserve(static_cast<size_t>(kLandmarks) * count);
    for (int k = 0; k < kLandmarks; ++k) {
        const std::vector<float>& from = k == 0 ? scratch : nearest;
        int pick = -1;
        for (size_t i = 0; i < count; ++i)
            if (regions_[i] == mainRegion_ && (pick < 0 || from[i] > from[static_cast<size_t>(pick)]))
                pick = static_cast<int>(i);
        // A distance of 0 for the farthest cell means the whole region already consists of
        // landmarks, so a region of three cells gets three at most.
        if (pick < 0 || (k > 0 && nearest[static_cast<size_t>(pick)] <= 0)) break;
        landmarks_.resize(static_cast<size_t>(k + 1) * count);
        float* marks = landmarks_.data() + static_cast<size_t>(k) * count;
        DistancesFrom(pick, marks);
        for (size_t i = 0; i < count; ++i) nearest[i] = std::min(nearest[i], marks[i]);
        landmarkCount_ = k + 1;
    }
    // Cell by cell from here on: a search reads every landmark of one cell at once.
    const size_t n = static_cast<size_t>(landmarkCount_);
    // With 2 landmarks and 100 cells, landmark 1's value for cell 30 moves from 100 + 30 = 130 to
    // 30 * 2 + 1 = 61. FindPath and LandmarkBound index by this layout.
    std::vector<float> byCell(n * count);
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < count; ++i) byCell[i * n + k] = landmarks_[k * count + i];
    landmarks_ = std::move(byCell);
}

// With a landmark 20 from the goal and 14 from this cell, at least 6 remain. Both cells must be in
// the main region, which FindPath checks before it passes any marks.
float PathGrid::LandmarkBound(int index, const float* goal) const {
    // The triangle inequality: |d(L, goal) - d(L, n)| never exceeds the way from n to the goal.
    const float* at = landmarks_.data() + static_cast<size_t>(index) * static_cast<size_t>(landmarkCount_);
    float best = 0;
    for (int k = 0; k < landmarkCount_; ++k) best = std::max(best, std::fabs(goal[k] - at[k]));
    return best;
}

// Flood fill that numbers regions from 0 in order of their first cell; blocked cells keep -1.
// Areas that touch only at a corner get different labels, as no step joins them. regionCount may
// be null.
std::vector<int> PathGrid::LabelRegions(int* regionCount) const {
    std::vector<int> label(walkable_.size(), -1);
    std::vector<int> stack;
    int regions = 0;
    for (int start = 0; start < static_cast<int>(walkable_.size()); ++start) {
        if (!walkable_[start] || label[start] != -1) continue;
        label[start] = regions;
        stack.push_back(start);
        while (!stack.empty()) {
            Cell c = CellOf(stack.back());
            stack.pop_back();
            for (const Step& s : kSteps) {
                Cell n{c.x + s.dx, c.y + s.dy};
                if (!IsWalkable(n) || label[Index(n)] != -1) continue;
                if (s.dx != 0 && s.dy != 0 &&
                    (!IsWalkable(Cell{c.x + s.dx, c.y}) || !IsWalkable(Cell{c.x, c.y + s.dy})))
                    continue;
                // Labelled when pushed, not when popped, so a cell enters the stack once.
                label[Index(n)] = regions;
                stack.push_back(Index(n));
            }
        }
        ++regions;
    }
    if (regionCount) *regionCount = regions;
    return label;
}

// Grants up to perTurn searches for one turn number, shared by the callers of this grid. Any
// different number, even a lower one, starts a new count, so callers must pass the same counter.
bool PathGrid::TakeSearch(uint64_t turn, int perTurn) const {
    if (turn != searchTurn_) {
        searchTurn_ = turn;
        searchesUsed_ = 0;
    }
    if (searchesUsed_ >= perTurn) return false;
    ++searchesUsed_;
    return true;
}

}  // namespace ng::nav
