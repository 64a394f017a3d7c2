/*
 * Turns a list of points into a ribbon of triangles whose width and colour blend from start to end
 * by distance travelled. Measuring and drawing both go through WorldPoints, which puts the points
 * in world space and closes a loop. Draw then drops repeats, finds a sideways offset for each
 * point, cuts textured segments where the texture repeats and submits the whole ribbon in one
 * geometry call. The ribbon is rebuilt on every draw, so moved points need no refresh.
 */
#include "engine/render/line_renderer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

// Added points copy the last one, so a longer line keeps its shape until they are moved. A
// negative count empties the list.
void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    Vec3 fill = points_.empty() ? Vec3{} : points_.back();
    points_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        log::Warning("LineRenderer on " + gameObject().name() + ": no point " + std::to_string(index));
        return;
    }
    points_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    // Out of range gives a default vector and, unlike SetPosition, no warning.
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::WorldPoints(std::vector<Vec2>& out) const {
    out.clear();
    out.reserve(points_.size() + 1);
    for (const Vec3& p : points_) out.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy());
    // A loop repeats its first point at the end, so a triangle yields four points; with two points
    // or fewer it stays open.
    if (loop && out.size() > 2) out.push_back(out.front());
}

float LineRenderer::Length() const {
    std::vector<Vec2> pts;
    WorldPoints(pts);
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += Vec2::Distance(pts[i - 1], pts[i]);
    return len;
}

bool LineRenderer::GetWorldBounds(Bounds2& out) const {
    if (points_.size() < 2) return false;
    std::vector<Vec2> pts;
    WorldPoints(pts);
    out = Bounds2::Empty();
    for (Vec2 p : pts) out.Encapsulate(p);
    out = out.Expanded(std::max(startWidth, endWidth) * 0.5f);
    return true;
}

void LineRenderer::Draw(RenderContext& ctx) {
    std::vector<Vec2> pts;
    WorldPoints(pts);
    // Drop repeated points: they have no direction.
    std::vector<Vec2> clean;
    for (Vec2 p : pts)
        if (clean.empty() || (p - clean.back()).SqrLength() > 1e-10f) clean.push_back(p);
    if (clean.size() < 2) return;
    size_t n = clean.size();

    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(clean[i - 1], clean[i]);
    float total = along.back();

    // Per point: the offset to the left edge (a mitre, limited so sharp bends do not spike).
    std::vector<Vec2> side(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dIn = i > 0 ? (clean[i] - clean[i - 1]).Normalized() : Vec2{};
        Vec2 dOut = i + 1 < n ? (clean[i + 1] - clean[i]).Normalized() : Vec2{};
        bool closed = loop && pts.size() > 3 && (i == 0 || i + 1 == n);
        // A closed line starts and ends on the same spot, so both ends use the last segment's
        // direction in and the first segment's direction out, giving the seam one shared angle.
        if (closed) {
            dIn = (clean[n - 1] - clean[n - 2]).Normalized();
            dOut = (clean[1] - clean[0]).Normalized();
        }
        Vec2 dir = (dIn + dOut).Normalized();
        // A line that doubles straight back has directions that cancel out, so the outgoing one is
        // used.
        if (dir.SqrLength() == 0) dir = dOut.SqrLength() > 0 ? dOut : dIn;
        Vec2 normal{-dir.y, dir.x};
        Vec2 ref = dOut.SqrLength() > 0 ? dOut : dIn;
        float cosHalf = std::fabs(Vec2::Dot(normal, Vec2{-ref.y, ref.x}));
        float w = math::Lerp(startWidth, endWidth, total > 0 ? along[i] / total : 0) * 0.5f;
        // Dividing by the cosine of half the bend keeps the ribbon's width through a corner: a
        // right angle gives 0.707, so the offset grows 1.41 times. The floor of 0.35 stops it at
        // about 2.86 times the half width.
        side[i] = normal * (w / std::max(cosHalf, 0.35f));
    }

    const Texture* tex = nullptr;
    float tile = total;
    if (!textureArt.empty()) {
        tile = textureTileLength > 0 ? textureTileLength : total;
        tile = std::max(tile, total / 1000.0f);  // a bounded number of cuts
        float wpx = std::max(startWidth, endWidth) * ctx.pixelsPerUnit;
        tex = &ctx.textures.Get(textureArt, static_cast<int>(std::ceil(tile * ctx.pixelsPerUnit)),
                                static_cast<int>(std::ceil(wpx)));
    }

    std::vector<Vertex> verts;
    std::vector<int> idx;
    auto emit = [&](float s0, float s1, size_t seg, float u0, float u1) {
        float len = along[seg + 1] - along[seg];
        auto at = [&](float s, Vec2& l, Vec2& r, Color& c) {
            float t = len > 0 ? (s - along[seg]) / len : 0;
            Vec2 p = Vec2::Lerp(clean[seg], clean[seg + 1], t);
            Vec2 off = Vec2::Lerp(side[seg], side[seg + 1], t);
            l = ctx.camera.WorldToScreen(Vec3(p + off));
            r = ctx.camera.WorldToScreen(Vec3(p - off));
            c = Color::Lerp(startColor, endColor, total > 0 ? s / total : 0);
        };
        Vec2 l0, r0, l1, r1;
        Color c0, c1;
        at(s0, l0, r0, c0);
        at(s1, l1, r1, c1);
        int b = static_cast<int>(verts.size());
        verts.push_back({l0, c0, {u0, 0}});
        verts.push_back({r0, c0, {u0, 1}});
        verts.push_back({l1, c1, {u1, 0}});
        verts.push_back({r1, c1, {u1, 1}});
        idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    };

    for (size_t seg = 0; seg + 1 < n; ++seg) {
        float s0 = along[seg], s1 = along[seg + 1];
        if (!tex) {
            emit(s0, s1, seg, 0, 1);
            continue;
        }
        // Textures do not wrap in every renderer: cut the segment where a repeat starts.
        float s = s0;
        while (s < s1 - 1e-6f) {
            float u = s / tile + textureOffset.x;
            float startU = u - std::floor(u);
            // With a tile of 2 and an offset of 0.25, the first piece runs from 0 to 1.5 (u 0.25
            // to 1), and the next starts again at u 0.
            float next = s + (1.0f - startU) * tile;
            float e = std::min(next, s1);
            emit(s, e, seg, startU, startU + (e - s) / tile);
            s = e;
        }
    }
    ctx.graphics.DrawGeometry(verts, idx, tex);
}

}  // namespace ng::render
