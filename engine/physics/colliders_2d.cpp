/*
 * Holds the box, circle, polygon and edge chain shapes. Setters store the new values and mark the
 * shape changed; the world later asks CollectShapes for pieces in local space with the offset
 * added. WorldVertices instead passes bare points to LocalToWorld, which adds the offset itself.
 * Polygons also keep a cache of convex pieces between the two steps.
 */
#include "engine/physics/colliders_2d.h"

#include <cmath>

#include "engine/physics/box2d_util.h"
#include "engine/physics/polygon_decompose.h"

namespace ng {

using physics::Finite;

// --- box ---------------------------------------------------------------------------------------

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) : size_(size) {
    // No world is set during construction, so this only stores the offset and queues nothing.
    SetOffset(offset);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    MarkShapeChanged();
}

std::vector<Vec2> BoxCollider2D::WorldVertices() const {
    const Vec2 h = size_ * 0.5f;
    return {LocalToWorld({-h.x, -h.y}), LocalToWorld({h.x, -h.y}), LocalToWorld({h.x, h.y}),
            LocalToWorld({-h.x, h.y})};
}

void BoxCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    // The finite tests are needed beside the sign tests: NaN <= 0 is false, so a NaN size would
    // otherwise pass.
    if (!Finite(size_) || !Finite(offset()) || size_.x <= 0 || size_.y <= 0) {
        WarnShape("BoxCollider2D", "size must be positive and finite (it is " + std::to_string(size_.x) +
                                       " x " + std::to_string(size_.y) + "); it has no shape");
        return;
    }
    // Size (2, 1) with offset (3, 0) gives h = (1, 0.5) and corners (2, -0.5), (4, -0.5), (4,
    // 0.5), (2, 0.5).
    const Vec2 h = size_ * 0.5f, o = offset();
    LocalShape s;
    s.kind = LocalShape::Kind::Polygon;
    s.points = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    out.push_back(std::move(s));
}

// --- circle ------------------------------------------------------------------------------------

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : radius_(radius) {
    SetOffset(offset);
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeChanged();
}

std::vector<Vec2> CircleCollider2D::WorldVertices() const {
    return {};
}

// The offset becomes the circle's centre. The radius goes out in local units, with no object scale
// applied here.
void CircleCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    if (!Finite(radius_) || !Finite(offset()) || radius_ <= 0) {
        WarnShape("CircleCollider2D", "radius must be positive and finite (it is " + std::to_string(radius_) +
                                          "); it has no shape");
        return;
    }
    LocalShape s;
    s.kind = LocalShape::Kind::Circle;
    s.centre = offset();
    s.radius = radius_;
    out.push_back(std::move(s));
}

// --- polygon -----------------------------------------------------------------------------------

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset) {
    paths_.push_back(std::move(points));
    SetOffset(offset);
}

// Every change to paths_ must end here, or ConvexPieces would go on returning pieces of the old
// outline. Offset changes need not, as the cached pieces leave the offset out.
void PolygonCollider2D::Changed() {
    piecesValid_ = false;
    MarkShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    paths_.assign(1, std::move(points));
    Changed();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // Skipped indices become empty paths: setting path 3 when only path 0 exists leaves paths 1
    // and 2 empty.
    if (static_cast<size_t>(index) >= paths_.size()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    Changed();
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count acts as 0. Shrinking drops the highest paths, and growing adds empty ones.
    paths_.resize(static_cast<size_t>(std::max(count, 0)));
    Changed();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::vector<Vec2> empty;
    return index >= 0 && static_cast<size_t>(index) < paths_.size() ? paths_[static_cast<size_t>(index)]
                                                                    : empty;
}

std::vector<Vec2> PolygonCollider2D::WorldVertices() const {
    std::vector<Vec2> out;
    for (const auto& path : paths_)
        for (Vec2 p : path) out.push_back(LocalToWorld(p));
    return out;
}

std::vector<Vec2> PolygonCollider2D::WorldPath(int index) const {
    std::vector<Vec2> out;
    for (Vec2 p : GetPath(index)) out.push_back(LocalToWorld(p));
    return out;
}

// Splits the paths on the first call after a change and serves the cache afterwards. problems_ is
// rebuilt together with pieces_ and kept, so CollectShapes can still report it when the pieces
// come from the cache.
const std::vector<std::vector<Vec2>>& PolygonCollider2D::ConvexPieces() const {
    if (piecesValid_) return pieces_;
    pieces_.clear();
    problems_.clear();
    for (size_t i = 0; i < paths_.size(); ++i) {
        std::string problem;
        auto pieces = physics::DecomposeConvex(paths_[i], 8, &problem);
        if (!problem.empty()) problems_.push_back("path " + std::to_string(i) + ": " + problem);
        for (auto& p : pieces) pieces_.push_back(std::move(p));
    }
    piecesValid_ = true;
    return pieces_;
}

void PolygonCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    // Must run before problems_ is read, since this call fills it.
    const auto& pieces = ConvexPieces();
    if (paths_.empty()) WarnShape("PolygonCollider2D", "has no points; it has no shape");
    if (!problems_.empty()) {
        // WarnShape logs one message until the shape changes, so the problems of all paths are
        // joined into one, as in "path 0: ...; path 2: ...".
        std::string all;
        for (const auto& p : problems_) all += (all.empty() ? "" : "; ") + p;
        WarnShape("PolygonCollider2D", all);
    }
    const Vec2 o = offset();
    if (!Finite(o)) return;
    for (const auto& piece : pieces) {
        LocalShape s;
        s.kind = LocalShape::Kind::Polygon;
        // The offset goes onto a copy, leaving the cached pieces free of it.
        for (Vec2 p : piece) s.points.push_back(p + o);
        out.push_back(std::move(s));
    }
}

// --- edge chain --------------------------------------------------------------------------------

EdgeCollider2D::EdgeCollider2D(std::vector<Vec2> points, Vec2 offset) : points_(std::move(points)) {
    SetOffset(offset);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

std::vector<Vec2> EdgeCollider2D::WorldVertices() const {
    std::vector<Vec2> out;
    for (Vec2 p : points_) out.push_back(LocalToWorld(p));
    return out;
}

void EdgeCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    bool finite = Finite(offset());
    // One non-finite point rejects the whole chain, not just the segments touching it.
    for (Vec2 p : points_) finite = finite && Finite(p);
    if (points_.size() < 2 || !finite) {
        WarnShape("EdgeCollider2D", "needs at least 2 finite points (it has " +
                                        std::to_string(points_.size()) + "); it has no shape");
        return;
    }
    const Vec2 o = offset();
    // Each segment joins a point to the one before it, so the chain stays open unless the first
    // point is repeated at the end. Equal neighbours are skipped: (0, 0), (2, 0), (2, 0), (2, 1)
    // gives two segments, not three.
    for (size_t i = 1; i < points_.size(); ++i) {
        if (points_[i] == points_[i - 1]) continue;
        LocalShape s;
        s.kind = LocalShape::Kind::Edge;
        s.points = {points_[i - 1] + o, points_[i] + o};
        out.push_back(std::move(s));
    }
}

}  // namespace ng
