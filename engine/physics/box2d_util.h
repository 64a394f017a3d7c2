#pragma once
// Private to engine/physics: conversions to Box2D and shape building that never trips Box2D's
// assertions (the Debian library is built with them on, so a bad polygon would abort the game).
#include <box2d/box2d.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace ng {
class Collider;
}

namespace ng::physics {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(float f) {
    return std::isfinite(f);
}

// Smallest feature a shape may have: Box2D welds points closer than half its linear slop.
constexpr float kMinFeature = 4.0f * b2_linearSlop;

// A convex polygon shape from up to 8 points, or nothing when the points are too few, too close or
// enclose no area. Points may be in any order.
std::optional<b2PolygonShape> MakePolygon(const std::vector<Vec2>& points);
// A two-sided segment, or nothing when it is shorter than kMinFeature.
std::optional<b2EdgeShape> MakeEdge(Vec2 a, Vec2 b);
// A circle, or nothing for a radius below kMinFeature / 2.
std::optional<b2CircleShape> MakeCircle(Vec2 centre, float radius);

// The collider a fixture was built for (fixtures of this world always have one).
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// QueryAABB with a lambda: f(b2Fixture*) returns false to stop.
template <class F>
void Query(b2World& world, const b2AABB& box, F f) {
    struct Callback : b2QueryCallback {
        F& fn;
        explicit Callback(F& fn_) : fn(fn_) {}
        bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
    } cb(f);
    world.QueryAABB(&cb, box);
}

}  // namespace ng::physics
