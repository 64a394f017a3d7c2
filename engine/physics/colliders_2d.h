#pragma once
// The concrete 2D colliders. Sizes and points are in the object's local space (the object's scale
// applies); see Collider for lifetime and world rules. Bad shapes (a non-positive size, fewer
// points than the shape needs, an outline with no area) log a warning and give no fixture.
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"

namespace ng {

class BoxCollider2D : public Collider {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {});

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    // The four corners, counter-clockwise from the lower left one (before the object's rotation).
    std::vector<Vec2> WorldVertices() const override;
    void CollectShapes(std::vector<LocalShape>& out) const override;

  private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vec2 offset = {});

    // Scaled by the larger of the object's x and y scales.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    // A circle has no corners: empty.
    std::vector<Vec2> WorldVertices() const override;
    void CollectShapes(std::vector<LocalShape>& out) const override;

  private:
    float radius_ = 0.5f;
};

// One or more closed outlines ("paths"), each convex or concave, in either winding. Each path is
// split into convex pieces of at most 8 vertices for Box2D; a path that crosses itself is replaced
// by its convex hull (with a warning).
class PolygonCollider2D : public Collider {
  public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points, Vec2 offset = {});

    // Path 0 only, dropping any others.
    void SetPoints(std::vector<Vec2> points);
    void SetPath(int index, std::vector<Vec2> points);  // grows the path count as needed
    void SetPathCount(int count);
    int pathCount() const { return static_cast<int>(paths_.size()); }
    const std::vector<Vec2>& GetPath(int index) const;

    // Every path's points, path after path, in world space.
    std::vector<Vec2> WorldVertices() const override;
    std::vector<Vec2> WorldPath(int index) const;
    void CollectShapes(std::vector<LocalShape>& out) const override;
    // The convex pieces (local space, offset not applied) the paths were split into.
    const std::vector<std::vector<Vec2>>& ConvexPieces() const;

  private:
    void Changed();
    std::vector<std::vector<Vec2>> paths_;
    mutable std::vector<std::vector<Vec2>> pieces_;
    mutable std::vector<std::string> problems_;
    mutable bool piecesValid_ = false;
};

// An open chain of segments through the points; both sides block.
class EdgeCollider2D : public Collider {
  public:
    EdgeCollider2D() = default;
    explicit EdgeCollider2D(std::vector<Vec2> points, Vec2 offset = {});

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    // The chain's points in world space.
    std::vector<Vec2> WorldVertices() const override;
    void CollectShapes(std::vector<LocalShape>& out) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace ng
