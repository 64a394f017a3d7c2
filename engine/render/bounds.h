/*
 * Stores a rectangle as its two corners and grows it over points or other boxes; a union starts
 * from Empty() and is read back through center() and size().
 */
#pragma once
// Axis-aligned box in world units (y up).
#include <algorithm>

#include "engine/core/math.h"

namespace ng::render {

struct Bounds2 {
    Vec2 min, max;

    static Bounds2 FromCenterSize(Vec2 center, Vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    // An empty box that any Encapsulate replaces.
    static Bounds2 Empty() { return {{1e30f, 1e30f}, {-1e30f, -1e30f}}; }
    // A single point or a line, where max equals min, does not count as empty.
    bool IsEmpty() const { return max.x < min.x || max.y < min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Edges are inclusive, so boxes that only touch overlap.
    bool Overlaps(const Bounds2& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    void Encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Encapsulate(const Bounds2& o) {
        // The corners of Empty() lie at 1e30 and -1e30 and would stretch this box across that
        // whole range.
        if (o.IsEmpty()) return;
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
    Bounds2 Expanded(float by) const { return {min - Vec2{by, by}, max + Vec2{by, by}}; }
};

}  // namespace ng::render
