#pragma once
// Splitting simple polygons into convex pieces small enough for Box2D (at most 8 vertices each).
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng::physics {

// Removes repeated points (closer than `weld`) and points on a straight line between their
// neighbours, keeping the outline's order. The outline is closed: the last point joins the first.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline, float weld = 1e-4f);

// Signed area of a closed outline: positive when counter-clockwise.
float SignedArea(const std::vector<Vec2>& outline);

// Convex hull, counter-clockwise, without collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

// Splits a simple polygon (convex or concave, either winding) into convex counter-clockwise pieces
// of at most maxVertices vertices (3..8) that together cover it exactly: ear clipping, then merging
// neighbouring pieces while they stay convex. A self-intersecting outline cannot be clipped; it
// falls back to its convex hull and `problem` says so. Fewer than 3 distinct points or no area give
// no pieces and a `problem`. `problem` is left empty when the outline was fine.
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices,
                                               std::string* problem = nullptr);

}  // namespace ng::physics
