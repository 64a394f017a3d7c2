#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_util.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/trigger_tracker.h"

namespace ng {

namespace physics {
// Box2D's own filter has 16 category bits; the game has 32 layers, so contacts ask the world.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.FixturesCollide(a, b); }

  private:
    const PhysicsWorld& world_;
};
}  // namespace physics

using physics::ColliderOf;
using physics::Finite;
using physics::FromB2;
using physics::Query;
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

bool Near(const Affine2& x, const Affine2& y) {
    auto close = [](float p, float q) { return std::fabs(p - q) <= 1e-5f * (1.0f + std::fabs(p)); };
    return close(x.a, y.a) && close(x.b, y.b) && close(x.c, y.c) && close(x.d, y.d) && close(x.tx, y.tx) &&
           close(x.ty, y.ty);
}

bool Finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Sync's lists are swapped with spares, so that neither loses its storage (a nested sync finds
// the spare taken and simply allocates). TakeList hands over what `list` holds, leaving it the
// spare's storage; KeepAsSpare empties a taken list and keeps its storage for the next time.
template <class T>
std::vector<T> TakeList(std::vector<T>& list, std::vector<T>& spare) {
    std::vector<T> taken = std::move(spare);
    taken.swap(list);
    return taken;
}

template <class T>
void KeepAsSpare(std::vector<T>& taken, std::vector<T>& spare) {
    taken.clear();
    spare = std::move(taken);
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      triggers_(std::make_unique<physics::TriggerTracker>()),
      recorder_(std::make_unique<physics::ContactRecorder>(*triggers_)),
      filter_(std::make_unique<physics::LayerFilter>(*this)) {
    PhysicsLayers::RegisterDefaults();
    matrix_.fill(0xffffffffu);
    world_->SetContactListener(recorder_.get());
    world_->SetContactFilter(filter_.get());
    // Bodies at rest sleep and cost nothing; whatever the game does to a body (a teleport, a new
    // shape, a velocity, enabling it) wakes it, so its contacts are brought up to date at once.
    world_->SetAllowSleeping(true);
    // Nothing applies forces (bodies are moved by velocity): clearing them after each step would
    // only walk every body, the level's still ones included.
    world_->SetAutoClearForces(false);
    b2BodyDef still;
    still.type = b2_staticBody;
    still_ = world_->CreateBody(&still);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->rigidbody_ = nullptr;
        c->body_ = c->ownBody_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    world_.reset();  // frees every body and fixture, without callbacks
}

// --- layer matrix ------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        log::Warning("SetLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    const uint32_t before = matrix_[static_cast<size_t>(a)];
    if (collide) {
        matrix_[static_cast<size_t>(a)] |= 1u << b;
        matrix_[static_cast<size_t>(b)] |= 1u << a;
    } else {
        matrix_[static_cast<size_t>(a)] &= ~(1u << b);
        matrix_[static_cast<size_t>(b)] &= ~(1u << a);
    }
    if (before == matrix_[static_cast<size_t>(a)]) return;
    // Contacts are filtered when they are made: rebuild everything on these layers.
    for (Collider* c : colliders_)
        if (c->builtLayer_ == a || c->builtLayer_ == b) MarkDirty(*c);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? matrix_[static_cast<size_t>(layer)] : 0u;
}

bool PhysicsWorld::FixturesCollide(const b2Fixture* a, const b2Fixture* b) const {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    return GetLayerCollision(ca->builtLayer_, cb->builtLayer_);
}

// --- membership --------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    colliders_.push_back(&c);
    ++membershipEpoch_;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    c.dirty_ = true;
    if (!c.queued_) {
        c.queued_ = true;
        dirty_.push_back(&c);
    }
}

void PhysicsWorld::MarkMoved(Collider& c) {
    if (c.moved_) return;
    if (writingBack_ && c.rigidbody_ == writingBack_ && &c.transform() == &writingBack_->transform()) return;
    c.moved_ = true;
    moved_.push_back(&c);
}

void PhysicsWorld::DestroyOwnBody(Collider& c) {
    if (!c.ownBody_) return;
    if (c.body_ == c.ownBody_) DestroyFixtures(c);
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

void PhysicsWorld::ColliderDisabled(Collider& c, bool dying) {
    DestroyFixtures(c);
    DestroyOwnBody(c);
    c.dirty_ = true;
    if (dying) triggers_->Retire(c, true);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    DestroyFixtures(c);
    DestroyOwnBody(c);
    triggers_->Retire(c, notify);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    ++membershipEpoch_;
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &c), dirty_.end());
    moved_.erase(std::remove(moved_.begin(), moved_.end(), &c), moved_.end());
    c.queued_ = false;
    c.moved_ = false;
    c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.joinOrder_ = nextBodyOrder_++;
    bodies_.push_back(&rb);
    if (!rb.watching_) {
        rb.watching_ = true;
        rb.transform().AddWatcher(&rb);
    }
    MarkBodyMoved(rb);
}

void PhysicsWorld::MarkBodyMoved(Rigidbody2D& rb) {
    if (rb.moved_ || &rb == writingBack_) return;
    rb.moved_ = true;
    movedBodies_.push_back(&rb);
}

b2Body* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    if (rb.body_) return rb.body_;
    Vec2 p = rb.transform().position().xy();
    float r = rb.transform().rotation();
    if (!Finite(p) || !Finite(r)) {
        log::Warning("Rigidbody2D on \"" + rb.gameObject().name() +
                     "\": transform is not finite; body placed at the origin");
        p = {};
        r = 0;
    }
    b2BodyDef def;
    def.type = ToB2Type(rb.type_);
    def.position = ToB2(p);
    def.angle = r * kDeg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.linearDamping_;
    def.angularDamping = rb.angularDamping_;
    def.fixedRotation = rb.freezeRotation_;
    def.allowSleep = true;
    def.enabled = rb.simulated_ && rb.isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.syncedPosition_ = rb.bodyPosition_ = p;
    rb.syncedRotation_ = r;
    rb.bodyAngle_ = def.angle;
    UpdateMass(rb);
    // Colliders below it that sat on their own static bodies (or a farther body) move over.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) MarkDirty(*c);
    return rb.body_;
}

void PhysicsWorld::UpdateBodyEnabled(Rigidbody2D& rb) {
    if (!rb.body_) return;
    const bool want = rb.simulated_ && rb.isActiveAndEnabled();
    if (rb.body_->IsEnabled() == want) return;
    if (want) SyncBody(rb);  // come back where the transform stands now
    rb.body_->SetEnabled(want);
    if (want) Wake(rb.body_);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    for (Collider* c : rb.colliders_) {
        c->fixtures_.clear();  // freed with the body below
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->stamp_.Clear();
        MarkDirty(*c);
    }
    rb.colliders_.clear();
    if (rb.body_) world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    movedBodies_.erase(std::remove(movedBodies_.begin(), movedBodies_.end(), &rb), movedBodies_.end());
    rb.moved_ = false;
    rb.world_ = nullptr;
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass <= 0.0f || rb.mass_ <= 0.0f) return;
    const float k = rb.mass_ / md.mass;
    md.mass = rb.mass_;
    md.I *= k;
    body->SetMassData(&md);
}

void PhysicsWorld::RefreshContacts(b2Body* body) {
    // Setting the same pose flags the world to look for new contacts at the start of the next step
    // instead of at its end, so a pair that stays in touch across a type change does not blink.
    if (body) {
        body->SetTransform(body->GetPosition(), body->GetAngle());
        Wake(body);
    }
}

void PhysicsWorld::Wake(b2Body* body) {
    if (body && body->GetType() != b2_staticBody) body->SetAwake(true);
}

namespace {
// Area-weighted centre of the pieces added, in world space.
struct AreaCentre {
    float total = 0;
    b2Vec2 sum{0.0f, 0.0f};
    void Add(const b2Fixture* f) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        total += md.mass;
        sum += md.mass * md.center;
    }
    Vec2 On(const b2Body* body, Vec2 noArea) const {
        return total <= 0.0f ? noArea : FromB2(body->GetWorldPoint((1.0f / total) * sum));
    }
};
}  // namespace

Vec2 PhysicsWorld::CentreOfArea(const b2Body* body) const {
    AreaCentre c;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) c.Add(f);
    return c.On(body, FromB2(body->GetPosition()));
}

Vec2 PhysicsWorld::CentreOfArea(const std::vector<b2Fixture*>& fixtures, const b2Body* body,
                                Vec2 noArea) const {
    AreaCentre c;
    for (const b2Fixture* f : fixtures) c.Add(f);
    return c.On(body, noArea);
}

// --- sync --------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Sync(true);
}

void PhysicsWorld::Sync(bool full) {
    // A body whose transform did not move since its last sync has nothing to push; the others go
    // in the order of joining, as a walk over all of them would.
    if (!movedBodies_.empty()) {
        std::vector<Rigidbody2D*> moved = TakeList(movedBodies_, spareBodies_);
        for (Rigidbody2D* rb : moved) rb->moved_ = false;
        std::sort(moved.begin(), moved.end(),
                  [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->joinOrder_ < b->joinOrder_; });
        for (Rigidbody2D* rb : moved) SyncBody(*rb);
        KeepAsSpare(moved, spareBodies_);
    }
    if (dirty_.empty() && (!full || moved_.empty())) return;
    std::vector<Collider*> dirty = TakeList(dirty_, spareDirty_);
    for (Collider* c : dirty) c->queued_ = false;
    if (!full) {
        for (Collider* c : dirty) SyncCollider(*c);
        KeepAsSpare(dirty, spareDirty_);
        return;
    }
    // Every collider nothing happened to would find nothing to do: visit only the changed ones,
    // in the order of joining (ids), as a walk over all of them would.
    std::vector<Collider*> changed = TakeList(moved_, spareMoved_);
    for (Collider* c : changed) c->moved_ = false;
    changed.insert(changed.end(), dirty.begin(), dirty.end());
    std::sort(changed.begin(), changed.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (Collider* c : changed) SyncCollider(*c);
    KeepAsSpare(changed, spareMoved_);
    KeepAsSpare(dirty, spareDirty_);
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    const Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    float r = t.rotation();
    if (p == rb.syncedPosition_ && r == rb.syncedRotation_) return;
    if (!Finite(p) || !Finite(r)) return;
    rb.body_->SetTransform(ToB2(p), r * kDeg2Rad);
    // A body with no shapes has no contacts to bring up to date: it may sleep on where it is put
    // (a grab hand carried along on its bone every frame).
    if (rb.body_->GetFixtureList()) Wake(rb.body_);
    rb.syncedPosition_ = rb.bodyPosition_ = p;
    rb.syncedRotation_ = r;
    rb.bodyAngle_ = rb.body_->GetAngle();
}

Rigidbody2D* PhysicsWorld::FindOwner(Collider& c) {
    for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        if (!rb) continue;
        if (!rb->world_) AddBody(*rb);  // never enabled yet: its body waits, disabled
        if (rb->world_ != this) return nullptr;
        EnsureBody(*rb);
        return rb;
    }
    return nullptr;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (!c.isActiveAndEnabled()) {
        if (c.body_ || c.ownBody_) {
            DestroyFixtures(c);
            DestroyOwnBody(c);
        }
        return;
    }
    using Change = physics::ChainStamp::Change;
    const auto change = c.stamp_.Compare(c.gameObject());
    const bool layerChanged = c.builtLayer_ != c.gameObject().layer();
    if (!c.dirty_ && !layerChanged && change == Change::None) return;
    // A collider on its body's own object that only moved or turned: the shape sits on the body as
    // before and Box2D moves it with the body (a walking character, every step).
    if (!c.dirty_ && !layerChanged && change == Change::OwnPlacement && c.body_ && c.rigidbody_ &&
        &c.rigidbody_->transform() == &c.transform()) {
        c.stamp_.CaptureOwn(c.gameObject());
        return;
    }

    Rigidbody2D* owner = c.rigidbody_;
    if (c.dirty_ || !c.body_ || change == physics::ChainStamp::Change::Parents) owner = FindOwner(c);
    if (c.dirty_ || layerChanged || !c.body_ || owner != c.rigidbody_) {
        Build(c, owner);
        return;
    }
    // A still piece that moved: from now on it moves alone, on a body of its own.
    if (c.body_ == still_) {
        if (!Near(c.transform().LocalToWorld(), c.shapeXf_)) {
            c.movesAlone_ = true;
            Build(c, owner);
        } else {
            c.stamp_.Capture(c.gameObject());
        }
        return;
    }
    // Something on the chain moved: rebuild if the shape changed against its body, else move the
    // static body along.
    const Transform& ct = c.transform();
    const Transform& bt = owner ? owner->transform() : ct;
    const Vec2 bodyPos = bt.position().xy();
    const float bodyRot = bt.rotation();
    const Affine2 shapeXf = Affine2::TRS(bodyPos, bodyRot, {1, 1}).Inverse() * ct.LocalToWorld();
    if (!Near(shapeXf, c.shapeXf_)) {
        Build(c, owner);
        return;
    }
    if (!owner && c.ownBody_ && Finite(bodyPos) && Finite(bodyRot))
        c.ownBody_->SetTransform(ToB2(bodyPos), bodyRot * kDeg2Rad);
    c.stamp_.Capture(c.gameObject());
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
    if (Rigidbody2D* rb = c.rigidbody_) {
        rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), &c),
                             rb->colliders_.end());
        UpdateMass(*rb);
    }
    c.rigidbody_ = nullptr;
    c.body_ = nullptr;
    c.builtLayer_ = -1;
    c.stamp_.Clear();
}

void PhysicsWorld::Build(Collider& c, Rigidbody2D* owner) {
    DestroyFixtures(c);
    c.dirty_ = false;
    c.builtLayer_ = c.gameObject().layer();
    c.stamp_.Capture(c.gameObject());

    const Transform& ct = c.transform();
    const Transform& bt = owner ? owner->transform() : ct;
    Vec2 bodyPos = bt.position().xy();
    float bodyRot = bt.rotation();
    const Affine2 toWorld = ct.LocalToWorld();
    if (!Finite(bodyPos) || !Finite(bodyRot) || !Finite(toWorld)) {
        log::Warning("Collider on \"" + c.gameObject().name() + "\": transform is not finite; no shape");
        return;
    }
    b2Body* body = nullptr;
    if (owner) {
        DestroyOwnBody(c);
        SyncBody(*owner);
        body = owner->body_;
    } else if (!c.movesAlone_) {
        DestroyOwnBody(c);
        body = still_;
        bodyPos = {0, 0};
        bodyRot = 0;
    } else {
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(bodyPos);
            def.angle = bodyRot * kDeg2Rad;
            c.ownBody_ = world_->CreateBody(&def);
        } else {
            c.ownBody_->SetTransform(ToB2(bodyPos), bodyRot * kDeg2Rad);
        }
        body = c.ownBody_;
    }
    const Affine2 shapeXf = Affine2::TRS(bodyPos, bodyRot, {1, 1}).Inverse() * toWorld;
    c.shapeXf_ = shapeXf;
    c.rigidbody_ = owner;
    c.body_ = body;

    std::vector<Collider::LocalShape> shapes;
    c.CollectShapes(shapes);
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = 0.0f;  // characters slide along walls instead of sticking to them
    def.restitution = 0.0f;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Circles scale with the larger axis of the matrix.
    const float radiusScale = std::max(std::sqrt(shapeXf.a * shapeXf.a + shapeXf.c * shapeXf.c),
                                       std::sqrt(shapeXf.b * shapeXf.b + shapeXf.d * shapeXf.d));
    int dropped = 0;
    std::vector<Vec2> pts;
    for (const Collider::LocalShape& s : shapes) {
        b2Fixture* f = nullptr;
        switch (s.kind) {
            case Collider::LocalShape::Kind::Polygon: {
                pts.clear();
                for (Vec2 p : s.points) pts.push_back(shapeXf.Apply(p));
                if (auto shape = physics::MakePolygon(pts)) {
                    def.shape = &*shape;
                    f = body->CreateFixture(&def);
                }
                break;
            }
            case Collider::LocalShape::Kind::Circle:
                if (auto shape = physics::MakeCircle(shapeXf.Apply(s.centre), s.radius * radiusScale)) {
                    def.shape = &*shape;
                    f = body->CreateFixture(&def);
                }
                break;
            case Collider::LocalShape::Kind::Edge:
                if (s.points.size() == 2)
                    if (auto shape =
                            physics::MakeEdge(shapeXf.Apply(s.points[0]), shapeXf.Apply(s.points[1]))) {
                        def.shape = &*shape;
                        f = body->CreateFixture(&def);
                    }
                break;
        }
        if (f)
            c.fixtures_.push_back(f);
        else
            ++dropped;
    }
    // Pieces squashed flat by the object's scale (a door folding to zero height) are expected.
    if (dropped > 0)
        log::Debug("Collider on \"" + c.gameObject().name() + "\": " + std::to_string(dropped) +
                   " piece(s) too small at this scale, left out");
    if (owner) {
        owner->colliders_.push_back(&c);
        UpdateMass(*owner);
    }
    Wake(body);  // the new pieces' contacts are found at the next step
}

// --- step --------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(Engine&, float dt) {
    Sync(true);
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMove_) continue;
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody || dt <= 0) {
            rb->hasMove_ = false;
            continue;
        }
        const Vec2 delta = rb->moveTarget_ - FromB2(b->GetPosition());
        if (delta.Length() > 0.95f * b2_maxTranslation) {
            // Box2D caps a step's travel: a longer move is a teleport (no sweep through triggers).
            b->SetTransform(ToB2(rb->moveTarget_), b->GetAngle());
            Wake(b);
            rb->hasMove_ = false;
            continue;
        }
        rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
        b->SetLinearVelocity(ToB2(delta * (1.0f / dt)));
    }
    world_->Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMove_) continue;
        rb->hasMove_ = false;
        if (rb->body_) rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
    }
    WriteBack();
    std::vector<std::pair<Collider*, Collider*>> extra;
    CollectKinematicPairs(extra);
    triggers_->Deliver(extra);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        const Vec2 p = FromB2(b->GetPosition());
        const float angle = b->GetAngle();
        if (p == rb->bodyPosition_ && angle == rb->bodyAngle_) continue;
        Transform& t = rb->transform();
        // The body and the shapes on its own object are where Box2D put them: nothing to push back.
        writingBack_ = rb;
        t.SetPosition(Vec3(p, t.position().z));
        if (angle != rb->bodyAngle_) t.SetRotation(angle * kRad2Deg);
        writingBack_ = nullptr;
        for (Collider* c : rb->colliders_)
            if (&c->transform() == &t && c->body_ == b) c->stamp_.CaptureOwn(c->gameObject());
        rb->bodyPosition_ = p;
        rb->bodyAngle_ = angle;
        rb->syncedPosition_ = t.position().xy();
        rb->syncedRotation_ = t.rotation();
    }
}

void PhysicsWorld::CollectKinematicPairs(std::vector<std::pair<Collider*, Collider*>>& out) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider* ca = ColliderOf(f);
            if (!ca) continue;
            Query(*world_, f->GetAABB(0), [&](b2Fixture* g) {
                b2Body* gb = g->GetBody();
                // Pairs with a dynamic body are Box2D's own contacts.
                if (gb == b || gb->GetType() == b2_dynamicBody) return true;
                if (!f->IsSensor() && !g->IsSensor()) return true;
                Collider* cb = ColliderOf(g);
                if (!cb || cb == ca || !FixturesCollide(f, g)) return true;
                if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b->GetTransform(), gb->GetTransform()))
                    out.emplace_back(ca, cb);
                return true;
            });
        }
    }
}

}  // namespace ng
