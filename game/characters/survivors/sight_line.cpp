/*
 * Walks the hits of one ray from a to b and reports the first one past the start slack that comes
 * before the end.
 */
#include "game/characters/survivors/sight_line.h"

#include "engine/physics/physics_world.h"

namespace sight {

bool WallBetween(ng::PhysicsWorld& physics, ng::Vec2 a, ng::Vec2 b, uint32_t layerMask, ng::RaycastHit2D* hit,
                 float length) {
    if (hit) *hit = {};
    const float full = ng::Vec2::Distance(a, b);
    if (length < 0) length = full;
    if (layerMask == 0 || length <= kStartSlack) return false;
    // The end only counts when the cast reaches it.
    const float endSlack = length >= full - 1e-6f ? kEndSlack : 0.0f;
    for (const ng::RaycastHit2D& h : physics.RaycastAll(a, b - a, length, layerMask, false)) {
        if (h.distance <= kStartSlack) continue;
        // Stopping here needs hits ordered nearest first. On a full 5-unit line, a hit at 4.99
        // exceeds 4.98 and merely touches the end.
        if (h.distance >= length - endSlack) break;
        if (hit) *hit = h;
        return true;
    }
    return false;
}

}  // namespace sight
