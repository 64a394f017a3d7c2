/*
 * Draws a picture on screen that marks a target object: at the target while it is in view,
 * otherwise at the edge of the camera's rectangle, turned towards it. OnEnable registers an
 * overlay pass whose callback asks ComputePlacement for a position and angle, then draws with
 * them. The pass id kept between OnEnable and OnDisable ties the two together, zero meaning that
 * none is registered.
 */
#include "engine/render/waypoint_marker.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

// Falls back to the parent when target_ yields nothing; the result is null if there is no parent
// either.
GameObject* WaypointMarker::target() const {
    if (GameObject* t = target_.Get()) return t;
    return gameObject().parent();
}

// Returns false, with out untouched, only when there is no target.
bool WaypointMarker::ComputePlacement(const Camera& camera, Placement& out,
                                      std::span<const RectF> keepOut) const {
    GameObject* t = target();
    if (!t) return false;
    // Pixel settings are written for a 720-high screen: at 1440 the unit is 2, so a margin of 40
    // becomes 80.
    float unit = camera.screenHeight() / 720.0f;
    float margin = edgeMarginPx * unit;
    RectF r = camera.pixelRect();
    Vec3 world = t->transform().position();
    Vec2 p = camera.WorldToScreen(world);
    float x0 = r.x + margin, y0 = r.y + margin, x1 = r.x + r.w - margin, y1 = r.y + r.h - margin;
    if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) {
        out.onScreen = true;
        // The offset is applied only here; the view test above uses the target's own position.
        out.screen = camera.WorldToScreen(world + Vec3(worldOffset));
        out.angleDeg = -90;
        return true;
    }
    out.onScreen = false;
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Vec2 d = p - c;
    // Scales d until it first meets an edge. With half extents 600 and 320, d = (1200, 320) gives
    // min(0.5, 1) = 0.5 and lands at (600, 160), on the right edge.
    float hx = std::max(1.0f, (x1 - x0) * 0.5f), hy = std::max(1.0f, (y1 - y0) * 0.5f);
    float sx = std::fabs(d.x) > 1e-4f ? hx / std::fabs(d.x) : 1e30f;
    float sy = std::fabs(d.y) > 1e-4f ? hy / std::fabs(d.y) : 1e30f;
    float s = std::min(sx, sy);
    if (s > 1e29f) s = 0;  // the target sits at the very centre: cannot happen off screen
    out.screen = c + d * s;
    // Screen y grows downwards, hence the minus: a target straight below gives -90.
    out.angleDeg = std::atan2(-d.y, d.x) * kRad2Deg;
    // Off the HUD: slide along the edge the arrow sits on, to the side of the panel nearer the
    // middle (a few passes settle arrows pushed from one panel into another).
    const float half = sizePx * unit * 0.5f;
    // Decided once, before any slide, so every pass moves along the same axis.
    const bool onTopOrBottom = std::fabs(out.screen.y - y0) < 0.5f || std::fabs(out.screen.y - y1) < 0.5f;
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const RectF& k : keepOut) {
            const RectF grown{k.x - half, k.y - half, k.w + 2 * half, k.h + 2 * half};
            if (!grown.Contains(out.screen)) continue;
            if (onTopOrBottom) {
                const float left = grown.x, right = grown.x + grown.w;
                out.screen.x = std::fabs(left - c.x) < std::fabs(right - c.x) ? left : right;
            } else {
                const float top = grown.y, bottom = grown.y + grown.h;
                out.screen.y = std::fabs(top - c.y) < std::fabs(bottom - c.y) ? top : bottom;
            }
            moved = true;
        }
        if (!moved) break;
    }
    return true;
}

void WaypointMarker::OnEnable() {
    auto* rs = engine().GetSystem<RenderSystem>();
    if (!rs || overlayId_) return;
    // The callback holds this, so the pass must be removed before the marker dies.
    overlayId_ = rs->AddOverlayPass(kOverlayOrder, [this, rs](Graphics& g) {
        Camera* cam = rs->camera();
        Placement pl;
        if (!cam || !ComputePlacement(*cam, pl, rs->markerKeepOut)) return;
        float unit = cam->screenHeight() / 720.0f;
        float len = sizePx * unit;
        Vec2 pos = pl.screen;
        if (pl.onScreen && bobPx > 0)
            pos.y += std::sin(static_cast<float>(engine().time().unscaledTime) * 5.0f) * bobPx * unit;
        const Texture& tex =
            rs->textures().Get(art, static_cast<int>(std::ceil(len)), static_cast<int>(std::ceil(len)));
        // Width is fixed at len and height follows the picture: 64x32 at len 40 draws 40x20.
        float aspect = tex.width() > 0 ? static_cast<float>(tex.height()) / tex.width() : 1.0f;
        float w = len, h = len * aspect;
        g.DrawTexture(tex, std::nullopt, {pos.x - w * 0.5f, pos.y - h * 0.5f, w, h}, -pl.angleDeg,
                      std::nullopt, color);
    });
}

void WaypointMarker::OnDisable() {
    if (!overlayId_) return;
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RemoveOverlayPass(overlayId_);
    overlayId_ = 0;
}

}  // namespace ng::render
