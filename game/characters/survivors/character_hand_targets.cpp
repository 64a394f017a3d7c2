// What a survivor's hands can reach: shared by the player's survivor (the hand button and its
// markers) and the bots (their grabs, door presses and machine pulls).
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/sight_line.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/machine_controller.h"

using ng::Vec2;

namespace {

Vec2 PositionOf(const ng::Handle<ng::GameObject>& o, Vec2 fallback) {
    ng::GameObject* g = o.Get();
    return g ? g->transform().position().xy() : fallback;
}

}  // namespace

bool CharacterManager::IsRightHandTag(const std::string& tag) {
    return tag == KeyLevel::kFreeTag || tag == MachineController::kTag;
}

bool CharacterManager::IsLeftHandTag(const std::string& tag) {
    return tag == DoorObject::kArmedTag;
}

ng::GameObject* CharacterManager::GatherHandTargets(ng::PhysicsWorld& physics, Vec2 centre, float& distance,
                                                    const std::function<bool(ng::GameObject&)>& claim) {
    const std::vector<ng::Collider*> found = physics.OverlapBoxAll(centre, radiusAttack, 0, itemWinLayer);
    targetInViewRadius.assign(found.begin(), found.end());
    lstTargetAttack.clear();

    // Every object is offered to `claim` in order; the rest are tried nearest first (ties in the
    // order found), and the first a free hand can take is the target: a wall test (a ray cast) for
    // each object in reach, every frame, would find the same one.
    candidates_.clear();
    for (ng::Collider* c : found) {
        ng::GameObject& o = c->gameObject();
        if (claim && claim(o)) continue;
        candidates_.push_back({Vec2::Distance(centre, o.transform().position().xy()), &o});
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    const RopeControl* right = ropeRight.Get();
    const RopeControl* left = ropeLeft.Get();
    const Vec2 rightFrom = PositionOf(boneHandRight, centre), leftFrom = PositionOf(boneHandLeft, centre);
    for (const Candidate& k : candidates_) {
        ng::GameObject& o = *k.object;
        const std::string& tag = o.tag();
        const Vec2 at = o.transform().position().xy();
        const bool rightHand = right && !right->isRopeShot && IsRightHandTag(tag) && currentBox < totalBox &&
                               !sight::WallBetween(physics, rightFrom, at, layerWall);
        const bool leftHand = !rightHand && left && !left->isRopeShot && IsLeftHandTag(tag) &&
                              !sight::WallBetween(physics, leftFrom, at, layerWall);
        if (!rightHand && !leftHand) continue;
        lstTargetAttack.emplace_back(&o);
        distance = k.distance;
        return &o;
    }
    return nullptr;
}
