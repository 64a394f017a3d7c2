/*
 * Turns a polygon outline into convex counter-clockwise pieces of limited vertex count.
 * DecomposeConvex drives it: the outline is cleaned and wound counter-clockwise, a convex one is
 * simply fanned, and a concave one is clipped into triangles that are merged again while they stay
 * convex. When edges cross or clipping gets stuck, the convex hull of the points is fanned
 * instead. Clipping and merging work on indices into the cleaned points, so shared corners are
 * matched by number, not by coordinates.
 */
#include "engine/physics/polygon_decompose.h"

#include <algorithm>
#include <cmath>

namespace ng::physics {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Tolerance for "on the line" tests, relative to the size of the outline.
float Tolerance(const std::vector<Vec2>& pts) {
    // Cross products are areas, so the tolerance grows with the square of the largest coordinate:
    // 1e-6 up to extent 1, 1e-4 at extent 10. Extent is measured from the origin, not across the
    // outline.
    float extent = 0;
    for (Vec2 p : pts) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    return 1e-6f * std::max(1.0f, extent * extent);
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
    // Inclusive: a point on an edge blocks the ear, which keeps pieces from touching badly.
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool IsConvex(const std::vector<Vec2>& pts, const std::vector<int>& poly, float eps) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[static_cast<size_t>(poly[i])], b = pts[static_cast<size_t>(poly[(i + 1) % n])],
             c = pts[static_cast<size_t>(poly[(i + 2) % n])];
        // Only a right turn beyond eps fails; straight corners pass, so a merged piece may keep a
        // vertex in the middle of a side.
        if (Cross(a, b, c) < -eps) return false;
    }
    return true;
}

// True when two edges that are not neighbours cross or touch.
bool SelfIntersects(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    auto segmentsMeet = [](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
            return true;
        auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {  // r on segment pq, given collinear
            return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
                   r.y <= std::max(p.y, q.y);
        };
        // A zero means that end lies exactly on the other segment's line; the box test then tells
        // whether it is within the segment.
        return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
               (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (segmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    return false;
}

// Convex polygon with too many vertices: a fan of pieces sharing vertex 0.
void SplitFan(const std::vector<Vec2>& poly, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    if (static_cast<int>(poly.size()) <= maxVertices) {
        out.push_back(poly);
        return;
    }
    size_t i = 1;
    while (i + 1 < poly.size()) {
        std::vector<Vec2> piece{poly[0]};
        // The piece is vertex 0 plus i to end, at most maxVertices in all. Ten vertices with a
        // limit of 8 give 0 to 7, then 0, 7, 8, 9: vertex 7 is repeated so that the pieces share
        // an edge.
        size_t end = std::min(poly.size() - 1, i + static_cast<size_t>(maxVertices) - 2);
        for (size_t k = i; k <= end; ++k) piece.push_back(poly[k]);
        out.push_back(std::move(piece));
        i = end;
    }
}

// Merges two counter-clockwise index polygons across a shared edge, if they share one.
bool MergeAcrossEdge(const std::vector<int>& p, const std::vector<int>& q, std::vector<int>& merged) {
    const size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        int a = p[i], b = p[(i + 1) % np];  // edge a->b in p; q must hold b->a
        for (size_t j = 0; j < nq; ++j) {
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            merged.clear();
            // p from b round to a, then q's vertices strictly between a and b.
            for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);
            // Starting at 2 skips b and a, which p already supplied: 0,1,2 and 0,2,3 share the
            // edge 2-0 and give 0,1,2,3.
            for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline, float weld) {
    std::vector<Vec2> pts;
    pts.reserve(outline.size());
    for (Vec2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Compared with the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has gone further than weld.
        if (!pts.empty() && Vec2::Distance(pts.back(), p) <= weld) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= weld) pts.pop_back();
    float extent = 0;
    for (Vec2 p : pts) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    const float distTol = 1e-5f * std::max(1.0f, extent);
    // Removing a point gives its neighbours new corners, and the erase makes the loop step over
    // the next point, so passes repeat until one removes nothing.
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 prev = pts[(i + pts.size() - 1) % pts.size()], next = pts[(i + 1) % pts.size()];
            // The cross product below is distance times len, so the tolerance is scaled by len
            // too; weld takes over when prev and next coincide and len is 0.
            float len = Vec2::Distance(prev, next);
            // Distance of pts[i] from the line prev-next; a spike doubling back along the line is
            // removed too (it has no area).
            if (std::fabs(Cross(prev, next, pts[i])) <= distTol * std::max(len, weld)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return pts;
}

float SignedArea(const std::vector<Vec2>& outline) {
    float a = 0;
    // Shoelace sum, closing edge included: the unit square sums to 2 counter-clockwise, giving
    // area 1, and to -2 clockwise.
    for (size_t i = 0, n = outline.size(); i < n; ++i) a += Vec2::Cross(outline[i], outline[(i + 1) % n]);
    return a * 0.5f;
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {  // lower hull
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t protects the finished lower hull, whose last point is the rightmost one, from being popped
    // by the upper sweep.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {  // upper hull
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper sweep ends by pushing the first point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// With a limit of 4 or more, the L (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) clips into four
// triangles around (0,0), which merge into two quads meeting along the edge from (0,0) to (1,1).
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices,
                                               std::string* problem) {
    maxVertices = std::clamp(maxVertices, 3, 8);
    if (problem) problem->clear();
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> pts = CleanOutline(outline);
    const float eps = Tolerance(pts);
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) <= eps) {
        if (problem) *problem = "fewer than 3 distinct points or no area";
        return out;
    }
    // The ear and merge tests below read a left turn as convex, so a clockwise outline is reversed
    // first.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    std::vector<int> all(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) all[i] = static_cast<int>(i);
    if (IsConvex(pts, all, eps)) {
        SplitFan(pts, maxVertices, out);
        return out;
    }

    if (SelfIntersects(pts)) {
        if (problem) *problem = "outline crosses itself; using its convex hull";
        SplitFan(ConvexHull(pts), maxVertices, out);
        return out;
    }

    // Ear clipping into triangles of indices.
    std::vector<std::vector<int>> pieces;
    std::vector<int> ring = all;
    // Finding an ear takes at most one lap of the ring, so n * n steps are enough while ears keep
    // turning up; the guard ends the loop when none does.
    size_t guard = ring.size() * ring.size() + 8;
    size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const size_t n = ring.size();
        int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        Vec2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)],
             c = pts[static_cast<size_t>(ic)];
        bool ear = Cross(a, b, c) > eps;
        for (size_t k = 0; ear && k < n; ++k) {
            int ik = ring[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            Vec2 p = pts[static_cast<size_t>(ik)];
            if (p == a || p == b || p == c) continue;
            if (InsideTriangle(p, a, b, c, eps)) ear = false;
        }
        if (ear) {
            pieces.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            // i now stands at the vertex after the clipped one; clipping index 4 of 5 wraps it to
            // 0.
            i = i % ring.size();
        } else {
            i = (i + 1) % n;
        }
    }
    if (ring.size() != 3 || Cross(pts[static_cast<size_t>(ring[0])], pts[static_cast<size_t>(ring[1])],
                                  pts[static_cast<size_t>(ring[2])]) <= eps) {
        if (problem) *problem = "outline crosses itself; using its convex hull";
        SplitFan(ConvexHull(pts), maxVertices, out);
        return out;
    }
    pieces.push_back(ring);

    // Merge neighbours while the result stays convex and small enough.
    std::vector<int> merged;
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t p = 0; p < pieces.size() && !changed; ++p) {
            for (size_t q = p + 1; q < pieces.size() && !changed; ++q) {
                // The two shared corners count once: two triangles make 3 + 3 - 2 = 4 vertices.
                if (pieces[p].size() + pieces[q].size() - 2 > static_cast<size_t>(maxVertices)) continue;
                if (!MergeAcrossEdge(pieces[p], pieces[q], merged) || !IsConvex(pts, merged, eps)) continue;
                pieces[p] = merged;
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(q));
                // The erase shifts indices, so both loops stop and the scan starts over; each
                // merge leaves one piece fewer, which bounds the repeats.
                changed = true;
            }
        }
    }
    for (const auto& piece : pieces) {
        std::vector<Vec2> poly;
        for (int idx : piece) poly.push_back(pts[static_cast<size_t>(idx)]);
        out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace ng::physics
