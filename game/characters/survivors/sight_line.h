#pragma once
// Sight lines of the grab hands: is there a wall between two points?
//
// The figures are drawn in three-quarter view, so a hand bone often stands over the footprint of
// the wall behind the survivor, and door switches sit on the very edge of their wall. A wall that
// holds the start point, or that the end point only touches, is therefore not "between": only a
// wall the line enters after leaving its start and before reaching its end blocks it.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace ng {
class PhysicsWorld;
}

namespace sight {

// Hits this close to the start or the end of the line do not block it.
inline constexpr float kStartSlack = 0.01f;
inline constexpr float kEndSlack = 0.02f;

// The first blocking hit on the segment from a towards b, over `length` (the full distance when
// negative), against the non-trigger colliders of layerMask. False (and hit cleared) when clear.
bool WallBetween(ng::PhysicsWorld& physics, ng::Vec2 a, ng::Vec2 b, uint32_t layerMask,
                 ng::RaycastHit2D* hit = nullptr, float length = -1);

}  // namespace sight
