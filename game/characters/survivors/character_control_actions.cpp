// CharacterControl's hands, cabinets, mission spots and the end point.
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/characters/survivors/character_control.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/sight_line.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/game_controller.h"
#include "game/match/key_level.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_move_end_level.h"

using ng::Vec2;

// --- hand targeting ------------------------------------------------------------------------------

void CharacterControl::HandTargeting() {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return;
    // GatherHandTargets writes the distance of the chosen object into minTarget. When it returns
    // null, minTarget keeps its earlier value, so test targetAction before relying on it.
    ng::GameObject* nearest = GatherHandTargets(*physics, transform().position().xy(), minTarget);
    if (!nearest) {
        // Nothing in reach: the hand button must not fire at what was in reach before.
        targetAction.Reset();
        // The markers and the button are touched just when something is still showing, so calling
        // this again with nothing in reach changes nothing on the HUD.
        if (MarkerShown(warningRed) || MarkerShown(warningBlue) || HandButtonEnabled()) {
            HideMarkers();
            EnableHandButton(false);
        }
        return;
    }
    // Stored before a marker is chosen, so HasTarget() is true at a cabinet too, where no marker
    // shows.
    targetAction = nearest;
    const std::string& tag = nearest->tag();
    if (isCabinetHide) {
        // At a cabinet its button is the action: no hand target shows.
        if (MarkerShown(warningRed) || MarkerShown(warningBlue) || HandButtonEnabled()) {
            HideMarkers();
            EnableHandButton(false);
        }
    } else if (IsRightHandTag(tag)) {
        // While the red ring is already up, moving from one red target to another changes
        // targetAction alone; the ring and the button stay as they are.
        if (!MarkerShown(warningRed) && currentBox < totalBox) {
            EnableHandButton(true);
            ShowMarker(warningBlue, false);
            ShowMarker(warningRed, true);
        }
    } else if (IsLeftHandTag(tag)) {
        if (!MarkerShown(warningBlue)) {
            EnableHandButton(true);
            ShowMarker(warningRed, false);
            ShowMarker(warningBlue, true);
        }
    } else if (MarkerShown(warningRed) || MarkerShown(warningBlue) || HandButtonEnabled()) {
        HideMarkers();
        EnableHandButton(false);
    }
}

// --- firing --------------------------------------------------------------------------------------

void CharacterControl::HandAttack() {
    // A caught, winning or losing survivor keeps its hands in.
    if (Finished() || isAttack) return;
    RopeControl* right = ropeRight.Get();
    RopeControl* left = ropeLeft.Get();
    // A press that finds both ropes out raises the flag and then fires nothing, because each
    // hand's own test below refuses a rope that is already shot. Later presses stop at the first
    // line while the flag stays up.
    if (right && left && right->isRopeShot && left->isRopeShot) isAttack = true;
    ng::GameObject* target = targetAction.Get();
    if (!target) return;
    const Vec2 at = target->transform().position().xy();
    const std::string& tag = target->tag();
    if (IsRightHandTag(tag)) {
        // Checked again at the press, since the hand may have been used or filled after the target
        // was chosen. With totalBox 1 and currentBox 1 the right hand refuses, while the left can
        // still press a switch.
        if (!right || right->isRopeShot || currentBox >= totalBox) return;
        ShowMarker(warningRed, false);
        right->ShootTheRope(at);
    } else if (IsLeftHandTag(tag)) {
        if (!left || left->isRopeShot) return;
        ShowMarker(warningBlue, false);
        left->ShootTheRope(at);
    }
}

// --- cabinets ------------------------------------------------------------------------------------

void CharacterControl::CabinetHide() {
    // isCabinetHide means a cabinet is in touch, not that the survivor is inside. Hiding is
    // refused during the protection after a revive, because both work through the layer and the
    // body's alpha.
    if (Finished() || !isCabinetHide || timeImmortal > 0) return;
    CabinetItem* cabinet = cabinet_Item.Get();
    if (!cabinet) return;
    // One button does both: a visible survivor goes in, a hidden one comes out through the lines
    // after this block.
    if (Visible()) {
        if (cabinet->stateCabinet) return;  // someone else is inside
        HideMarkers();
        ShowHandBones(false);
        if (ng::GameObject* s = shadow.Get()) s->SetActive(false);
        gameObject().SetLayer(ng::PhysicsLayers::kDefault);
        SetBodyAlpha(0);
        isMove = false;
        ShowPersonalMarkers(false);
        cabinet->Init(false);
        SetAnimation();
        const ng::Vec3 at = cabinet->transform().position();
        // Takes x and y from the cabinet and keeps the survivor's own z: a cabinet at (4, 2, 1)
        // and a survivor at z 0 give (4, 2, 0).
        transform().SetPosition({at.x, at.y, transform().position().z});
        // Without this the body would keep its running speed and slide away from the cabinet.
        if (ng::Rigidbody2D* rb = rb2D.Get()) rb->SetVelocity({});
        return;
    }
    // Coming out leaves isCabinetHide and cabinet_Item set, so the survivor can hide again at
    // once; OnTriggerExit clears them when it walks off.
    gameObject().SetLayer(ng::PhysicsLayers::kPlayer);
    SetBodyAlpha(1);
    ShowHandBones(true);
    if (ng::GameObject* s = shadow.Get()) s->SetActive(true);
    ShowPersonalMarkers(true);
    cabinet->Init(true);
}

// --- touching things -----------------------------------------------------------------------------

void CharacterControl::SetActiveMission(MissionIngameName kind) {
    if (tutorialPlayMenu) {
        SurvivorTutorialLink& link = SurvivorTutorialLink::Current();
        // Each call is tested first because the tutorial clears them when it goes, and calling an
        // empty std::function throws.
        if (link.setActiveMission) link.setActiveMission(kind);
        if (link.activeMissionButton) link.activeMissionButton(kind != MissionIngameName::None);
        return;
    }
    if (GameController* gc = level::Referee()) gc->activeMission = kind;
    ShowMissionButton(kind != MissionIngameName::None);
}

void CharacterControl::OnTriggerEnter(ng::Collider& other) {
    CharacterManager::OnTriggerEnter(other);
    ng::GameObject& o = other.gameObject();
    if (o.CompareTag(CabinetItem::kTag)) {
        CabinetItem* cabinet = o.GetComponent<CabinetItem>();
        // While one cabinet is in touch a second is ignored, so cabinet_Item stays the one the
        // button acts on. An occupied cabinet is not offered at all.
        if (!isCabinetHide && cabinet && !cabinet->stateCabinet) {
            isCabinetHide = true;
            cabinet_Item = cabinet;
            ShowCabinetButton(true);
        }
    } else if (o.CompareTag(MissionInGameController::kTag)) {
        MissionInGameController* spot = o.GetComponent<MissionInGameController>();
        const bool inMatch = level::Referee() && level::Night() == ModeGameType::Night2;
        if (!spot || !(inMatch || tutorialPlayMenu)) return;
        // The spot is remembered even when its task is completed or already waiting; just the
        // opening below is skipped. The waiting flag stops a repeated contact from opening the
        // same task twice.
        mission = spot;
        if (spot->completed || spot->waiting) return;
        spot->waiting = true;
        SetActiveMission(spot->missionIngameName);
    } else if (o.CompareTag(TargetMoveEndLevel::kTag)) {
        if (GameController* gc = level::Referee()) {
            gc->isTargetEnd = false;
            gc->CheckWin(TypeCharacter::Pipkin, 0);
        }
    }
}

void CharacterControl::OnTriggerExit(ng::Collider& other) {
    ng::GameObject& o = other.gameObject();
    if (o.CompareTag(CabinetItem::kTag)) {
        CabinetItem* leaving = o.GetComponent<CabinetItem>();
        // Hiding turns the cabinet's trigger off, which also ends the contact: not a leave.
        if (!isCabinetHide || !leaving || leaving->stateCabinet) return;
        // Cleared so that HandTargeting shows hand targets again; while it is set, the markers and
        // the hand button stay off.
        isCabinetHide = false;
        ShowCabinetButton(false);
        gameObject().SetLayer(ng::PhysicsLayers::kPlayer);
        SetBodyAlpha(1);
        if (ng::GameObject* s = shadow.Get()) s->SetActive(true);
        ShowPersonalMarkers(true);
        if (CabinetItem* remembered = cabinet_Item.Get()) remembered->Init(true);
        cabinet_Item.Reset();
        SetAnimation();
    } else if (o.CompareTag(MissionInGameController::kTag)) {
        MissionInGameController* spot = o.GetComponent<MissionInGameController>();
        if (!spot) return;
        mission = spot;
        // Lets the next touch open the task again, unless it has been completed by then. Passing
        // None takes the mission button away.
        spot->waiting = false;
        SetActiveMission(MissionIngameName::None);
    }
}
