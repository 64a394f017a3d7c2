#pragma once
// A rectangular grid of walkable/blocked cells for path finding on a flat 2D level.
//
// The grid has width x depth square cells of nodeSize world units, centred on a world point.
// Cell (0, 0) is the lowest-x, lowest-y corner; cell centres sit at half-node offsets, so a
// 44 x 28 grid of 1-unit nodes centred on the origin has its centres at -21.5 .. 21.5 and
// -13.5 .. 13.5, one per map tile.
//
// Ownership: a PathGrid owns its cells and its search scratch. Copyable and movable.
// Threads: searches reuse scratch buffers kept in the grid, so one grid serves one thread.
// Scan, SetWalkable and searches must not overlap.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace ng::nav {

struct Cell {
    int x = 0, y = 0;
    constexpr bool operator==(const Cell&) const = default;
};

class PathGrid {
  public:
    // A test telling whether a circle of the given radius around a point touches an obstacle.
    using BlockTest = std::function<bool(Vec2 centre, float radius)>;
    // A test telling whether a straight move between two points is free.
    using LineTest = std::function<bool(Vec2 from, Vec2 to)>;

    PathGrid() = default;
    // Every cell starts walkable. Non-positive sizes give an empty grid.
    PathGrid(int width, int depth, float nodeSize = 1.0f, Vec2 centre = {});

    int Width() const { return width_; }
    int Depth() const { return depth_; }
    float NodeSize() const { return nodeSize_; }
    Vec2 Centre() const { return centre_; }
    int CellCount() const { return width_ * depth_; }

    // Marks each cell blocked when isBlocked(cell centre, clearance) holds, walkable otherwise.
    // clearance is the radius an agent needs around a cell centre.
    void Scan(const BlockTest& isBlocked, float clearance);

    bool InBounds(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < depth_; }
    // Out-of-bounds cells are never walkable.
    bool IsWalkable(Cell c) const { return InBounds(c) && walkable_[Index(c)] != 0; }
    bool IsWalkable(Vec2 world) const { return IsWalkable(WorldToCell(world)); }
    void SetWalkable(Cell c, bool walkable);
    int WalkableCount() const;

    // The cell containing a world point; may be out of bounds (check InBounds).
    Cell WorldToCell(Vec2 world) const;
    // The same, clamped into the grid.
    Cell ClampedCell(Vec2 world) const;
    Vec2 CellToWorld(Cell c) const;

    // The walkable cell nearest to c (by distance between centres), searching outwards up to
    // maxRings cells; c itself when it is walkable. Nothing when none is found.
    std::optional<Cell> NearestWalkable(Cell c, int maxRings = 1 << 30) const;

    // A* over 8 neighbours; a diagonal step needs both orthogonal neighbours walkable, so paths
    // never cut a blocked corner. A blocked (or outside) start or goal is replaced by its nearest
    // walkable cell. The path runs from `from` to `to` through cell centres; its ends are the
    // nearest walkable cell centres instead when from or to lie in blocked cells.
    // When the goal cannot be reached the result is empty, or with allowPartial the path to the
    // reached cell closest to the goal. An empty grid, or a grid with no walkable cell, gives
    // an empty path.
    // Within the largest region the search is guided by the distances to a few landmark cells
    // (worked out by Scan, or by the first search after SetWalkable), so a long way round walls
    // expands little more than the cells along it; the paths are as short as without them.
    std::vector<Vec2> FindPath(Vec2 from, Vec2 to, bool allowPartial = false) const;

    // True when every cell the segment touches is walkable (a segment through a cell corner
    // needs both cells beside the corner).
    bool LineIsClear(Vec2 from, Vec2 to) const;

    // String pulling: drops every waypoint that can be skipped by a clear straight line from the
    // last kept one. The first and last points are always kept.
    static std::vector<Vec2> Smooth(const std::vector<Vec2>& path, const LineTest& lineIsClear);
    // Smooth with this grid's LineIsClear.
    std::vector<Vec2> Smooth(const std::vector<Vec2>& path) const;

    // Labels the walkable cells by connected region under the same moves as FindPath.
    // Returns one label per cell (index y * width + x): -1 for blocked cells, else 0, 1, ...
    std::vector<int> LabelRegions(int* regionCount = nullptr) const;

    // Landmarks guiding searches in the largest region.
    static constexpr int kLandmarks = 8;

    // Searches share a budget per turn (a frame, for path agents): agents that plan together (they
    // were spawned together, or a crowd turned at once) would otherwise all search in the same
    // frame. True when the turn identified by `turn` has a search left; the caller then searches.
    bool TakeSearch(uint64_t turn, int perTurn) const;

  private:
    int Index(Cell c) const { return c.y * width_ + c.x; }
    // Distances over the same moves as FindPath from `source` to every cell (infinity where unreached).
    void DistancesFrom(int source, float* out) const;
    void BuildLandmarks() const;
    // A lower bound of the way from cell `index` to the goal whose landmark distances are `goal`.
    float LandmarkBound(int index, const float* goal) const;
    Cell CellOf(int index) const { return {index % width_, index / width_}; }

    int width_ = 0, depth_ = 0;
    float nodeSize_ = 1.0f;
    Vec2 centre_{};
    std::vector<uint8_t> walkable_;

    // Search scratch, reused between queries; a generation stamp marks entries of the current one.
    struct Node {
        float g = 0;
        int parent = -1;
        uint32_t seen = 0;    // generation in which g and parent were set
        uint32_t closed = 0;  // generation in which the node was expanded
    };
    mutable std::vector<Node> nodes_;
    struct Open {
        float f = 0, g = 0;
        int index = 0;
    };
    mutable std::vector<Open> open_;
    mutable uint32_t generation_ = 0;

    // Landmark distances, cell after cell (cells x landmarkCount_), and the cells' regions.
    mutable std::vector<float> landmarks_;
    mutable int landmarkCount_ = 0;
    mutable std::vector<int> regions_;
    mutable int mainRegion_ = -1;
    mutable bool landmarksStale_ = true;

    mutable uint64_t searchTurn_ = ~0ull;
    mutable int searchesUsed_ = 0;
    mutable std::vector<float> goalMarks_;
};

}  // namespace ng::nav
