/*
 * Turns shapes local to a RectTransform into vertices for Graphics::DrawGeometry, and combines the
 * canvas groups over an object. Quad and Fan both multiply the colour's alpha by the context's,
 * stop if nothing would show, map points through LocalToWorld, and let MakeVertex flip y and scale
 * to output pixels.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"

namespace ng::ui {

void Graphic::OnCreate() {
    rectTransform().AddPart(RectTransform::Part::Graphic, this);
}

void CanvasGroup::OnCreate() {
    EnsureRect(gameObject()).AddPart(RectTransform::Part::CanvasGroup, this);
}

bool Graphic::Raycast(Vec2 world) const {
    return rectTransform().ContainsWorldPoint(world);
}

void DrawContext::Quad(const RectTransform& rt, Rect r, const render::Texture* texture, Color c, Vec2 uvMin,
                       Vec2 uvMax) const {
    if (r.width == 0 || r.height == 0) return;
    const Affine2 m = rt.transform().LocalToWorld();
    c.a *= alpha;
    if (c.a <= 0) return;
    // The software renderer maps a texture across a large triangle with visible error (a seam along
    // the diagonal), so big textured quads are drawn as a grid of smaller ones.
    const Vec2 span = m.ApplyVector({r.width, r.height});
    constexpr float kMaxPiece = 320;
    // A span of 700 gives ceil(700 / 320) = 3 columns. Without a texture there is nothing to
    // distort, so the quad stays whole.
    const int cols = texture ? std::max(1, static_cast<int>(std::ceil(std::abs(span.x) / kMaxPiece))) : 1;
    const int rows = texture ? std::max(1, static_cast<int>(std::ceil(std::abs(span.y) / kMaxPiece))) : 1;
    if (cols > 1 || rows > 1) {
        std::vector<render::Vertex> grid;
        grid.reserve(static_cast<size_t>((cols + 1) * (rows + 1)));
        for (int j = 0; j <= rows; ++j) {
            const float fy = static_cast<float>(j) / static_cast<float>(rows);
            for (int i = 0; i <= cols; ++i) {
                const float fx = static_cast<float>(i) / static_cast<float>(cols);
                // Row 0 is the local bottom edge, so v starts at uvMax.y and reaches uvMin.y at
                // the top.
                grid.push_back(
                    MakeVertex(m.Apply({r.x + r.width * fx, r.y + r.height * fy}), c,
                               {uvMin.x + (uvMax.x - uvMin.x) * fx, uvMax.y + (uvMin.y - uvMax.y) * fy}));
            }
        }
        std::vector<int> idx;
        idx.reserve(static_cast<size_t>(cols * rows * 6));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // Each row holds cols + 1 vertices; a and b are a cell's lower corners, d and e
                // the ones above. With 2 columns the first cell uses 0, 1, 3 and 4.
                const int a = j * (cols + 1) + i, b = a + 1, d = a + cols + 1, e = d + 1;
                for (int k : {a, b, e, a, e, d}) idx.push_back(k);
            }
        graphics.DrawGeometry(grid, idx, texture);
        return;
    }
    // uv v grows downwards in textures, local y upwards.
    const render::Vertex v[4] = {
        MakeVertex(m.Apply({r.x, r.y}), c, {uvMin.x, uvMax.y}),
        MakeVertex(m.Apply({r.x + r.width, r.y}), c, {uvMax.x, uvMax.y}),
        MakeVertex(m.Apply({r.x + r.width, r.y + r.height}), c, {uvMax.x, uvMin.y}),
        MakeVertex(m.Apply({r.x, r.y + r.height}), c, {uvMin.x, uvMin.y}),
    };
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    graphics.DrawGeometry(v, kIdx, texture);
}

void DrawContext::Fan(const RectTransform& rt, const std::vector<Vec2>& local, const std::vector<Vec2>& uv,
                      const render::Texture* texture, Color c) const {
    if (local.size() < 3 || uv.size() != local.size()) return;
    c.a *= alpha;
    if (c.a <= 0) return;
    const Affine2 m = rt.transform().LocalToWorld();
    std::vector<render::Vertex> v;
    v.reserve(local.size());
    for (size_t i = 0; i < local.size(); ++i) v.push_back(MakeVertex(m.Apply(local[i]), c, uv[i]));
    std::vector<int> idx;
    // All triangles share point 0, so the polygon should be convex. Five points give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < local.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    graphics.DrawGeometry(v, idx, texture);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over completely, so its ignoreParentGroups does not stop the
        // walk either.
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after merging, so this group still counts and only those above it are left out.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace ng::ui
