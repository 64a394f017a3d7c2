/*
 * Fills a polygon and adds front faces and an outline over it. SetShape stores the points and
 * triangulates them once; Draw and CoverTriangles then reuse triangles_, whose indices refer to
 * the order of shape_, so the two must change together. Draw works from world-space copies of the
 * points and sends the fill first, then faces and outline as one batch of quads. GetWorldBounds
 * keeps its box between calls.
 */
#include "engine/render/polygon_renderer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace ng::render {

namespace {
// Shoelace sum: positive for counter-clockwise points with y up, negative for clockwise. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Vec2::Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a corner that merely
// touches a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

std::vector<int> PolygonRenderer::Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> out;
    int n = static_cast<int>(polygon.size());
    if (n < 3) return out;
    std::vector<int> v(static_cast<size_t>(n));
    // Work counter-clockwise.
    bool ccw = SignedArea(polygon) >= 0;
    // A clockwise polygon is walked backwards, 3, 2, 1, 0 for four points, yet the entries remain
    // indices into the caller's order.
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = ccw ? i : n - 1 - i;
    int guard = 0;
    while (v.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        size_t m = v.size();
        for (size_t i = 0; i < m; ++i) {
            int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
            Vec2 a = polygon[static_cast<size_t>(ia)], b = polygon[static_cast<size_t>(ib)],
                 c = polygon[static_cast<size_t>(ic)];
            // A zero cross product is a straight corner, which is passed over too because its
            // triangle would have no area.
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                int k = v[j];
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(polygon[static_cast<size_t>(k)], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the ear's tip leaves the list; its neighbours stay and may become ears
            // themselves. The scan then starts afresh, as the positions and m no longer match.
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate: fall back to a fan of what is left
    }
    // After normal clipping three corners remain and this adds the last triangle, giving n - 2 in
    // total: a square yields two, or six indices.
    for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
    return out;
}

void PolygonRenderer::SetShape(std::vector<Vec2> localPoints) {
    if (localPoints.size() < 3) {
        log::Warning("PolygonRenderer on " + gameObject().name() + ": a polygon needs at least 3 points");
        localPoints.clear();
    }
    // The triangles are made from shape_ after the move, when localPoints no longer holds the
    // points. A rejected shape is stored empty, and the other methods then skip it.
    shape_ = std::move(localPoints);
    triangles_ = Triangulate(shape_);
    boundsValid_ = false;
}

bool PolygonRenderer::GetWorldBounds(Bounds2& out) const {
    if (shape_.size() < 3) return false;
    // Walls hold still: the box is kept until the world matrix or the shape changes.
    const Affine2 xf = transform().LocalToWorld();
    const Affine2& was = boundsFor_;
    // The matrix is compared exactly. boundsValid_ is needed besides, because a new shape under an
    // unchanged matrix would otherwise keep the old box.
    if (!boundsValid_ || xf.a != was.a || xf.b != was.b || xf.c != was.c || xf.d != was.d ||
        xf.tx != was.tx || xf.ty != was.ty) {
        bounds_ = Bounds2::Empty();
        for (Vec2 p : shape_) bounds_.Encapsulate(xf.Apply(p));
        boundsFor_ = xf;
        boundsValid_ = true;
    }
    out = bounds_;
    return true;
}

// Mixes in the points, colours and sizes that Draw uses; triangles_ is left out because it follows
// from the points. A new field that alters the drawing has to be mixed in here as well.
bool PolygonRenderer::StaticSignature(uint64_t& out) const {
    uint64_t h = BaseSignature();
    h = Mix(h, shape_.data(), shape_.size() * sizeof(Vec2));
    Color colours[] = {topColor, faceColor, outlineColor};
    h = Mix(h, colours, sizeof(colours));
    float sizes[] = {faceHeight, outlineWidth};
    out = Mix(h, sizes, sizeof(sizes));
    return true;
}

void PolygonRenderer::Draw(RenderContext& ctx) {
    if (shape_.size() < 3) return;
    Affine2 xf = transform().LocalToWorld();
    std::vector<Vec2> world(shape_.size());
    Bounds2 b = Bounds2::Empty();
    for (size_t i = 0; i < shape_.size(); ++i) {
        world[i] = xf.Apply(shape_[i]);
        b.Encapsulate(world[i]);
    }
    std::vector<Vertex> verts;
    verts.reserve(world.size());
    for (Vec2 p : world) verts.push_back({ctx.camera.WorldToScreen(Vec3(p)), topColor, {}});
    ctx.graphics.DrawGeometry(verts, triangles_, nullptr);

    // Winding is measured again on the world points, since a mirroring transform reverses it.
    bool ccw = SignedArea(world) >= 0;
    size_t n = world.size();
    // The face takes at most 60% of the polygon's height, so some top colour can remain:
    // faceHeight 2 on a box 2.5 high becomes 1.5.
    float h = std::min(faceHeight, b.size().y * 0.6f);
    std::vector<Vertex> quads;
    std::vector<int> qi;
    // Corners must come in order around the quad, because it is split along the diagonal from a to
    // c.
    auto quad = [&](Vec2 a, Vec2 b2, Vec2 c, Vec2 d, Color col) {
        int base = static_cast<int>(quads.size());
        for (Vec2 p : {a, b2, c, d}) quads.push_back({ctx.camera.WorldToScreen(Vec3(p)), col, {}});
        qi.insert(qi.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    if (h > 0) {
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = world[i], c = world[(i + 1) % n];
            Vec2 e = c - a;
            // Turns the edge a quarter away from the interior. On a counter-clockwise shape the
            // bottom edge (1, 0) gives (0, -1), which passes the test below.
            Vec2 outward = ccw ? Vec2{e.y, -e.x} : Vec2{-e.y, e.x};
            if (outward.Normalized().y > -0.3f) continue;  // only edges that face the viewer
            quad(a, c, c + Vec2{0, h}, a + Vec2{0, h}, faceColor);
        }
    }
    // Outline quads are appended after the faces so that they cover them within the shared batch.
    if (outlineWidth > 0) {
        float hw = outlineWidth * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = world[i], c = world[(i + 1) % n];
            Vec2 d = (c - a).Normalized();
            Vec2 nrm{-d.y * hw, d.x * hw};
            // Extend along the edge so corners close.
            Vec2 ext = d * hw;
            quad(a - ext + nrm, c + ext + nrm, c + ext - nrm, a - ext - nrm, outlineColor);
        }
    }
    if (!quads.empty()) ctx.graphics.DrawGeometry(quads, qi, nullptr);
}

// Appends three screen points per triangle without clearing out; on false, out is left as it was.
bool PolygonRenderer::CoverTriangles(const Camera& camera, std::vector<Vec2>& out) const {
    if (shape_.size() < 3 || triangles_.empty()) return false;
    // The faces are drawn inside the outline, so the outline's triangles cover it all.
    Affine2 xf = transform().LocalToWorld();
    for (int i : triangles_)
        out.push_back(camera.WorldToScreen(Vec3(xf.Apply(shape_[static_cast<size_t>(i)]))));
    return true;
}

}  // namespace ng::render
