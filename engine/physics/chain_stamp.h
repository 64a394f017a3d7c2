#pragma once
// Private to engine/physics: a cheap fingerprint of an object's transform chain (its own and every
// ancestor's local position, rotation and scale, and the parent links). Comparing it tells the
// world whether game code or a tween moved anything, without building world matrices for every
// collider at every step.
#include <vector>

#include "engine/core/game_object.h"

namespace ng::physics {

class ChainStamp {
  public:
    // OwnPlacement: only the object's own position or rotation changed, and every parent is
    // scaled alike on both axes (so a shape fixed to a body on the object keeps its place on it).
    enum class Change { None, OwnPlacement, Values, Parents };

    Change Compare(const GameObject& object) const {
        size_t i = 0;
        Change change = Change::None;
        bool similar = true;  // parents unscaled or scaled alike on both axes
        for (const GameObject* o = &object; o; o = o->parent(), ++i) {
            if (i >= links_.size() || links_[i].object != o) return Change::Parents;
            const Link& l = links_[i];
            const Transform& t = o->transform();
            const bool placed = l.position == t.localPosition() && l.rotation == t.localRotation();
            const bool scaled = l.scale == t.localScale();
            if (i > 0 && l.scale.x != l.scale.y) similar = false;
            if (placed && scaled) continue;
            change = i == 0 && scaled && change == Change::None ? Change::OwnPlacement : Change::Values;
        }
        if (i != links_.size()) return Change::Parents;
        return change == Change::OwnPlacement && !similar ? Change::Values : change;
    }

    // The object's own link again, after an OwnPlacement change.
    void CaptureOwn(const GameObject& object) {
        const Transform& t = object.transform();
        links_[0].position = t.localPosition();
        links_[0].rotation = t.localRotation();
    }

    void Capture(const GameObject& object) {
        links_.clear();
        for (const GameObject* o = &object; o; o = o->parent()) {
            const Transform& t = o->transform();
            links_.push_back({o, t.localPosition(), t.localRotation(), t.localScale()});
        }
    }

    void Clear() { links_.clear(); }

  private:
    struct Link {
        const GameObject* object;  // compared, never dereferenced
        Vec3 position;
        float rotation;
        Vec3 scale;
    };
    std::vector<Link> links_;
};

}  // namespace ng::physics
