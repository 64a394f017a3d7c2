// PhysicsWorld's overlap queries and casts.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_util.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace ng {

using physics::ColliderOf;
using physics::Finite;
using physics::FromB2;
using physics::Query;
using physics::ToB2;

namespace {

// An infinite cast distance is clamped to this, so the end point handed to Box2D stays finite.
constexpr float kMaxCastLength = 1e5f;
// The smallest half-size of a query box: a box of zero width becomes 0.0002 wide, still a valid
// polygon with area.
constexpr float kPointSlack = 1e-4f;

b2Transform Identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// Ids are handed out as colliders join the world, so sorting by them gives results an order that
// does not depend on the tree's layout.
bool ById(const Collider* a, const Collider* b) {
    return a->id() < b->id();
}

// Lets a lambda serve as Box2D's ray callback. It keeps only a reference, so the callable must
// outlive the cast. The returned float steers Box2D: -1 ignores the fixture, a fraction clips the
// ray there, 1 goes on at full length.
template <class F>
class RayFn : public b2RayCastCallback {
  public:
    explicit RayFn(F& f) : f_(f) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

  private:
    F& f_;
};

}  // namespace

// Reads the object's present layer rather than builtLayer_, so a layer change counts whether or
// not the fixtures have been rebuilt since.
bool PhysicsWorld::Accepts(const Collider& c, uint32_t layerMask, bool includeTriggers) const {
    const int layer = c.gameObject().layer();
    return ((layerMask >> layer) & 1u) != 0 && (includeTriggers || !c.isTrigger()) && c.isActiveAndEnabled();
}

// Returns the colliders on the mask's layers, or null when there are too many and the caller
// should use the tree. The list takes no account of triggers or disabled colliders, so callers
// still need Accepts. The pointer holds only until the next call, which may refill, move or erase
// the entry.
const std::vector<Collider*>* PhysicsWorld::FewOnLayers(uint32_t layerMask) {
    // Beyond this many a tree walk is as cheap as testing each one.
    constexpr size_t kFew = 48;
    constexpr size_t kMasks = 8;
    const uint64_t layers = GameObject::LayersEpoch();
    auto it = std::find_if(layerIndex_.begin(), layerIndex_.end(),
                           [&](const LayerIndex& x) { return x.mask == layerMask; });
    if (it == layerIndex_.end()) {
        // The entry dropped is the one added first, not the one least recently used.
        if (layerIndex_.size() >= kMasks) layerIndex_.erase(layerIndex_.begin());
        layerIndex_.push_back({layerMask});
        it = layerIndex_.end() - 1;
    }
    // Adding or removing a collider changes the first number, and the second follows the objects'
    // layers; while both match, the cached list is reused as it is.
    if (it->membership != membershipEpoch_ || it->layers != layers) {
        it->membership = membershipEpoch_;
        it->layers = layers;
        it->colliders.clear();
        for (Collider* c : colliders_) {
            if (((layerMask >> c->gameObject().layer()) & 1u) == 0) continue;
            it->colliders.push_back(c);
            // The 49th collider settles the matter. The list is then incomplete, which does no
            // harm because few becomes false and null is returned.
            if (it->colliders.size() > kFew) break;
        }
        it->few = it->colliders.size() <= kFew;
    }
    return it->few ? &it->colliders : nullptr;
}

// Runs the exact test over a short list instead of the tree. Each collider is visited once and its
// loop ends at the first piece that passes, so no query mark is needed to avoid duplicates.
template <class Test>
void PhysicsWorld::TestEach(const std::vector<Collider*>& few, uint32_t layerMask, bool includeTriggers,
                            const b2AABB& box, std::vector<Collider*>& out, Test test) {
    for (Collider* c : few) {
        // A disabled body's pieces are not in the tree (and have no boxes); a piece whose box
        // misses the query's cannot pass the exact test. Boxes first: most are far away.
        if (!c->body_ || !c->body_->IsEnabled()) continue;
        const auto near = [&](b2Fixture* f) { return b2TestOverlap(box, f->GetAABB(0)); };
        if (std::none_of(c->fixtures_.begin(), c->fixtures_.end(), near)) continue;
        if (!Accepts(*c, layerMask, includeTriggers)) continue;
        for (b2Fixture* f : c->fixtures_) {
            if (near(f) && test(f)) {
                out.push_back(c);
                break;
            }
        }
    }
    std::sort(out.begin(), out.end(), ById);
}

// The shape must already be in world coordinates, since it is tested with an identity transform.
// Pass isItsBox only for a shape that fills its own bounding box; a circle does not, as a piece in
// the corner of its box can miss it.
std::vector<Collider*> PhysicsWorld::OverlapShape(const b2Shape& shape, uint32_t layerMask,
                                                  bool includeTriggers, bool isItsBox) {
    // Brings over moved bodies and dirty colliders only. A collider that merely moved without a
    // rigidbody waits for the next full sync, so until then it is found at its old place.
    Sync(false);
    const b2Transform id = Identity();
    b2AABB box;
    shape.ComputeAABB(&box, id, 0);
    // A piece whose box lies inside the query's box overlaps it: no distance test needed.
    const auto overlaps = [&](b2Fixture* f) {
        if (isItsBox) {
            // With a query box from (0,0) to (4,4), a piece whose box runs from (1,1) to (2,2) is
            // accepted here at once.
            const b2AABB& p = f->GetAABB(0);
            if (box.lowerBound.x <= p.lowerBound.x && box.lowerBound.y <= p.lowerBound.y &&
                p.upperBound.x <= box.upperBound.x && p.upperBound.y <= box.upperBound.y)
                return true;
        }
        return b2TestOverlap(&shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform());
    };
    std::vector<Collider*> out;
    if (const std::vector<Collider*>* few = FewOnLayers(layerMask)) {
        out.reserve(few->size());
        // The same answer as the tree's: a piece counts when its first child overlaps exactly.
        TestEach(*few, layerMask, includeTriggers, box, out, overlaps);
        return out;
    }
    const uint64_t mark = ++queryMark_;  // the tree reports a piece once per child
    Query(*world_, box, [&](b2Fixture* f) {
        Collider* c = ColliderOf(f);
        if (!c || c->queryMark_ == mark || !Accepts(*c, layerMask, includeTriggers)) return true;
        if (overlaps(f)) {
            // Marked only on success: if one piece of a collider misses, a later piece must still
            // get its chance.
            c->queryMark_ = mark;
            out.push_back(c);
        }
        return true;
    });
    std::sort(out.begin(), out.end(), ById);
    return out;
}

// Size is the full width and height, its sign ignored, and angle is in degrees. A size of (2, 0)
// gives half-extents 1 and 0.0001.
std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 centre, Vec2 size, float angle, uint32_t layerMask,
                                                   bool includeTriggers) {
    if (!Finite(centre) || !Finite(size) || !Finite(angle)) {
        log::Warning("OverlapBoxAll: centre, size and angle must be finite numbers");
        return {};
    }
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kPointSlack),
                 std::max(std::fabs(size.y) * 0.5f, kPointSlack), ToB2(centre), angle * kDeg2Rad);
    box.m_radius = 0.0f;  // the exact box, without Box2D's skin
    // Only an unrotated box equals its bounding box, so any other angle, even 90, takes the exact
    // test for each piece.
    return OverlapShape(box, layerMask, includeTriggers, angle == 0);
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask,
                                                      bool includeTriggers) {
    if (!Finite(centre) || !Finite(radius)) {
        log::Warning("OverlapCircleAll: centre and radius must be finite numbers");
        return {};
    }
    b2CircleShape circle;
    circle.m_p = ToB2(centre);
    // A negative radius is treated as 0, which leaves a single point.
    circle.m_radius = std::max(radius, 0.0f);
    return OverlapShape(circle, layerMask, includeTriggers);
}

// The tiny box only gathers candidates; TestPoint decides. Box2D's edge shapes contain no point,
// so edge pieces never match. A point that is not finite gives an empty result without a warning.
std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask, bool includeTriggers) {
    std::vector<Collider*> out;
    if (!Finite(point)) return out;
    Sync(false);
    b2AABB box;
    box.lowerBound = ToB2(point - Vec2{kPointSlack, kPointSlack});
    box.upperBound = ToB2(point + Vec2{kPointSlack, kPointSlack});
    if (const std::vector<Collider*>* few = FewOnLayers(layerMask)) {
        TestEach(*few, layerMask, includeTriggers, box, out,
                 [&](b2Fixture* f) { return f->TestPoint(ToB2(point)); });
        return out;
    }
    const uint64_t mark = ++queryMark_;
    Query(*world_, box, [&](b2Fixture* f) {
        Collider* c = ColliderOf(f);
        if (!c || c->queryMark_ == mark || !Accepts(*c, layerMask, includeTriggers)) return true;
        if (f->TestPoint(ToB2(point))) {
            c->queryMark_ = mark;
            out.push_back(c);
        }
        return true;
    });
    std::sort(out.begin(), out.end(), ById);
    return out;
}

// Returns the match with the lowest id, not the one nearest the centre; null when there is none.
// The circle and point versions choose the same way.
Collider* PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angle, uint32_t layerMask,
                                   bool includeTriggers) {
    auto all = OverlapBoxAll(centre, size, angle, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

Collider* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, bool includeTriggers) {
    auto all = OverlapCircleAll(centre, radius, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers) {
    auto all = OverlapPointAll(point, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

// Does the work for both ray queries. Colliders containing the origin are collected first, then
// Box2D casts for the rest. Without `all`, out ends with at most one hit; with it, one per
// collider, nearest first.
void PhysicsWorld::CastRay(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                           bool includeTriggers, bool all, std::vector<RaycastHit2D>& out) {
    out.clear();
    // Distance is checked only for NaN, because infinity is a valid request that the clamp below
    // shortens.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        log::Warning("Raycast: origin, direction and distance must be numbers");
        return;
    }
    const Vec2 dir = direction.Normalized();
    distance = std::clamp(distance, 0.0f, kMaxCastLength);

    // Box2D does not report a shape the ray starts in: those are hits at distance 0.
    std::vector<Collider*> inside = OverlapPointAll(origin, layerMask, includeTriggers);  // syncs too
    // Must be taken after OverlapPointAll, which may advance queryMark_ itself. Colliders marked
    // with it are skipped by the callback, so another of their pieces cannot add a second hit.
    const uint64_t mark = ++queryMark_;
    for (Collider* c : inside) {
        c->queryMark_ = mark;
        out.push_back({c, origin, -dir, 0.0f, 0.0f});
        if (!all) return;  // the lowest id among shapes at distance 0
    }
    // Box2D needs a ray of non-zero length. A zero direction, or a zero or negative distance,
    // therefore finds only what contains the origin.
    if (dir == Vec2{} || distance <= 1e-6f) return;

    const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * distance);
    RaycastHit2D best;
    // Any real fraction is at most 1, so the first hit always replaces this, and the tie test
    // never reads best.collider while it is null.
    best.fraction = std::numeric_limits<float>::max();
    auto report = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        Collider* c = ColliderOf(f);
        if (!c || c->queryMark_ == mark || !Accepts(*c, layerMask, includeTriggers)) return -1.0f;
        // Fractions are of the clamped length: with distance 10, a fraction of 0.25 gives a hit at
        // 2.5.
        RaycastHit2D hit{c, FromB2(point), FromB2(normal), fraction * distance, fraction};
        if (!all) {
            if (fraction < best.fraction || (fraction == best.fraction && c->id() < best.collider->id()))
                best = hit;
            return fraction;  // clip: only nearer hits matter now
        }
        // One hit per collider: its nearest piece.
        auto it =
            std::find_if(out.begin(), out.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
        if (it == out.end())
            out.push_back(hit);
        else if (fraction < it->fraction)
            *it = hit;
        // Keeps the ray at full length. Clipping here would lose farther colliders, since Box2D
        // reports fixtures in no particular order.
        return 1.0f;
    };
    RayFn<decltype(report)> cb(report);
    world_->RayCast(&cb, p1, p2);
    if (!all) {
        if (best.collider) out.push_back(best);
        return;
    }
    // Hits at the origin have distance 0 and so come first; equal distances are ordered by id to
    // keep the result repeatable.
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.collider->id() < b.collider->id());
    });
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                   bool includeTriggers) {
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, includeTriggers, false, hits);
    // A default hit has a null collider and so tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   uint32_t layerMask, bool includeTriggers) {
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, includeTriggers, true, hits);
    return hits;
}

// From (0,0) to (3,4) the length is 5 and the direction (0.6, 0.8), so a hit halfway has distance
// 2.5. When both points are equal, the zero direction avoids a division by zero and the query
// finds only colliders containing that point.
RaycastHit2D PhysicsWorld::Linecast(Vec2 a, Vec2 b, uint32_t layerMask, bool includeTriggers) {
    const Vec2 d = b - a;
    const float length = d.Length();
    RaycastHit2D hit = Raycast(a, length > 0 ? d / length : Vec2{}, length, layerMask, includeTriggers);
    return hit;
}

}  // namespace ng
