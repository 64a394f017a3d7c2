#pragma once
// Value types shared by the physics queries and components.
#include "engine/core/math.h"

namespace ng {

class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

// One hit of a line or ray cast. `collider` is null when nothing was hit. A cast that starts inside a
// shape reports it at distance 0, at the start point, with the normal facing back along the cast.
// The collider pointer is valid until the end of the frame (colliders are destroyed at the flush).
struct RaycastHit2D {
    Collider* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;  // world units from the start
    float fraction = 0;  // distance / length of the cast
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace ng
