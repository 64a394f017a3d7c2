// What a survivor's hands can reach: shared by the player's survivor (the hand button and its
// markers) and the bots (their grabs, door presses and machine pulls).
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

    const RopeControl* right = ropeRight.Get();
    const RopeControl* left = ropeLeft.Get();
    const Vec2 rightFrom = PositionOf(boneHandRight, centre), leftFrom = PositionOf(boneHandLeft, centre);
    for (ng::Collider* c : found) {
        ng::GameObject& o = c->gameObject();
        if (claim && claim(o)) continue;
        const std::string& tag = o.tag();
        const Vec2 at = o.transform().position().xy();
        const bool rightHand = right && !right->isRopeShot && IsRightHandTag(tag) && currentBox < totalBox &&
                               !sight::WallBetween(physics, rightFrom, at, layerWall);
        const bool leftHand = !rightHand && left && !left->isRopeShot && IsLeftHandTag(tag) &&
                              !sight::WallBetween(physics, leftFrom, at, layerWall);
        if (rightHand || leftHand) lstTargetAttack.emplace_back(&o);
    }

    ng::GameObject* nearest = nullptr;
    for (const auto& h : lstTargetAttack) {
        ng::GameObject* o = h.Get();
        if (!o) continue;
        const float d = Vec2::Distance(centre, o->transform().position().xy());
        if (!nearest || d < distance) {  // ties keep the earlier one
            nearest = o;
            distance = d;
        }
    }
    return nearest;
}
