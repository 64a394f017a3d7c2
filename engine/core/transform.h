#pragma once
// Transform: position (z is depth only), rotation about z in degrees, scale, and the parent link.
// Every GameObject has exactly one, owned by the object. World values are computed through the
// parent chain on demand and cached until this transform or one above it changes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng {

class GameObject;

// 2D affine transform: p' = [a b; c d] p + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
    Affine2 operator*(const Affine2& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine2 Inverse() const;
};

// Told when a watched transform's world pose may have changed (its own local values, one of its
// ancestors' or its parent link) or its object's layer did. Called synchronously from the setter;
// do no more than take note.
class TransformWatcher {
  public:
    virtual void OnTransformChanged() = 0;

  protected:
    ~TransformWatcher() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (Same(p, localPosition_)) return;
        localPosition_ = p;
        LocalChanged();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (Same(degrees, localRotation_)) return;
        localRotation_ = degrees;
        Changed();  // layouts read neither rotation nor scale: a spinning icon lays nothing out
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (Same(s, localScale_)) return;
        localScale_ = s;
        Changed();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Affine2 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Direction of local +x and +y in world space.
    Vec2 right() const;
    Vec2 up() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Transform* parent() const;
    // Reparents the object. With worldPositionStays the world position, rotation and scale are kept;
    // without it the local values are kept. Passing null makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    // Finds a descendant by name; "a/b" walks a path of direct children.
    Transform* Find(const std::string& path) const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(size_t index);
    size_t GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    // Watchers of this transform (not of its children): told on every change of its world pose.
    // A watcher removes itself before it dies; the transform does not own it.
    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);
    // A number that changes whenever anything a layout reads may have changed: a parent link or
    // sibling order, an object's activity, the local position of a laid-out transform (see
    // SetLaidOut), or what a layout system reports itself (BumpLayoutEpoch). Layout caches keep
    // the epoch they were computed at.
    static uint64_t LayoutEpoch() { return layoutEpoch_; }
    static void BumpLayoutEpoch() { ++layoutEpoch_; }
    // This transform's local position is a layout's output: changing it bumps the epoch.
    void SetLaidOut(bool laidOut) { laidOut_ = laidOut; }

    // Tells this transform's own watchers (the object changed in a way they care about).
    void NotifyWatchers() {
        for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnTransformChanged();
    }

  private:
    friend class Engine;
    // Bit for bit: setting the value a transform already has changes nothing (not even -0 for 0).
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // This transform's world pose (and so every descendant's) is out of date.
    void Changed();
    void LocalChanged() {
        if (laidOut_) ++layoutEpoch_;
        Changed();
    }
    static inline uint64_t layoutEpoch_ = 1;  // main thread only, like the rest of the scene
    void AddWatchCount(int delta);

    // World values are cached and recomputed only after a change. A change marks the transform and
    // its descendants stale (a stale transform's descendants are all stale, so the walk stops at
    // the first stale one unless a watcher sits below it).
    struct WorldCache {
        Affine2 matrix;
        float z = 0;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };
    const WorldCache& World() const;

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable WorldCache cache_;
    mutable bool worldStale_ = true;
    bool laidOut_ = false;
    int watchCount_ = 0;  // watchers on this transform and below it
    std::vector<TransformWatcher*> watchers_;
};

}  // namespace ng
