/*
 * Turns a posed skeleton's shown attachments into textured quads, either stored for later or drawn
 * at once. Corners go from bone to skeleton space, then through the caller's matrix, while the
 * colours of skeleton, tint, slot and attachment multiply. CollectQuads output can be fed to
 * DrawQuads or DrawSilhouetteQuads; DrawSkeleton does the same work without the list. World
 * transforms must be current beforehand, since nothing here poses the skeleton.
 */
#include "engine/anim/skeleton_draw.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"

namespace ng::anim {

namespace {

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void DrawOne(render::Graphics& g, render::TextureCache& textures, const std::string& art, const Vec2 (&c)[4],
             Color color) {
    // Rasterise at the size the picture covers on screen.
    float w = (c[1] - c[0]).Length(), h = (c[3] - c[0]).Length();
    // Below half a pixel on either side the picture is skipped, so the size asked for below is at
    // least 1 after ceil.
    if (w < 0.5f || h < 0.5f) return;
    const render::Texture& tex =
        textures.Get(art, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    // Texture v runs down the picture: the bottom corners take v = 1.
    render::Vertex v[4] = {
        {c[0], color, {0, 1}}, {c[1], color, {1, 1}}, {c[2], color, {1, 0}}, {c[3], color, {0, 0}}};
    // Both triangles share the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    g.DrawGeometry(v, kIndices, &tex);
}

}  // namespace

// Probes the origin and both unit axes; the differences are the matrix columns and the origin is
// the offset. If (0, 0) lands on (400, 300), (1, 0) on (500, 300) and (0, 1) on (400, 200), the
// result is {100, 0, 0, -100, 400, 300}. This matches the camera only while its mapping of the z =
// 0 plane is affine.
Affine2 WorldToScreenOf(const render::Camera& camera) {
    Vec2 o = camera.WorldToScreen({0, 0, 0});
    Vec2 x = camera.WorldToScreen({1, 0, 0});
    Vec2 y = camera.WorldToScreen({0, 1, 0});
    return {x.x - o.x, y.x - o.x, x.y - o.y, y.y - o.y, o.x, o.y};
}

void CollectQuads(const Skeleton& skeleton, const Affine2& xf, Color tint, std::vector<SkeletonQuad>& out) {
    Color base = Mul(skeleton.color, tint);
    if (base.a <= 0) return;
    Vec2 local[4];
    for (const Slot& s : skeleton.slots()) {
        const Attachment* a = s.attachment();
        if (!a) continue;
        Color c = Mul(Mul(base, s.color), a->color);
        if (c.a <= 0.002f) continue;
        Skeleton::AttachmentCorners(skeleton.bones()[static_cast<size_t>(s.data->bone)], *a, local);
        SkeletonQuad q;
        // The name is copied, so the quad stays usable after the skeleton changes pose or skin.
        q.art = a->art;
        for (int i = 0; i < 4; ++i) q.corners[i] = xf.Apply(local[i]);
        q.color = c;
        out.push_back(std::move(q));
    }
}

void DrawQuads(render::Graphics& g, render::TextureCache& textures, const std::vector<SkeletonQuad>& quads,
               const Affine2& toScreen, Color tint) {
    Vec2 c[4];
    for (const SkeletonQuad& q : quads) {
        Color col = Mul(q.color, tint);
        if (col.a <= 0.002f) continue;
        for (int i = 0; i < 4; ++i) c[i] = toScreen.Apply(q.corners[i]);
        DrawOne(g, textures, q.art, c, col);
    }
}

void DrawSilhouetteQuads(render::Graphics& g, render::TextureCache& textures,
                         const std::vector<SkeletonQuad>& quads, const Affine2& toScreen, float mapScale,
                         Color colour) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Vec2 c[4];
    for (const SkeletonQuad& q : quads) {
        if (q.color.a <= 0.002f) continue;
        for (int i = 0; i < 4; ++i) c[i] = toScreen.Apply(q.corners[i]);
        // The same raster size as the figure's own picture, so the shapes match.
        float w = (c[1] - c[0]).Length(), h = (c[3] - c[0]).Length();
        if (w < 0.5f || h < 0.5f) continue;
        const render::Texture& tex =
            textures.GetSilhouette(q.art, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
        // The quad gives only its alpha: 0.5 under a colour alpha of 0.8 paints at 0.4.
        Color col{colour.r, colour.g, colour.b, colour.a * q.color.a};
        // mapScale applies after the raster size is taken, so a smaller map still uses the
        // full-size silhouette.
        render::Vertex v[4] = {{c[0] * mapScale, col, {0, 1}},
                               {c[1] * mapScale, col, {1, 1}},
                               {c[2] * mapScale, col, {1, 0}},
                               {c[3] * mapScale, col, {0, 0}}};
        g.DrawGeometry(v, kIndices, &tex);
    }
}

void DrawSkeleton(render::Graphics& g, render::TextureCache& textures, const Skeleton& skeleton,
                  const Affine2& toScreen, Color tint) {
    Color base = Mul(skeleton.color, tint);
    if (base.a <= 0) return;
    Vec2 local[4], c[4];
    for (const Slot& s : skeleton.slots()) {
        const Attachment* a = s.attachment();
        if (!a) continue;
        Color col = Mul(Mul(base, s.color), a->color);
        if (col.a <= 0.002f) continue;
        Skeleton::AttachmentCorners(skeleton.bones()[static_cast<size_t>(s.data->bone)], *a, local);
        for (int i = 0; i < 4; ++i) c[i] = toScreen.Apply(local[i]);
        DrawOne(g, textures, a->art, c, col);
    }
}

}  // namespace ng::anim
