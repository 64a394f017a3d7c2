#pragma once
// PhysicsWorld: the 2D physics of a scene, on Box2D, as an engine System. Top-down: no gravity.
//
//   auto* physics = engine.AddSystem<ng::PhysicsWorld>();   // before creating colliders and bodies
//
// Each physics step (Engine, 0.02 s of scaled time, after the components' OnFixedUpdate):
//   1. transforms moved by game code or tweens are pushed to their bodies and static colliders;
//      pending shape, offset, trigger and layer changes are built;
//   2. Box2D steps;
//   3. transforms of moving bodies take their bodies' poses;
//   4. trigger callbacks are delivered (never from inside Box2D).
//
// Trigger contacts. A pair of colliders is in trigger contact while they overlap, at least one is a
// trigger, their layers collide (SetLayerCollision), and at least one of them is on a kinematic or
// dynamic Rigidbody2D (two static colliders never sense each other). Box2D only makes contacts when
// one body is dynamic; pairs of a kinematic body with a static or kinematic one are found by this
// world's own overlap pass after each step, with the same exact shape test, so the game may move
// characters kinematically and still sense static level objects.
// After each step every component of both objects (and of the attached rigidbodies' objects, when
// they differ) gets, in this order for all pairs: OnTriggerExit for pairs that ended, OnTriggerEnter
// for pairs that began, OnTriggerStay for pairs that continue (not on the step they began). Pairs
// are handled in the order of their colliders' ids, so runs repeat exactly. Only components that are
// enabled on active objects are called.
// A pair also ends when a side is disabled, deactivated, made non-simulated, or moved to a layer that
// does not collide with the other: OnTriggerExit follows after the next step. When a side is
// destroyed, the exit comes at once, at the end-of-frame flush, while the destroyed collider can
// still be read.
//
// Queries see the world as it stands: layer changes, disabled colliders and body type changes count
// at once; rigidbodies moved by game code are teleported first. Static colliders moved by game code
// are seen from the next physics step, or at once after SyncTransforms(). Results are valid until the
// end of the frame. `layerMask` selects layers by bit (Layers::GetMask); triggers are included unless
// `includeTriggers` is false.
//
// Ownership: the Engine owns the world; the world owns every Box2D body and fixture. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_types.h"

class b2World;
struct b2AABB;
class b2Body;
class b2Shape;
class b2Fixture;

namespace ng {

class Collider;
class Rigidbody2D;

namespace physics {
class ContactRecorder;
class LayerFilter;
class TriggerTracker;
}  // namespace physics

class PhysicsWorld : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- layer-collision matrix (symmetric; every pair collides at first) ---
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // Layers that collide with the given one.
    uint32_t CollisionMask(int layer) const;

    // --- overlap queries: every collider touching the shape, ordered by id ---
    // `angle` in degrees, counter-clockwise; `size` is the full width and height.
    std::vector<Collider*> OverlapBoxAll(Vec2 centre, Vec2 size, float angle = 0,
                                         uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                         bool includeTriggers = true);
    std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius,
                                            uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                            bool includeTriggers = true);
    std::vector<Collider*> OverlapPointAll(Vec2 point, uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                           bool includeTriggers = true);
    // The first (lowest id) of the above, or null.
    Collider* OverlapBox(Vec2 centre, Vec2 size, float angle = 0,
                         uint32_t layerMask = PhysicsLayers::kDefaultQueryMask, bool includeTriggers = true);
    Collider* OverlapCircle(Vec2 centre, float radius, uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                            bool includeTriggers = true);
    Collider* OverlapPoint(Vec2 point, uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                           bool includeTriggers = true);
    // The colliders on the mask's layers when they are few (a query then tests them one by one
    // instead of walking the broad-phase tree through every wall), else null. Kept per mask until
    // a collider joins or leaves or an object changes layer.
    const std::vector<Collider*>* FewOnLayers(uint32_t layerMask);

    // --- casts: a shape containing the start is hit at distance 0 ---
    // Closest hit on the segment from a to b.
    RaycastHit2D Linecast(Vec2 a, Vec2 b, uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                          bool includeTriggers = true);
    // Closest hit within `distance` along `direction` (normalised here; a zero direction hits
    // nothing but a shape containing the origin).
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                         uint32_t layerMask = PhysicsLayers::kDefaultQueryMask, bool includeTriggers = true);
    // The first hit of every collider along the ray, nearest first (ties by id).
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                         bool includeTriggers = true);

    // Pushes every transform change to the world now (done by itself before each step).
    void SyncTransforms();

    // Box2D solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    void OnFixedStep(Engine& engine, float dt) override;

  private:
    friend class Collider;
    friend class Rigidbody2D;
    friend class physics::LayerFilter;

    // Called by the components.
    void AddCollider(Collider& c);
    void MarkDirty(Collider& c);
    void MarkMoved(Collider& c);
    void MarkBodyMoved(Rigidbody2D& rb);
    void ColliderDisabled(Collider& c, bool dying);
    void RemoveCollider(Collider& c, bool notify);
    void DestroyOwnBody(Collider& c);
    Rigidbody2D* FindOwner(Collider& c);
    bool FixturesCollide(const b2Fixture* a, const b2Fixture* b) const;
    void AddBody(Rigidbody2D& rb);
    b2Body* EnsureBody(Rigidbody2D& rb);
    void UpdateBodyEnabled(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void UpdateMass(Rigidbody2D& rb);
    void RefreshContacts(b2Body* body);
    Vec2 CentreOfArea(const b2Body* body) const;
    // Of these pieces on body; noArea when they enclose none (edges).
    Vec2 CentreOfArea(const std::vector<b2Fixture*>& fixtures, const b2Body* body, Vec2 noArea) const;

    // Sync before a step (full) or a query (bodies and changed colliders only).
    void Sync(bool full);
    void SyncBody(Rigidbody2D& rb);
    void SyncCollider(Collider& c);
    void Build(Collider& c, Rigidbody2D* owner);
    void DestroyFixtures(Collider& c);
    void WriteBack();
    // Wakes a body that is not static (game code changed something about it).
    static void Wake(b2Body* body);
    void CollectKinematicPairs(std::vector<std::pair<Collider*, Collider*>>& out);

    // Queries.
    bool Accepts(const Collider& c, uint32_t layerMask, bool includeTriggers) const;
    // isItsBox: the shape is exactly its bounding box (an unturned box).
    std::vector<Collider*> OverlapShape(const b2Shape& shape, uint32_t layerMask, bool includeTriggers,
                                        bool isItsBox = false);
    // Adds each of `few` that passes the mask and `test` on one of its pieces, sorted by id.
    template <class Test>
    void TestEach(const std::vector<Collider*>& few, uint32_t layerMask, bool includeTriggers,
                  const b2AABB& box, std::vector<Collider*>& out, Test test);
    void CastRay(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers,
                 bool all, std::vector<RaycastHit2D>& out);

    std::unique_ptr<b2World> world_;
    // One static body at the origin for every collider without a rigidbody that has not moved: a
    // level's thousand still pieces are one body to Box2D's step, not a thousand it walks.
    b2Body* still_ = nullptr;
    std::unique_ptr<physics::TriggerTracker> triggers_;
    std::unique_ptr<physics::ContactRecorder> recorder_;
    std::unique_ptr<physics::LayerFilter> filter_;
    std::vector<Collider*> colliders_;  // every collider in this world, in order of joining
    uint64_t membershipEpoch_ = 1;      // moves on when colliders_ changes
    struct LayerIndex {
        uint32_t mask = 0;
        uint64_t membership = 0, layers = 0;
        bool few = false;
        std::vector<Collider*> colliders;
    };
    std::vector<LayerIndex> layerIndex_;
    std::vector<Collider*> dirty_;
    std::vector<Collider*> moved_;  // chains moved since the last step (their ids, unsorted)
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> movedBodies_;  // transforms moved since their last sync
    std::vector<Rigidbody2D*> spareBodies_;  // Sync's storage, kept between calls
    Rigidbody2D* writingBack_ = nullptr;     // the body WriteBack is moving the transform of
    std::vector<Collider*> spareDirty_, spareMoved_;
    uint64_t nextBodyOrder_ = 1;
    std::array<uint32_t, 32> matrix_{};
    uint64_t nextColliderId_ = 1;
    uint64_t queryMark_ = 0;
};

}  // namespace ng
