#include "game/characters/monsters/boss_control.h"

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/input.h"
#include "engine/render/light2d.h"
#include "engine/render/render_system.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/pulse_marker.h"
#include "game/data/game_data.h"
#include "game/match/control_button_player.h"
#include "game/match/game_controller.h"
#include "game/match/level_support.h"
#include "game/match/single_joystick.h"

using ng::Vec2;

namespace {

// The monster whose attack the HUD's hand button makes.
ng::Handle<BossControl> gHooked;

}  // namespace

// --- start-up ------------------------------------------------------------------------------------

void BossControl::OnStart() {
    BossManager::OnStart();
    if (!rb2D) rb2D = GetComponent<ng::Rigidbody2D>();
    SetAnimation();
    StartRoutine(WaitForStick(), "WaitForStick");
}

ng::Routine BossControl::WaitForStick() {
    if (level::Referee()) {
        co_await ng::WaitUntil{[] {
            GameController* gc = level::Referee();
            return !gc || gc->_joystick;
        }};
        if (GameController* gc = level::Referee())
            joystick = dynamic_cast<SingleJoystick*>(gc->_joystick.Get());
    }
    CheckDataSkill();
}

void BossControl::CheckDataSkill() {
    for (SkillNameType skill : GameController::listSkillAdded) {
        if (skill == SkillNameType::ShowMap)
            GlobalLight_Skill();
        else if (skill == SkillNameType::BoostSpeed)
            Accelation_Skill();
    }
}

void BossControl::OnEnable() {
    gHooked = this;
    ControlButtonPlayer::hooks().monsterSetAttack = [] {
        if (BossControl* b = gHooked.Get()) b->SetAttack();
    };
}

void BossControl::OnDisable() {
    if (gHooked.Get() != this) return;
    gHooked.Reset();
    ControlButtonPlayer::hooks().monsterSetAttack = nullptr;
}

// --- every frame ---------------------------------------------------------------------------------

void BossControl::OnUpdate() {
    if (isAttack || isStopMove || isWin || isLose) return;
    ReadStick();
    Aim();
}

void BossControl::ReadStick() {
    Vec2 input{};
    if (pilotInput) {
        input = *pilotInput;
    } else {
        if (SingleJoystick* stick = joystick.Get()) input = stick->GetInput().xy();
        if (input.SqrLength() < kZeroInput)
            if (auto* keys = engine().GetSystem<ng::InputSystem>())
                input = {keys->GetAxisRaw("Horizontal"), keys->GetAxisRaw("Vertical")};
    }
    move_arrow = input;
    if (input.SqrLength() < kZeroInput) {
        if (isRun) {
            isRun = false;
            SetAnimation();
        }
        if (skillSpeed != 0 && TrailOn()) SetTrail(false);
    } else if (!isRun) {
        isRun = true;
        SetAnimation();
    }
}

void BossControl::OnFixedUpdate() {
    if (!isRun || isAttack || isStopMove || move_arrow.SqrLength() < kZeroInput) return;
    // Until the graph has entered a running state the body is left alone: the run starts with its
    // animation, not a frame before.
    ng::Rigidbody2D* rb = rb2D.Get();
    if (rb && stateAnim == STATE_ANIM_BOSS::RUN)
        rb->SetVelocity(move_arrow.Normalized() * (currentSpeed + skillSpeed));
    else if (rb && stateAnim == STATE_ANIM_BOSS::RUNCARRY)
        rb->SetVelocity(move_arrow.Normalized() * (currentSpeed + plusSpeed + skillSpeed));
    FaceX(move_arrow.x);
    const bool running = stateAnim == STATE_ANIM_BOSS::RUN || stateAnim == STATE_ANIM_BOSS::RUNCARRY;
    if (skillSpeed != 0 && !TrailOn() && running) SetTrail(true);
}

void BossControl::FaceX(float x) {
    if (x > 0)
        dir_face.x = kFacing;
    else if (x < 0)
        dir_face.x = -kFacing;
    if (x == 0 && dir_face.x == 0) return;
    // The figure is built at world size, so the facing's sign goes to the skeleton alone; the catch
    // point, ray origin and aim point follow its bones.
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get())
        if (ng::anim::Skeleton* s = ske->skeleton()) s->scaleX = dir_face.x < 0 ? -1.0f : 1.0f;
}

void BossControl::Aim() {
    ng::GameObject* aimed = AimAt(SurvivorsInBox(radiusAttack, targetInViewRadius), minTarget);
    if (!aimed) {
        if (MarkerShown()) {
            targetAction = {};
            ShowMarker(false);
        }
        return;
    }
    targetAction = aimed;
    if (!MarkerShown() && !isCarry) ShowMarker(true);
}

void BossControl::OnLateUpdate() {
    // The reticle sits on the survivor the attack would take.
    ng::GameObject* m = warningAttack.Get();
    ng::GameObject* target = targetAction.Get();
    if (!m || !m->activeSelf() || !target) return;
    if (ng::Transform* reticle = m->transform().Find("Reticle"))
        reticle->SetPosition(target->transform().position());
}

// --- attacking -----------------------------------------------------------------------------------

void BossControl::SetAttack() {
    if (isAttack || isScan || isCarry || isWin || isLose) return;
    if (ng::GameObject* ik = ik_Attack.Get()) {
        if (ng::GameObject* aimed = targetAction.Get()) {
            ik->transform().SetPosition(aimed->transform().position());
        } else {
            targetMiss = kMissReach;
            ik->transform().SetLocalPosition(
                {dir_face.x < 0 ? -targetMiss.x : targetMiss.x, targetMiss.y, 0});
        }
    }
    isRun = false;
    isAttack = true;
    // Held where it swings: the run's last velocity must not carry it on.
    if (ng::Rigidbody2D* rb = rb2D.Get()) rb->SetVelocity({});
    SetAnimation();
}

void BossControl::SetAnimation() {
    // Never walking: the player's monster runs or stands.
    AnimateFromFlags(characterCaught.Get());
    // The catch takes the survivor out of reach: the marker goes with it, not at the swing's end.
    if (isCarry && MarkerShown()) ShowMarker(false);
}

void BossControl::End_EventAttackExactly() {
    const bool hadTarget = static_cast<bool>(SurvivorOf(targetAction));
    BossManager::End_EventAttackExactly();
    if (!hadTarget) {
        // The survivor was taken away during the swing: end it as a miss, or the monster would stay
        // in its attack for the rest of the match.
        isCarry = false;
        End_EventAttackSlip();
        return;
    }
    GameController* gc = level::Referee();
    if (gc && gc->typeCharacter == PlayedAs()) gc->CheckWin(PlayedAs(), 1);
    ShowMarker(false);
}

void BossControl::End_EventAttackSlip() {
    BossManager::End_EventAttackSlip();
}

// --- end of match, skills, more time -------------------------------------------------------------

void BossControl::WinState() {
    BossManager::WinState();
    ShowMarker(false);
    SetTrail(false);
}

void BossControl::LoseState() {
    BossManager::LoseState();
    ShowMarker(false);
    SetTrail(false);
}

void BossControl::GlobalLight_Skill() {
    if (ng::render::Light2D* light = lightBodyNormal.Get()) {
        light->shadowIntensity = 0;
        light->innerRadius = kGlobalLightRadius;
        light->outerRadius = kGlobalLightRadius;
    }
    if (auto* render = engine().GetSystem<ng::render::RenderSystem>()) render->SetGlobalLight(true);
}

void BossControl::Accelation_Skill() {
    percentAnimSpeed = 0.5f;
    GameData* data = GameData::I();
    skillSpeed = data ? data->statsCharacter.skillplayer.plusSpeedMove : 0;
}

void BossControl::MoreTime() {
    isLose = false;
    RebindAnimator();
    isStopMove = false;
}

// --- marker and trail ----------------------------------------------------------------------------

bool BossControl::MarkerShown() const {
    ng::GameObject* m = warningAttack.Get();
    return m && m->activeSelf();
}

void BossControl::ShowMarker(bool shown) {
    ng::GameObject* m = warningAttack.Get();
    if (!m) return;
    m->SetActive(shown);
    if (shown)
        if (PulseMarker* pulse = m->GetComponent<PulseMarker>()) pulse->DORestart();
}

bool BossControl::TrailOn() const {
    ng::anim::SkeletonAfterimage* g = ghost.Get();
    return g && g->enabled();
}

void BossControl::SetTrail(bool on) {
    if (ng::anim::SkeletonAfterimage* g = ghost.Get()) g->SetEnabled(on);
}
