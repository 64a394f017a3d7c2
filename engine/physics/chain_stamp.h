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
    enum class Change { None, Values, Parents };

    Change Compare(const GameObject& object) const {
        size_t i = 0;
        Change change = Change::None;
        for (const GameObject* o = &object; o; o = o->parent(), ++i) {
            if (i >= links_.size() || links_[i].object != o) return Change::Parents;
            const Link& l = links_[i];
            const Transform& t = o->transform();
            if (!(l.position == t.localPosition()) || l.rotation != t.localRotation() ||
                !(l.scale == t.localScale()))
                change = Change::Values;
        }
        return i == links_.size() ? change : Change::Parents;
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
