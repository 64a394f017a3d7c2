/*
 * Stores a rigidbody's settings and mirrors them onto a Box2D body held by the PhysicsWorld.
 * Setters record the value and pass it on if the body exists, so a component without one still
 * keeps its settings. The first enable that finds a PhysicsWorld joins it; disabling keeps the
 * body, and destruction removes it. Velocities and position are read from the body when there is
 * one, since the solver changes them.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_util.h"
#include "engine/physics/physics_world.h"

namespace ng {

using physics::Finite;
using physics::FromB2;
using physics::ToB2;

namespace {
b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

// Returns bad, so a setter can test and leave in one line with its old value kept; the message is
// built only on failure.
bool Reject(const Rigidbody2D& rb, const char* what, bool bad) {
    if (bad)
        log::Warning("Rigidbody2D on \"" + rb.gameObject().name() + "\": " + what +
                     " ignored (not a valid number)");
    return bad;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Without OnDestroy only at engine teardown or for a body that never woke: its transform goes
    // with it, nothing to unwatch.
    watching_ = false;
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnTransformChanged() {
    if (world_) world_->MarkBodyMoved(*this);
}

void Rigidbody2D::OnEnable() {
    if (!world_) {
        PhysicsWorld* w = engine().GetSystem<PhysicsWorld>();
        if (!w) {
            // Shared by all rigidbodies, so only the first one warns; world_ stays null and the
            // next enable looks again.
            static bool warned = false;
            if (!warned)
                log::Warning("Rigidbody2D on \"" + gameObject().name() +
                             "\": the engine has no PhysicsWorld (add it with AddSystem<ng::PhysicsWorld>() "
                             "before creating physics components); it stays out of physics");
            warned = true;
            return;
        }
        w->AddBody(*this);
    }
    world_->EnsureBody(*this);
    world_->UpdateBodyEnabled(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->UpdateBodyEnabled(*this);
}

void Rigidbody2D::OnDestroy() {
    // The watcher is removed here, while the transform can still be reached; the destructor does
    // not touch it.
    if (watching_) {
        watching_ = false;
        transform().RemoveWatcher(this);
    }
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(ToB2Type(type));
    // Box2D's SetType recomputes the mass from the fixtures' densities, so the world has to apply
    // the mass again afterwards.
    world_->UpdateMass(*this);
    world_->RefreshContacts(body_);
    // Box2D zeroes the velocity of a body turned static; the stored copy follows.
    if (type == BodyType::Static) velocity_ = {};
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (world_) world_->UpdateBodyEnabled(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation resets the mass data as well.
    world_->UpdateMass(*this);
}

void Rigidbody2D::SetLinearDamping(float damping) {
    if (Reject(*this, "linear damping", !Finite(damping))) return;
    // NaN must be rejected before this line, because std::max(NaN, 0) returns NaN. Negative values
    // become 0.
    linearDamping_ = std::max(damping, 0.0f);
    if (body_) body_->SetLinearDamping(linearDamping_);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    if (Reject(*this, "angular damping", !Finite(damping))) return;
    angularDamping_ = std::max(damping, 0.0f);
    if (body_) body_->SetAngularDamping(angularDamping_);
}

void Rigidbody2D::SetMass(float mass) {
    if (Reject(*this, "mass", !Finite(mass) || mass <= 0)) return;
    mass_ = mass;
    if (world_) world_->UpdateMass(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (Reject(*this, "velocity", !Finite(velocity))) return;
    if (type_ == BodyType::Static) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Reject(*this, "angular velocity", !Finite(degreesPerSecond))) return;
    if (type_ == BodyType::Static) return;
    angularVelocity_ = degreesPerSecond;
    // Degrees on this side, radians in Box2D: 180 becomes about 3.14.
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    if (Reject(*this, "MovePosition target", !Finite(worldPosition))) return;
    // Only records the target, so nothing moves yet; a second call before it is used replaces the
    // first.
    hasMove_ = true;
    moveTarget_ = worldPosition;
}

Vec2 Rigidbody2D::position() const {
    if (world_) world_->SyncBody(const_cast<Rigidbody2D&>(*this));
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!world_ || !body_) return transform().position().xy();
    world_->Sync(false);
    // Box2D keeps a real centre of mass for dynamic bodies only; for the others GetWorldCenter is
    // the body's origin, so the centre is worked out from the area of the pieces.
    if (body_->GetType() == b2_dynamicBody) return FromB2(body_->GetWorldCenter());
    return world_->CentreOfArea(body_);
}

bool Rigidbody2D::isInWorld() const {
    return body_ && body_->IsEnabled();
}

}  // namespace ng
