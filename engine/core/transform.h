#pragma once
// Transform: position (z is depth only), rotation about z in degrees, scale, and the parent link.
// Every GameObject has exactly one, owned by the object. World values are computed through the
// parent chain on demand.
#include <cstdint>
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

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++localStamp_;
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        ++localStamp_;
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        ++localStamp_;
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

  private:
    // World values are cached and recomputed only when this transform or one above it changed:
    // each cache remembers the stamp of its parent's cache and its own local stamp. Checking is
    // a walk up the chain comparing numbers, without trigonometry.
    struct WorldCache {
        Affine2 matrix;
        float z = 0;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        uint64_t stamp = 0;        // changes whenever this cache is recomputed
        uint64_t parentStamp = 0;  // the parent's stamp it was computed from
        uint64_t localStamp = 0;
        const Transform* parent = nullptr;
        bool valid = false;
    };
    const WorldCache& World() const;

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t localStamp_ = 1;
    mutable WorldCache cache_;
};

}  // namespace ng
