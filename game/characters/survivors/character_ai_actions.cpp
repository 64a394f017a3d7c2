// CharacterAI's hands, what it touches and leaves (mission spots, cabinets, door switches), working
// a mission spot, hiding, and being caught.
#include <any>

#include "engine/core/engine.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "game/characters/survivors/character_ai.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/sight_line.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"

using ng::Vec2;

// --- hand targets --------------------------------------------------------------------------------

void CharacterAI::RefreshHandTargets() {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return;
    // A free mission spot passed on the way is walked to instead of reached for.
    auto claimSpot = [this](ng::GameObject& o) {
        // Declines everything that is not a mission spot, and spots too while the pause runs,
        // while the bot flees or while it already walks to one, so a claimed destination is not
        // replaced halfway.
        if (Now() <= timeMission || runEscape || runToMission || o.tag() != MissionInGameController::kTag)
            return false;
        // The pause starts before the spot is checked, so a finished or occupied spot also costs
        // it. A spot seen at second 42 keeps others from being looked at until the clock has
        // passed 52.
        timeMission = Now() + kMissionPause;
        MissionInGameController* spot = o.GetComponent<MissionInGameController>();
        if (spot && !spot->completed && !spot->waiting) {
            runToMission = true;
            SetMarker(spot->moveToTarget ? spot->moveToTarget->transform().position()
                                         : o.transform().position());
        }
        return true;
    };
    // With nothing in reach the hands must not fire at what was in reach before.
    targetAction = GatherHandTargets(*physics, Position(), minTarget, claimSpot);
}

// --- using the hands -----------------------------------------------------------------------------

void CharacterAI::HandAttack() {
    if (isAttack || Finished()) return;
    RopeControl* right = ropeRight.Get();
    RopeControl* left = ropeLeft.Get();
    // With both hands out, isAttack makes later calls return at the top until it is cleared
    // elsewhere. This call runs on, but each branch below tests its own hand and so shoots
    // nothing.
    if (right && left && right->isRopeShot && left->isRopeShot) isAttack = true;
    ng::GameObject* t = targetAction.Get();
    if (!t) return;
    const Vec2 at = t->transform().position().xy();
    const std::string& tag = t->tag();
    ng::Random& random = engine().random();
    if (tag == KeyLevel::kFreeTag) {
        // The right hand serves objects and machines, the left one doors. A bot already holding
        // totalBox objects does not reach for another.
        if (!right || right->isRopeShot || currentBox >= totalBox) return;
        // There is no pause for objects: a failed draw is simply repeated on the next call, so the
        // chance only delays the grab a little.
        if (random.Value() < kGrabChance) right->ShootTheRope(at);
    } else if (tag == DoorObject::kArmedTag) {
        if (!left || left->isRopeShot || Now() <= timeDelayOpenDoor) return;
        // Range leaves out its upper bound, hence the + 1: Range(3, 8) gives 3 to 7 whole seconds.
        // The pause is set before the draw, so a failed draw also waits it out instead of being
        // retried next frame.
        timeDelayOpenDoor = Now() + static_cast<float>(random.Range(kDoorPauseMin, kDoorPauseMax + 1));
        if (random.Value() < kDoorChance) left->ShootTheRope(at);
    } else if (tag == MachineController::kTag) {
        if (!right || right->isRopeShot || Now() <= timeTouchMachine) return;
        // Same scheme as for doors, with its own timer: 2 to 5 seconds between tries, whether or
        // not the hand is shot.
        timeTouchMachine = Now() + static_cast<float>(random.Range(kMachinePauseMin, kMachinePauseMax + 1));
        if (random.Value() < kMachineChance) right->ShootTheRope(at);
    }
}

// --- touching things -----------------------------------------------------------------------------

void CharacterAI::OnTriggerEnter(ng::Collider& other) {
    CharacterManager::OnTriggerEnter(other);
    ng::GameObject& o = other.gameObject();
    if (o.CompareTag(MissionInGameController::kTag)) {
        MissionInGameController* spot = o.GetComponent<MissionInGameController>();
        if (!spot || Finished() || !Visible()) return;
        if (!spot->completed && !spot->waiting) {
            // The claim: RefreshHandTargets and this method both pass over a spot that is waiting,
            // so a second bot will not start on it.
            spot->waiting = true;
            mission = spot;
            // Kept apart from mission so that DeadState can tell which claim is this bot's own to
            // give back.
            workedSpot_ = spot;
            isMove = false;
            SetCanMove(false);
            SetAnimation();
            StopRoutine("DelayCompleteMission");
            StartRoutine(DelayCompleteMission(spot), "DelayCompleteMission");
        } else {
            // The spot is done or taken, perhaps since the bot set out for it. It gives up the
            // walk, ignores spots for the pause and roams on.
            timeMission = Now() + kMissionPause;
            MoveToRoaming();
            isMove = true;
            SetCanMove(true);
            runToMission = false;
        }
    } else if (o.CompareTag(CabinetItem::kTag)) {
        CabinetItem* cabinet = o.GetComponent<CabinetItem>();
        // isCanCabinet stays true for a while after the bot comes out, which stops it from hiding
        // again at once in the cabinet it still stands in.
        if (!cabinet || Finished() || !Visible() || cabinet->stateCabinet || isCanCabinet || isCarry) return;
        isCabinetHide = true;
        isCanCabinet = true;
        cabinet_Item = cabinet;
        // Hides where it stands, inside the cabinet's trigger.
        ShowHandBones(false);
        SetShadow(false);
        gameObject().SetLayer(ng::PhysicsLayers::kDefault);
        SetBodyAlpha(0);
        isMove = false;
        SetCanMove(false);
        ShowName(false);
        cabinet->Init(false);
        SetAnimation();
        StopRoutine("DelayHideCabinetAI");
        StartRoutine(DelayHideCabinetAI(), "DelayHideCabinetAI");
    } else if (o.CompareTag(DoorObject::kArmedTag)) {
        RopeControl* left = ropeLeft.Get();
        if (!left || left->isRopeShot || Finished()) return;
        // Touching an armed door shoots the left hand straight away, without the pause and the
        // chance that HandAttack applies.
        targetAction = &o;
        left->ShootTheRope(o.transform().position().xy());
    }
}

void CharacterAI::OnTriggerExit(ng::Collider& other) {
    ng::GameObject& o = other.gameObject();
    if (o.CompareTag(MissionInGameController::kTag)) {
        // Only a hiding bot frees a spot by leaving it. Otherwise the claim stands until the work
        // is done or DeadState returns it.
        if (!isCabinetHide || Finished()) return;
        MissionInGameController* spot = o.GetComponent<MissionInGameController>();
        if (!spot) return;
        mission = spot;
        spot->waiting = false;
    } else if (o.CompareTag(CabinetItem::kTag)) {
        CabinetItem* leaving = o.GetComponent<CabinetItem>();
        // Hiding closes the cabinet's trigger, which also ends the contact: not a leave.
        if (!isCabinetHide || Finished() || !leaving || leaving->stateCabinet) return;
        // DelayHideCabinetAI shows the body again but leaves this flag set; it is cleared here,
        // once the bot has really walked out of the open cabinet. The name label also comes back
        // only here.
        isCabinetHide = false;
        gameObject().SetLayer(ng::PhysicsLayers::kPlayer);
        SetBodyAlpha(1);
        SetShadow(true);
        if (CabinetItem* remembered = cabinet_Item.Get()) remembered->Init(true);
        ShowName(true);
        cabinet_Item.Reset();
        SetAnimation();
    }
}

// --- delayed steps -------------------------------------------------------------------------------

ng::Routine CharacterAI::DelayCompleteMission(ng::Handle<MissionInGameController> spot) {
    co_await GameData::DelayCompleteMission.Wait();
    // The claim is dropped before the event goes out, so a catch from now on does not free a spot
    // that was worked to its end.
    workedSpot_.Reset();
    // The spot may be gone after the wait. No event is posted then, but the bot still walks on.
    if (MissionInGameController* s = spot.Get())
        EventDispatcherExtension::PostEvent(this, EventID::MissionCompleled, std::any(s->missionIngameName));
    MoveToRoaming();
    SetShadow(true);
    ShowName(true);
    runToMission = false;
    isMove = true;
    SetCanMove(true);
}

// Waits twice for the same time: first hidden, then visible but barred from cabinets. At 2.5 s
// each, a bot can hide again 5 s after it went in.
ng::Routine CharacterAI::DelayHideCabinetAI() {
    co_await GameData::DelayHideCabinetAI.Wait();
    gameObject().SetLayer(ng::PhysicsLayers::kPlayer);
    SetBodyAlpha(1);
    ShowHandBones(true);
    SetShadow(true);
    if (CabinetItem* cabinet = cabinet_Item.Get()) cabinet->Init(true);
    runToMission = false;
    isMove = true;
    SetCanMove(true);
    SetAnimation();
    co_await GameData::DelayHideCabinetAI.Wait();
    isCanCabinet = false;
}

// --- caught --------------------------------------------------------------------------------------

void CharacterAI::DeadState(BossType type, ng::Transform* catchPoint) {
    if (Finished()) return;
    CharacterManager::DeadState(type, catchPoint);
    ShowName(false);
    SetTrail(false);
    // Both routines end by letting the bot move again, and hiding also restores its layer and
    // body, so neither may outlive the catch.
    StopRoutine("DelayCompleteMission");
    StopRoutine("DelayHideCabinetAI");
    // The spot it was working is free again: a caught bot never finishes it, and a claim kept for
    // good would shut the player out of that objective for the rest of the night.
    if (MissionInGameController* spot = workedSpot_.Get(); spot && !spot->completed) spot->waiting = false;
    workedSpot_.Reset();
    SetCanMove(false);
    // Caught bots stay caught: no more paths to plan.
    if (ng::nav::PathAgent* agent = aiPath.Get()) agent->SetEnabled(false);
}
