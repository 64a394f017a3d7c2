#pragma once
// Collider, also named Collider2D: the base of the 2D colliders (colliders_2d.h: box, circle,
// polygon, edge chain). Trigger handlers receive it as `Collider& other`.
//
// A collider gives its object a shape in the PhysicsWorld. It moves with the nearest Rigidbody2D
// on its own object or an ancestor ("attached rigidbody"); without one it is static, on a static
// body of its own that follows the object's transform. Its layer and tag are its object's.
//
// Ownership: the GameObject owns the component. The PhysicsWorld (a System the game adds to the
// Engine before creating colliders) owns the Box2D fixtures and bodies built for it.
// Lifetime of the shape in the world:
//   - it exists while the collider is enabled on an active object; disabling the collider,
//     deactivating the object or destroying either removes it at once (queries stop seeing it; see
//     PhysicsWorld for the trigger exits that follow);
//   - changes of shape, offset, trigger flag or layer apply before the next query or physics step;
//   - moves of the object (or of its ancestors) by game code or tweens apply at the next physics
//     step, or at once after PhysicsWorld::SyncTransforms.
// Never call these from another thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/chain_stamp.h"

class b2Body;
class b2Fixture;

namespace ng {

class PhysicsWorld;
class Rigidbody2D;

class Collider : public Component, private TransformWatcher {
  public:
    ~Collider() override;

    // A trigger senses overlaps (OnTriggerEnter/Stay/Exit) and never blocks bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Shift of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    bool CompareTag(const std::string& tag) const { return gameObject().CompareTag(tag); }
    int layer() const { return gameObject().layer(); }

    // The body the collider moves with; null when it sits on its own static body (or is not in a
    // world). Valid until that Rigidbody2D is destroyed.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // Centre of mass of the body the collider is on, in world space: the attached rigidbody's, or the
    // centre of this collider's own area when it is static. The object's position when the collider
    // is not in the world.
    Vec2 BodyCenterOfMass() const;
    // The outline's corners in world space, as the object stands now (see each collider for what it
    // returns; a circle returns none).
    virtual std::vector<Vec2> WorldVertices() const = 0;
    // True when the point lies inside one of the shape's pieces (edges contain no points).
    bool OverlapPoint(Vec2 worldPoint) const;
    // The world this collider is in, or null.
    PhysicsWorld* world() const { return world_; }
    // Creation-ordered id within its world (0 before it first joins one); ties in query results are
    // broken by it.
    uint64_t id() const { return id_; }

    // Shape pieces in the object's local space, offset applied, for the world to build fixtures from.
    struct LocalShape {
        enum class Kind { Polygon, Circle, Edge };
        Kind kind = Kind::Polygon;
        std::vector<Vec2> points;  // Polygon: convex, at most 8; Edge: 2
        Vec2 centre{};             // Circle
        float radius = 0;          // Circle
    };
    virtual void CollectShapes(std::vector<LocalShape>& out) const = 0;

  protected:
    Collider() = default;
    // Subclasses call this when their shape changes.
    void MarkShapeChanged();
    // Local point (offset applied) to world.
    Vec2 LocalToWorld(Vec2 local) const;
    // Logs a bad shape once (until the shape changes again). Call from CollectShapes only: it
    // needs the object.
    void WarnShape(const std::string& kind, const std::string& problem) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyRequested() override;

  private:
    // The world syncs only colliders whose chain moved (or whose layer changed) since its last step.
    void OnTransformChanged() override;
    void Watch(bool on);
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    Vec2 offset_{};

    // Kept by the PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    uint64_t id_ = 0;
    Rigidbody2D* rigidbody_ = nullptr;  // attached rigidbody the fixtures were built on
    b2Body* body_ = nullptr;            // body holding the fixtures (the rigidbody's or ownBody_)
    // Without a rigidbody the pieces sit on the world's one still body, in world coordinates,
    // until the collider first moves; from then on on a static body of its own, moved along.
    b2Body* ownBody_ = nullptr;
    bool movesAlone_ = false;
    std::vector<b2Fixture*> fixtures_;
    physics::ChainStamp stamp_;
    Affine2 shapeXf_{};  // local -> body frame the fixtures were built with
    int builtLayer_ = -1;
    bool dirty_ = true;
    bool queued_ = false;     // in the world's dirty list
    bool moved_ = false;      // in the world's moved list
    bool watching_ = false;   // a watcher of its transform
    uint64_t queryMark_ = 0;  // de-duplicates pieces within one query
    mutable bool shapeWarned_ = false;
};

using Collider2D = Collider;

}  // namespace ng
