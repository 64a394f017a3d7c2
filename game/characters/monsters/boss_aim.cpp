// What the AI monster and the player's monster share of aiming and of the animation choice: the AI
// decides when to swing, the player's hand button does, but both aim at and animate the same way.
#include "engine/core/game_object.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"

using ng::Vec2;

// Skips handles whose object is gone. When none is left it returns null and distance keeps its old
// value, so check the result before using it.
ng::GameObject* BossManager::NearestOf(const std::vector<ng::Handle<ng::GameObject>>& list, Vec2 from,
                                       float& distance) {
    ng::GameObject* best = nullptr;
    for (const auto& h : list) {
        ng::GameObject* o = h.Get();
        if (!o) continue;
        const float d = Vec2::Distance(o->transform().position().xy(), from);
        // The first live entry overwrites whatever distance held, so a leftover 0 can't hide
        // survivors at 4 and 3: it becomes 4, then 3. On a tie the earlier entry stays.
        if (!best || d < distance) {
            best = o;
            distance = d;
        }
    }
    return best;
}

// Rebuilds lstTargetAttack as a side effect; BossAI::LookForSurvivors() reads that list
// afterwards.
ng::GameObject* BossManager::AimAt(const std::vector<ng::GameObject*>& inReach, float& distance) {
    lstTargetAttack.clear();
    for (ng::GameObject* o : inReach)
        if (InSight(*o)) lstTargetAttack.emplace_back(o);
    return NearestOf(lstTargetAttack, transform().position().xy(), distance);
}

// Attack outranks moving, and moving outranks standing; within the last two, carrying comes first.
// Comparing stateAnim before firing keeps a trigger from repeating once its state is entered.
void BossManager::AnimateFromFlags(CharacterManager* caught) {
    if (isAttack) {
        if (CharacterManager* survivor = SurvivorOf(targetAction)) {
            if (stateAnim == STATE_ANIM_BOSS::ATTACKEXACTLY) return;
            FireTrigger(ParametersBoss::AttackExactly_param);
            // The catch takes effect as the swing starts, not when it ends: isCarry is already
            // true while isAttack still is.
            isCarry = true;
            ng::GameObject* point = posCaught_character.Get();
            survivor->DeadState(typeBoss, point ? &point->transform() : nullptr);
        } else if (stateAnim != STATE_ANIM_BOSS::ATTACKSLIP) {
            FireTrigger(ParametersBoss::AttackSlip_param);
        }
        return;
    }
    if (isRun || isWalk) {
        if (isCarry) {
            if (stateAnim == STATE_ANIM_BOSS::RUNCARRY) return;
            FireTrigger(ParametersBoss::Runcarry_param);
            if (caught) caught->SetCaughtRun();
        } else if (isRun) {
            if (stateAnim != STATE_ANIM_BOSS::RUN) FireTrigger(ParametersBoss::Run_param);
        } else if (stateAnim != STATE_ANIM_BOSS::WALK) {
            FireTrigger(ParametersBoss::Walk_param);
        }
        return;
    }
    if (isCarry) {
        if (stateAnim == STATE_ANIM_BOSS::IDLECARRY) return;
        FireTrigger(ParametersBoss::Idlecarry_param);
        if (caught) caught->SetCaughtIdle();
    } else if (stateAnim != STATE_ANIM_BOSS::IDLE) {
        FireTrigger(ParametersBoss::Idle_param);
    }
}
