/*
 * Runs the survivor that is steered by stick or keyboard and ties it to the HUD. Each frame
 * OnUpdate looks for hand targets and turns input into move_arrow and isMove; OnFixedUpdate makes
 * velocity, facing and trail from these, and OnLateUpdate puts the reticles on the chosen target.
 * None of the steering runs until a joystick has been set, by WaitForStick or from outside. The
 * shadow object doubles as the hidden flag: while it is inactive the survivor can't be steered and
 * its protection time stands still. A catch goes through DeadState, and MoreTime leads back into
 * play through ReviveRoutine.
 */
#include "game/characters/survivors/character_control.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/input.h"
#include "engine/render/light2d.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/name_label.h"
#include "game/characters/survivors/pulse_marker.h"
#include "game/data/game_data.h"
#include "game/match/camera_controller.h"
#include "game/match/control_button_player.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/match_hud.h"
#include "game/match/single_joystick.h"
#include "game/match/target_key_level.h"

using ng::Vec2;
using ng::Vec3;

namespace {

// The survivor whose calls the HUD's hand and cabinet buttons make.
ng::Handle<CharacterControl> gHooked;

// Added to the start point's position, so a start point at (10, 4) puts the revived survivor at
// (10, 1).
const ng::Vec3 kReviveOffset{0, -3, 0};
const ng::Vec3 kReviveScale{0.5f, 0.5f, 0};

}  // namespace

SurvivorTutorialLink& SurvivorTutorialLink::Current() {
    // Built on the first call and then shared by all callers for the life of the program.
    static SurvivorTutorialLink link;
    return link;
}

// --- start-up ------------------------------------------------------------------------------------

void CharacterControl::OnStart() {
    CharacterManager::OnStart();
    Init();
}

void CharacterControl::Init() {
    SetAnimation();
    totalBox = 1;
    currentSpeed = kSpeed;
    // The cast gives null when the current HUD is of another type. The button helpers at the end
    // test for that and do nothing.
    gameplaymenu = dynamic_cast<GamePlayMenu*>(CurrentMatchHud());
    tutorialPlayMenu = ControlButtonPlayer::InTutorialScene(engine());
    ShowCabinetButton(false);  // not at a cabinet yet
    StartRoutine(WaitForStick(), "WaitForStick");
}

ng::Routine CharacterControl::WaitForStick() {
    // In the tutorial there is no referee: the tutorial hands the stick over itself.
    if (level::Referee()) {
        // The referee is fetched anew on each check and once more after the wait, so no pointer to
        // it is held across frames.
        co_await ng::WaitUntil{[] {
            GameController* gc = level::Referee();
            return gc && gc->_joystick;
        }};
        if (GameController* gc = level::Referee())
            SetJoystick(dynamic_cast<SingleJoystick*>(gc->_joystick.Get()));
    }
    // Runs with or without a referee, so skills are applied in the tutorial too, there without any
    // wait.
    CheckDataSkill();
}

void CharacterControl::CheckDataSkill() {
    // Both skills set fixed values instead of adding to them, so a skill listed twice works as if
    // listed once.
    for (SkillNameType skill : GameController::listSkillAdded) {
        if (skill == SkillNameType::ShowMap)
            GlobalLight_Skill();
        else if (skill == SkillNameType::BoostSpeed)
            Accelation_Skill();
    }
}

void CharacterControl::SetJoystick(SingleJoystick* stick) {
    joystick = stick;
}

void CharacterControl::OnEnable() {
    // The survivor enabled last gets the buttons. The hooks capture nothing and go through the
    // handle, so a press after the survivor is gone does nothing.
    gHooked = this;
    ControlButtonPlayer::Hooks& h = ControlButtonPlayer::hooks();
    h.survivorHandAttack = [] {
        if (CharacterControl* c = gHooked.Get()) c->HandAttack();
    };
    h.survivorCabinetHide = [] {
        if (CharacterControl* c = gHooked.Get()) c->CabinetHide();
    };
}

void CharacterControl::OnDisable() {
    // Only the present owner may clear the hooks. If survivor B was enabled before A is disabled,
    // A returns here and B keeps its buttons.
    if (gHooked.Get() != this) return;
    gHooked.Reset();
    ControlButtonPlayer::hooks().survivorHandAttack = nullptr;
    ControlButtonPlayer::hooks().survivorCabinetHide = nullptr;
}

// --- every frame ---------------------------------------------------------------------------------

bool CharacterControl::Visible() const {
    ng::GameObject* s = shadow.Get();
    // A survivor without a shadow object counts as visible, otherwise it could never be steered.
    return !s || s->activeSelf();
}

bool CharacterControl::Steerable() const {
    return !Finished() && joystick && Visible();
}

void CharacterControl::OnUpdate() {
    // Counted before the steering check, so protection also runs out while there is no stick. It
    // stops while the survivor is hidden. ReviveRoutine's blinking loop waits for this value to
    // reach zero.
    if (Visible() && timeImmortal > 0) timeImmortal -= engine().time().deltaTime;
    if (!Steerable()) return;
    HandTargeting();
    ReadStick();
}

void CharacterControl::ReadStick() {
    SingleJoystick* stick = joystick.Get();
    Vec2 input = stick ? stick->GetInput().xy() : Vec2{};
    // A stick taken away (the tutorial holds the player still) gives nothing, keys included.
    if (input.SqrLength() < kZeroInput && !(stick && stick->away))
        if (auto* keys = engine().GetSystem<ng::InputSystem>())
            input = {keys->GetAxisRaw("Horizontal"), keys->GetAxisRaw("Vertical")};
    move_arrow = input;
    // isMove and the animation change only when input starts or stops, not on each frame the stick
    // is held.
    if (input.SqrLength() < kZeroInput) {
        if (isMove) {
            isMove = false;
            SetAnimation();
        }
        if (plusSpeed != 0 && TrailOn()) SetTrail(false);
    } else if (!isMove) {
        isMove = true;
        SetAnimation();
    }
}

void CharacterControl::OnFixedUpdate() {
    if (!isMove || Finished() || !Visible()) return;
    // Only the direction of the input counts: keys giving (1, 1) become about (0.71, 0.71), so
    // diagonals are no faster, and a stick pushed halfway still runs at full speed.
    if (move_arrow.SqrLength() >= kZeroInput)
        if (ng::Rigidbody2D* rb = rb2D.Get())
            rb->SetVelocity(move_arrow.Normalized() * (currentSpeed + plusSpeed));
    FaceX(move_arrow.x);
    const bool running =
        stateAnim == STATE_ANIM_CHARACTER::RUN || stateAnim == STATE_ANIM_CHARACTER::RUNCARRY;
    // The trail waits until the animation state is really a running one, so it doesn't start on a
    // body that still stands. ReadStick switches it off when input ends.
    if (plusSpeed != 0 && !TrailOn() && running) SetTrail(true);
}

void CharacterControl::FaceX(float x) {
    // Moving straight up or down gives x = 0 and keeps the last side faced. The body is turned by
    // mirroring the skeleton, not by rotating the object.
    if (x != 0) dir_face.x = x > 0 ? 1.0f : -1.0f;
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get())
        if (ng::anim::Skeleton* s = ske->skeleton()) s->scaleX = dir_face.x;
}

void CharacterControl::OnLateUpdate() {
    // Each ring's reticle sits on the thing the hand would take.
    ng::GameObject* target = targetAction.Get();
    // Goes through pointers so the handles aren't copied. Markers that are not shown are skipped,
    // and without a target the reticles stay where they were.
    for (const auto* marker : {&warningRed, &warningBlue}) {
        ng::GameObject* m = marker->Get();
        if (!m || !m->activeSelf() || !target) continue;
        if (ng::Transform* reticle = m->transform().Find("Reticle"))
            reticle->SetPosition(target->transform().position());
    }
}

void CharacterControl::SetAnimation() {
    // Idle is the fallback; moving and carrying together pick one of the four states. Callers
    // change isMove or isCarry first and then call this.
    STATE_ANIM_CHARACTER target = STATE_ANIM_CHARACTER::IDLE;
    const char* trigger = ParametersCharacter::Idle_param;
    if (isMove && isCarry) {
        target = STATE_ANIM_CHARACTER::RUNCARRY;
        trigger = ParametersCharacter::RunCarry_param;
    } else if (isMove) {
        target = STATE_ANIM_CHARACTER::RUN;
        trigger = ParametersCharacter::Run_param;
    } else if (isCarry) {
        target = STATE_ANIM_CHARACTER::IDLECARRY;
        trigger = ParametersCharacter::IdleCarry_param;
    }
    // A trigger for the state already playing is not fired, so calling this without a change
    // doesn't restart the animation.
    if (stateAnim != target) FireTrigger(trigger);
}

bool CharacterControl::TrailOn() const {
    ng::anim::SkeletonAfterimage* g = ghost.Get();
    return g && g->enabled();
}

void CharacterControl::SetTrail(bool on) {
    if (ng::anim::SkeletonAfterimage* g = ghost.Get()) g->SetEnabled(on);
}

void CharacterControl::HandleAnimationStateEvent(ng::anim::TrackEntry&, const ng::anim::Event& e) {
    if (e.name() == "footstep") CharacterFootStep();
}

// --- objects in the hands ------------------------------------------------------------------------

void CharacterControl::CheckHandDragDone() {
    CharacterManager::CheckHandDragDone();
    // Once the match is decided the way home is no longer shown.
    if (!LevelController::Exists() || level::MatchDecided()) return;
    TargetKeyLevel* start = LevelController::Instance()->startPoint.Get();
    // Guide the player home with what they carry.
    if (start && !level::MarkerShown(start->waystartpoint)) start->ActiveWayPoint(true);
}

void CharacterControl::HideStartPointMarker() {
    if (!LevelController::Exists()) return;
    TargetKeyLevel* start = LevelController::Instance()->startPoint.Get();
    // Tested first so that a marker already off is not switched off again.
    if (start && level::MarkerShown(start->waystartpoint)) start->ActiveWayPoint(false);
}

// --- end of match --------------------------------------------------------------------------------

void CharacterControl::WinState() {
    CharacterManager::WinState();
    SetTrail(false);
    GlobalLight_Skill();  // the whole map is lit for the victory
}

void CharacterControl::LoseState() {
    CharacterManager::LoseState();
    SetTrail(false);
}

void CharacterControl::GlobalLight_Skill() {
    if (ng::render::Light2D* light = lightBodyNormal.Get()) {
        light->shadowIntensity = 0;
        // With equal inner and outer radius there is no band in which the light fades towards its
        // edge.
        light->innerRadius = kGlobalLightRadius;
        light->outerRadius = kGlobalLightRadius;
    }
    if (auto* render = engine().GetSystem<ng::render::RenderSystem>()) render->SetGlobalLight(true);
}

void CharacterControl::Accelation_Skill() {
    percentAnimSpeed = 0.5f;
    GameData* data = GameData::I();
    // Without game data the boost is 0, which also keeps the trail off, since the trail is started
    // only for a nonzero plusSpeed.
    plusSpeed = data ? data->statsCharacter.skillplayer.plusSpeedMove : 0;
}

// --- caught, revive, more time -------------------------------------------------------------------

void CharacterControl::DeadState(BossType type, ng::Transform* catchPoint) {
    if (Finished()) return;  // a second catch must not rename the catcher
    HideMarkers();
    EnableHandButton(false);
    ShowPersonalMarkers(false);
    SetTrail(false);
    HideStartPointMarker();
    // Keeps the catcher's type until the protection after a revive is over, when ReviveRoutine
    // sets it back to None.
    deadByBossType = type;
    CharacterManager::DeadState(type, catchPoint);
}

void CharacterControl::Revive() {
    CharacterManager::Revive();
    isDead = false;
    StopRoutine("DelaySetParent");
    // A revive during an earlier one's protection must not leave two loops blinking the same body.
    StopRoutine("Revive");
    StartRoutine(ReviveRoutine(), "Revive");
}

ng::Routine CharacterControl::ReviveRoutine() {
    if (CameraController::Exists()) CameraController::Instance()->SetFollow(&transform());
    if (ng::anim::Animator* a = animator.Get()) {
        a->Rebind();
        // A step of zero seconds brings the pose up to date at once without advancing the
        // animation.
        a->Update(0);
    }
    ShowHandBones(true);
    ng::Transform& t = transform();
    // Off the monster's catch point in any case (a scene root when there is no level).
    ng::GameObject* point =
        LevelController::Exists() ? LevelController::Instance()->character_point.Get() : nullptr;
    // The parent is changed before rotation, scale and position are set, because the local values
    // below count relative to the new parent.
    t.SetParent(point ? &point->transform() : nullptr, true);
    t.SetLocalRotation(0);
    dir_face.x = 1;
    FaceX(1);
    t.SetLocalScale(kReviveScale);
    if (ng::Rigidbody2D* rb = rb2D.Get()) {
        rb->SetFreezeRotation(true);
        rb->SetBodyType(ng::BodyType::Dynamic);
        rb->SetSimulated(true);
        // Clears any speed left from before the catch, so the survivor does not slide away from
        // the start point.
        rb->SetVelocity({});
    }
    if (ng::Collider* box = myBox.Get()) box->SetEnabled(true);
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get()) ske->SetEnabled(true);
    if (LevelController::Exists())
        if (TargetKeyLevel* start = LevelController::Instance()->startPoint.Get())
            t.SetPosition(start->transform().position() + kReviveOffset);
    // Makes Visible true again. Without it OnUpdate would not count timeImmortal down and the loop
    // below would never end.
    if (ng::GameObject* s = shadow.Get()) s->SetActive(true);
    if (plusSpeed != 0 && !TrailOn()) SetTrail(true);
    isCarry = false;
    SetSkinCharacter();
    isCabinetHide = false;
    isMove = false;
    currentBox = 0;
    // Has to be set before the loop, which would otherwise be skipped and leave the survivor
    // without protection.
    timeImmortal = kImmortalSeconds;
    alphaColor = 1;
    ShowPersonalMarkers(true);
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get()) ske->sortingOrder = 0;

    // Protection: the body blinks, and the layer stays "Default" so monsters do not see it.
    while (timeImmortal > 0) {
        // alphaColor was just set to 1, so the first pass fades the body and the next shows it
        // fully, in turn.
        alphaColor = alphaColor >= 1 ? kBlinkAlpha : 1.0f;
        co_await ng::WaitSeconds{kBlinkSeconds};
        SetBodyAlpha(alphaColor);
        co_await ng::NextFrame{};
    }
    // The loop can end on a faded pass, so full opacity is restored here. Only then does the layer
    // go back to the player's, which ends the protection.
    SetBodyAlpha(1);
    gameObject().SetLayer(ng::PhysicsLayers::kPlayer);
    deadByBossType = BossType::None;
}

void CharacterControl::MoreTime() {
    CharacterManager::MoreTime();
    // A caught survivor goes through the whole revive, back at the start point. One still standing
    // keeps its place and only has its animation and win flag reset.
    if (isDead) {
        Revive();
        return;
    }
    if (ng::anim::Animator* a = animator.Get()) {
        a->Rebind();
        a->Update(0);
    }
    // The flags are cleared before SetAnimation, which picks the animation from isMove and
    // isCarry.
    isWin = false;
    isMove = false;
    SetAnimation();
}

// --- HUD and markers -----------------------------------------------------------------------------

bool CharacterControl::MarkerShown(const ng::Handle<ng::GameObject>& marker) const {
    ng::GameObject* m = marker.Get();
    return m && m->activeSelf();
}

void CharacterControl::ShowMarker(const ng::Handle<ng::GameObject>& marker, bool shown) {
    ng::GameObject* m = marker.Get();
    if (!m) return;
    m->SetActive(shown);
    // Showing a marker that is already up starts its pulse over, so callers should call this on a
    // change; MarkerShown tells them the present state.
    if (shown)
        if (PulseMarker* pulse = m->GetComponent<PulseMarker>()) pulse->DORestart();
}

void CharacterControl::HideMarkers() {
    ShowMarker(warningRed, false);
    ShowMarker(warningBlue, false);
}

bool CharacterControl::HandButtonEnabled() const {
    GamePlayMenu* menu = gameplaymenu.Get();
    // Without a menu or a button the answer is false, the same as for a disabled button.
    return menu && menu->attackHandBtn && menu->attackHandBtn->interactable;
}

void CharacterControl::EnableHandButton(bool enabled) {
    GamePlayMenu* menu = gameplaymenu.Get();
    // The hand button stays on screen and only stops reacting, while the cabinet button below is
    // removed from view altogether.
    if (menu && menu->attackHandBtn) menu->attackHandBtn->SetInteractable(enabled);
}

void CharacterControl::ShowCabinetButton(bool shown) {
    GamePlayMenu* menu = gameplaymenu.Get();
    if (menu && menu->cabinetHideBtn) menu->cabinetHideBtn->gameObject().SetActive(shown);
}

void CharacterControl::ShowMissionButton(bool shown) {
    if (GamePlayMenu* menu = gameplaymenu.Get()) menu->SetActiveMissionButton(shown);
}

void CharacterControl::ShowPersonalMarkers(bool shown) {
    // The arrow and the name label are switched as a pair: off in DeadState, on again in
    // ReviveRoutine. Either may be absent.
    if (ng::GameObject* arrow = arrowDisplay.Get()) arrow->SetActive(shown);
    if (NameLabel* label = nameDisplay.Get()) label->gameObject().SetActive(shown);
}
