#pragma once
// Rigidbody2D: puts its object under the physics world's control. Colliders on the object and on
// its descendants (down to the next Rigidbody2D) move with it.
//
// Position sync, both ways:
//   - after each physics step the object's transform takes the body's position (z is kept) and,
//     unless rotation is frozen, its rotation;
//   - when game code or a tween moves the transform, the body is teleported there before the next
//     physics step or query (velocity kept).
// Types: Dynamic bodies are moved by velocity and pushed by other bodies and walls; Kinematic ones
// move only by velocity (or MovePosition) and pass through everything; Static ones never move by
// themselves. Gravity is zero (top-down).
//
// Ownership: the GameObject owns the component; the PhysicsWorld owns the Box2D body, which is
// created when the component is first enabled and destroyed with the component. Deactivating the
// object (or disabling the component, or simulated = false) takes the body out of the world with
// its colliders: no contacts, no trigger contacts, not seen by queries. Reactivating puts it back
// where the transform stands, with the velocity it had. Setters act at once. Main thread only; never
// inside a physics callback (there are none: trigger handlers run after the step).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace ng {

class Collider;
class PhysicsWorld;

class Rigidbody2D final : public Component, private TransformWatcher {
  public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : type_(type) {}
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }

    // A body that is not simulated is out of the world (as if its object were inactive).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Fraction of velocity lost per second, roughly; 0 keeps sliding for ever.
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);

    // Mass of a dynamic body, spread over its colliders' area. Default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);

    // World units per second. Setting it on a static body does nothing.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Moves a kinematic or dynamic body to the point during the next physics step (sweeping through
    // it, so triggers on the way are sensed); the velocity is restored afterwards. Moves longer than
    // Box2D allows in one step (2 units) are teleports.
    void MovePosition(Vec2 worldPosition);

    // The body's position (the transform's when it has no body yet).
    Vec2 position() const;
    // Centre of mass in world space. Dynamic bodies: Box2D's; kinematic and static ones have no
    // mass there, so this is the centre of their colliders' area (the body's position when the
    // colliders have no area).
    Vec2 worldCenterOfMass() const;

    // True when the body is in the world now (active, enabled, simulated).
    bool isInWorld() const;

    PhysicsWorld* world() const { return world_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    // The world pushes to Box2D only bodies whose transform moved since it last looked.
    void OnTransformChanged() override;

    BodyType type_ = BodyType::Dynamic;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    float mass_ = 1;
    Vec2 velocity_{};  // kept while there is no body
    float angularVelocity_ = 0;

    // Kept by the PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;  // attached colliders with fixtures on body_
    Vec2 syncedPosition_{};             // transform pose at the last sync, world
    float syncedRotation_ = 0;          // degrees
    Vec2 bodyPosition_{};               // body pose at the last sync
    float bodyAngle_ = 0;               // radians
    bool hasMove_ = false;
    bool watching_ = false;   // a watcher of its transform, from joining the world to OnDestroy
    bool moved_ = false;      // in the world's moved list
    uint64_t joinOrder_ = 0;  // order of joining the world: the order bodies are synced in
    Vec2 moveTarget_{};
    Vec2 velocityBeforeMove_{};
};

}  // namespace ng
