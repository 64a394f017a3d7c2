/*
 * Draws a polyline as a thick, rounded wire in three passes over the same points. The points are
 * read from their transforms on each draw and converted to local units, and fewer than two usable
 * ones draw nothing.
 */
#include "game/tasks/line_control.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace {

void Stroke(const ng::ui::DrawContext& ctx, const ng::ui::RectTransform& rt, const std::vector<ng::Vec2>& pts,
            float width, ng::Vec2 shift, ng::Color c) {
    const float half = width * 0.5f;
    const std::vector<ng::Vec2> noUv4(4, ng::Vec2{});
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const ng::Vec2 a = pts[i] + shift, b = pts[i + 1] + shift;
        const float len = ng::Vec2::Distance(a, b);
        // Coinciding points would divide by zero below; the discs still cover the spot.
        if (len <= 0.001f) continue;
        // The direction turned by 90 degrees and scaled to half the width: a segment along x with
        // width 22 gets across = {0, 11}.
        const ng::Vec2 along = (b - a) * (1.0f / len), across{-along.y * half, along.x * half};
        ctx.Fan(rt, {a + across, b + across, b - across, a - across}, noUv4, nullptr, c);
    }
    // Round joints and ends.
    constexpr int kSides = 12;
    const std::vector<ng::Vec2> noUv(kSides, ng::Vec2{});
    for (const ng::Vec2& p : pts) {
        std::vector<ng::Vec2> disc;
        disc.reserve(kSides);
        for (int k = 0; k < kSides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSides;
            disc.push_back(p + shift + ng::Vec2{std::cos(a) * half, std::sin(a) * half});
        }
        ctx.Fan(rt, disc, noUv, nullptr, c);
    }
}

}  // namespace

std::vector<ng::Vec2> LineControl::LocalPoints() const {
    std::vector<ng::Vec2> out;
    for (const ng::ui::RectTransform* p : points) {
        ng::Vec2 local;
        if (p && rectTransform().WorldToLocal(p->WorldCenter(), local)) out.push_back(local);
    }
    return out;
}

void LineControl::Draw(const ng::ui::DrawContext& ctx) {
    const std::vector<ng::Vec2> pts = LocalPoints();
    if (pts.size() < 2) return;
    const ng::ui::RectTransform& rt = rectTransform();
    const ng::Color c = drawColor();
    // Later passes cover earlier ones, so the widest goes first: 22 + 2 * 6 = 34 for the outline,
    // then 22, then a 5.5 highlight raised by 4.4.
    Stroke(ctx, rt, pts, width + 2 * outline, {}, outlineColor);
    Stroke(ctx, rt, pts, width, {}, c);
    const ng::Color shine{c.r + (1 - c.r) * 0.55f, c.g + (1 - c.g) * 0.55f, c.b + (1 - c.b) * 0.55f, c.a};
    Stroke(ctx, rt, pts, width * 0.25f, {0, width * 0.2f}, shine);
}
