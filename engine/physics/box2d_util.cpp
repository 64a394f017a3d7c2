/*
 * Builds Box2D shapes from plain points and sizes, giving nothing for input it cannot use.
 * Polygons pass through a hull, welding, and count and area checks before Box2D sees them, while
 * segments and circles need only finite numbers and a minimum size.
 */
#include "engine/physics/box2d_util.h"

#include "engine/physics/polygon_decompose.h"

namespace ng::physics {

std::optional<b2PolygonShape> MakePolygon(const std::vector<Vec2>& points) {
    if (points.size() < 3) return std::nullopt;
    for (Vec2 p : points)
        if (!Finite(p)) return std::nullopt;
    // Our own hull, welded more coarsely than Box2D welds, so Box2D's hull sees the same points.
    std::vector<Vec2> hull = ConvexHull(points);
    std::vector<Vec2> welded;
    // Measured from the last point kept, so a run of close points collapses onto its first.
    for (Vec2 p : hull)
        if (welded.empty() || Vec2::Distance(welded.back(), p) > kMinFeature) welded.push_back(p);
    // The hull is a ring, and the loop above never compares its last point with its first.
    while (welded.size() > 1 && Vec2::Distance(welded.front(), welded.back()) <= kMinFeature)
        welded.pop_back();
    if (welded.size() < 3 || welded.size() > static_cast<size_t>(b2_maxPolygonVertices)) return std::nullopt;
    // Points far enough apart can still lie almost on one line.
    if (SignedArea(welded) <= kMinFeature * kMinFeature) return std::nullopt;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < welded.size(); ++i) v[i] = ToB2(welded[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(welded.size()));
    return shape;
}

std::optional<b2EdgeShape> MakeEdge(Vec2 a, Vec2 b) {
    if (!Finite(a) || !Finite(b) || Vec2::Distance(a, b) < kMinFeature) return std::nullopt;
    b2EdgeShape shape;
    shape.SetTwoSided(ToB2(a), ToB2(b));
    return shape;
}

std::optional<b2CircleShape> MakeCircle(Vec2 centre, float radius) {
    if (!Finite(centre) || !Finite(radius) || radius < kMinFeature * 0.5f) return std::nullopt;
    b2CircleShape shape;
    shape.m_p = ToB2(centre);
    shape.m_radius = radius;
    return shape;
}

}  // namespace ng::physics
