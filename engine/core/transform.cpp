/*
 * Maintains the parent-child hierarchy and derives world poses from local ones on demand. World
 * fills a cache from the parent chain, and Changed marks that cache stale down the subtree and
 * notifies watchers. Each transform also counts the watchers in its whole subtree, so that
 * invalidation can stop early where nobody listens. Reparenting has to keep links, counts and
 * caches in step.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace ng {

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    // Most transforms are not turned: cos 0 and sin 0 are exactly 1 and 0, so skip the trigonometry
    // (not for -0, whose sine is -0).
    float co = 1, si = 0;
    if (degrees != 0 || std::signbit(degrees)) {
        const float r = degrees * kDeg2Rad;
        co = std::cos(r);
        si = std::sin(r);
    }
    // Scales first, then rotates, then translates. With 90 degrees and scale {2, 1} the matrix
    // part is about {0, -1, 2, 0}, which takes local {1, 0} to {0, 2} before translation.
    return {co * s.x, -si * s.y, si * s.x, co * s.y, t.x, t.y};
}

// The right operand acts first, so parent * local takes a local point through the child and then
// the parent.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A matrix flattened by a zero scale has no inverse; a default-constructed Affine2 is returned
    // instead.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse must take the old translation back to the origin, so it is the negated
    // translation passed through the inverted matrix part.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

// Recurses upwards until it meets a fresh cache. Rotation and scale are accumulated beside the
// matrix rather than extracted from it, so rotation is not wrapped: 350 under a parent at 20 reads
// 370.
const Transform::WorldCache& Transform::World() const {
    if (!worldStale_) return cache_;
    const Transform* p = parent();
    const WorldCache* pc = p ? &p->World() : nullptr;
    Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
    cache_.matrix = pc ? pc->matrix * local : local;
    cache_.z = pc ? pc->z + localPosition_.z : localPosition_.z;
    cache_.rotation = pc ? pc->rotation + localRotation_ : localRotation_;
    cache_.scale = pc ? Vec3::Scale(pc->scale, localScale_) : localScale_;
    worldStale_ = false;
    return cache_;
}

void Transform::Changed() {
    // Refreshing a child refreshes its ancestors first, so below a stale transform everything is
    // already stale and the walk can end. With watchers in the subtree it must go on, or they
    // would miss this change.
    if (worldStale_ && watchCount_ == 0) return;
    worldStale_ = true;
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnTransformChanged();
    for (GameObject* c : owner_.children_) c->transform().Changed();
}

void Transform::AddWatchCount(int delta) {
    for (Transform* t = this; t; t = t->parent()) t->watchCount_ += delta;
}

void Transform::AddWatcher(TransformWatcher* watcher) {
    // A repeated registration is ignored, which keeps watchCount_ equal to the number of entries
    // in the subtree.
    if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end()) return;
    watchers_.push_back(watcher);
    AddWatchCount(1);
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
    auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
    if (it == watchers_.end()) return;
    watchers_.erase(it);
    AddWatchCount(-1);
}

Affine2 Transform::LocalToWorld() const {
    return World().matrix;
}

Vec3 Transform::position() const {
    const WorldCache& w = World();
    return {w.matrix.tx, w.matrix.ty, w.z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    const WorldCache& pw = p->World();
    // Undoes the parent's pose: under an unrotated parent at x 10 with scale 2, world x 14 becomes
    // local x 2. Depth is only offset, never scaled.
    SetLocalPosition(Vec3(pw.matrix.Inverse().Apply(world.xy()), world.z - pw.z));
}

float Transform::rotation() const {
    return World().rotation;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    return World().scale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld().Apply(local.xy()), position().z + local.z);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(LocalToWorld().Inverse().Apply(world.xy()), world.z - position().z);
}

Vec2 Transform::right() const {
    // Built from the accumulated rotation alone, so it keeps unit length and ignores scale,
    // including mirroring.
    return math::Rotate({1, 0}, rotation());
}
Vec2 Transform::up() const {
    return math::Rotate({0, 1}, rotation());
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent_;
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = &owner_;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self->parent_) return;
    // Refuse cycles: a parent may not become a child of its own descendant.
    for (GameObject* o = target; o; o = o->parent_)
        if (o == self) return;

    // Read before relinking, since afterwards the same calls would answer for the new parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();

    if (GameObject* old = self->parent_) {
        // The subtree's watchers leave the counts of the old ancestors here and join those of the
        // new ones below.
        if (watchCount_) old->transform().AddWatchCount(-watchCount_);
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    }
    self->parent_ = target;
    if (target) {
        target->children_.push_back(self);
        if (watchCount_) newParent->AddWatchCount(watchCount_);
    }
    // The world pose hangs from another chain now, even where the local values stay.
    BumpLayoutEpoch();
    // Changed returns at once on a stale transform without watchers; clearing the flag makes it
    // run through the subtree.
    worldStale_ = false;
    Changed();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // Divides out the parent's scale: world scale 6 under a parent of 2 gives local 3. Where
        // the parent's scale is almost zero, the world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // A detached object joins the active scene and is treated as if its parent were active.
    self->engine().SetSceneRecursive(self, target ? target->sceneId_ : self->engine().activeSceneId());
    self->UpdateActiveInHierarchy(target ? target->activeInHierarchy() : true);
}

size_t Transform::childCount() const {
    return owner_.children_.size();
}

Transform* Transform::GetChild(size_t index) const {
    return index < owner_.children_.size() ? &owner_.children_[index]->transform() : nullptr;
}

// Descends one name per slash, taking the first live child that matches, and never backtracks: if
// two children are called "Arm" and only the second has a "Hand", "Arm/Hand" returns null.
Transform* Transform::Find(const std::string& path) const {
    const GameObject* current = &owner_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (GameObject* c : current->children_)
            if (!c->IsDestroyRequested() && c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current == &owner_ ? nullptr : &const_cast<GameObject*>(current)->transform();
}

void Transform::SetAsLastSibling() {
    if (GameObject* p = owner_.parent_) SetSiblingIndex(p->children_.size() - 1);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetSiblingIndex(size_t index) {
    GameObject* p = owner_.parent_;
    if (!p) return;
    auto& s = p->children_;
    BumpLayoutEpoch();
    // Removed before the index is applied, so the index counts the remaining siblings: moving A in
    // [A, B, C] to 1 gives [B, A, C]. Larger indices are clamped to the end.
    s.erase(std::remove(s.begin(), s.end(), &owner_), s.end());
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), &owner_);
}

size_t Transform::GetSiblingIndex() const {
    GameObject* p = owner_.parent_;
    if (!p) return 0;
    auto& s = p->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), &owner_) - s.begin());
}

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (o == &other.owner_) return true;
    return false;
}

}  // namespace ng
