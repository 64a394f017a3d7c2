/*
 * Links a collider component to the physics world. Enabling joins the world and starts watching
 * the transform; after that, setters queue the collider as dirty and transform changes queue it as
 * moved, and the world does the rebuilding. Queries sync the world first, so they see queued
 * changes.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_util.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace ng {

namespace {
void WarnNoWorld(const GameObject& o, const char* what) {
    static bool warned = false;  // once: every collider of a scene would repeat it
    if (warned) return;
    warned = true;
    log::Warning(std::string(what) + " on \"" + o.name() +
                 "\": the engine has no PhysicsWorld (add it with AddSystem<ng::PhysicsWorld>() before "
                 "creating physics components); it stays out of physics");
}
}  // namespace

Collider::~Collider() {
    // Without OnDisable only at engine teardown, when transforms go too: nothing to unwatch.
    if (world_) world_->RemoveCollider(*this, false);
}

// The flag pairs each AddWatcher with one RemoveWatcher, however often enable or disable asks for
// the same state.
void Collider::Watch(bool on) {
    if (on == watching_) return;
    watching_ = on;
    if (on)
        transform().AddWatcher(this);
    else
        transform().RemoveWatcher(this);
}

void Collider::OnTransformChanged() {
    if (world_) world_->MarkMoved(*this);
}

void Collider::OnDestroyRequested() {
    if (world_) world_->MarkMoved(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    MarkShapeChanged();
}

// Clearing the flag lets a new bad shape be reported again. Without a world nothing needs
// queueing, since OnEnable marks the collider dirty.
void Collider::MarkShapeChanged() {
    shapeWarned_ = false;
    if (world_) world_->MarkDirty(*this);
}

void Collider::WarnShape(const std::string& kind, const std::string& problem) const {
    if (shapeWarned_) return;
    shapeWarned_ = true;
    log::Warning(kind + " on \"" + gameObject().name() + "\": " + problem);
}

// The offset is added before the matrix, so it turns and scales with the object: an offset of (1,
// 0) under a scale of 2 shifts the shape 2 units.
Vec2 Collider::LocalToWorld(Vec2 local) const {
    return transform().LocalToWorld().Apply(local + offset_);
}

Vec2 Collider::BodyCenterOfMass() const {
    if (!world_) return transform().position().xy();
    // Sync comes before the fields are read, because the world keeps rigidbody_, body_ and
    // fixtures_ and pending changes may replace them.
    world_->Sync(false);
    if (rigidbody_) return rigidbody_->worldCenterOfMass();
    if (body_ && !fixtures_.empty())
        return world_->CentreOfArea(fixtures_, body_, transform().position().xy());
    return transform().position().xy();
}

bool Collider::OverlapPoint(Vec2 worldPoint) const {
    if (!world_ || !physics::Finite(worldPoint)) return false;
    world_->Sync(false);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(physics::ToB2(worldPoint))) return true;
    return false;
}

void Collider::OnEnable() {
    if (!world_) {
        PhysicsWorld* w = engine().GetSystem<PhysicsWorld>();
        if (!w) {
            WarnNoWorld(gameObject(), "Collider");
            return;
        }
        // AddCollider has to set world_, which is used below without another check.
        w->AddCollider(*this);
    }
    Watch(true);
    world_->MarkDirty(*this);
}

void Collider::OnDisable() {
    Watch(false);
    if (world_) world_->ColliderDisabled(*this, IsDestroyRequested() || gameObject().IsDestroyRequested());
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this, true);
}

}  // namespace ng
