/*
 * Turns the survivor's situation into a goal and destination, then into a stick direction and hand
 * presses fed to the input system. An update releases the last press, checks for being stuck, lets
 * Choose set goal_ and destination_, moves a marker object there and steers by the velocity of the
 * path agent that targets the marker. OnStart sets up that agent and marker. The dead-end timer
 * runs inside Arrived, and code that draws a new flee or roam destination clears it.
 */
#include "game/characters/survivors/survivor_autopilot.h"

#include <any>

#include "engine/core/engine.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_ai.h"
#include "game/characters/survivors/character_control.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/door_object.h"
#include "game/match/game_controller.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"

using ng::Vec2;

namespace {

// Empty handles and unwanted entries are skipped, so the result is null when nothing qualifies. On
// equal distances the earlier entry wins.
template <class T>
T* NearestOf(const std::vector<ng::Handle<T>>& list, Vec2 from, bool (*wanted)(const T&)) {
    T* best = nullptr;
    float bestDistance = 0;
    for (const auto& h : list) {
        T* t = h.Get();
        if (!t || !wanted(*t)) continue;
        const float d = Vec2::Distance(from, t->transform().position().xy());
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

bool MachineLeft(const MachineController& m) {
    return m.numberActive > 0;
}
bool SpotFree(const MissionInGameController& s) {
    return !s.completed && !s.waiting;
}
bool KeyLying(const KeyLevel& k) {
    return k.gameObject().activeInHierarchy() && k.gameObject().CompareTag(KeyLevel::kFreeTag);
}

}  // namespace

const char* SurvivorAutopilot::ToString(Goal goal) {
    switch (goal) {
        case Goal::None:
            return "None";
        case Goal::Working:
            return "Working";
        case Goal::Fleeing:
            return "Fleeing";
        case Goal::Home:
            return "Home";
        case Goal::End:
            return "End";
        case Goal::Machine:
            return "Machine";
        case Goal::Spot:
            return "Spot";
        case Goal::Fetch:
            return "Fetch";
        case Goal::Roam:
            return "Roam";
    }
    return "None";
}

CharacterControl* SurvivorAutopilot::Survivor() const {
    return gameObject().GetComponent<CharacterControl>();
}

void SurvivorAutopilot::OnStart() {
    auto* agent = gameObject().GetComponent<ng::nav::PathAgent>();
    if (!agent) agent = gameObject().AddComponent<ng::nav::PathAgent>();
    agent->canMove = false;  // plans only: the stick moves the survivor
    agent->endReachedDistance = 0.3f;
    // Paths are planned for the feet circle, which sits above the root's origin by its own radius.
    agent->bodyOffset = {0, kSurvivorFeetRadius};
    LevelController* lc = LevelController::Exists() ? LevelController::Instance() : nullptr;
    if (lc) agent->SetGrid(&lc->pathGrid);
    // Without a level the marker is a fresh object, so the agent has a destination transform
    // either way.
    ng::Transform* marker = lc ? lc->SetTargetAI() : &engine().CreateObject("TargetCharAI")->transform();
    marker_ = &marker->gameObject();
    agent->SetDestination(marker);
    agent_ = agent;
}

// Steer sends changes only, so the stick must be zeroed here or the last direction would stay
// injected.
void SurvivorAutopilot::OnDisable() {
    Steer({});
}

void SurvivorAutopilot::OnUpdate() {
    CharacterControl* me = Survivor();
    LevelController* lc = LevelController::Exists() ? LevelController::Instance() : nullptr;
    auto* input = engine().GetSystem<ng::InputSystem>();
    // A press lasts from one update to the next. Releasing it ahead of the early returns below
    // keeps the hand action from staying down when the match ends or the survivor finishes.
    if (pressing_ && input) {
        input->InjectAction(ng::InputAction::Hand, false);
        pressing_ = false;
    }
    // An inactive shadow object stops the autopilot as a finished survivor does; a missing one
    // does not.
    const ng::GameObject* shadow = me ? me->shadow.Get() : nullptr;
    if (!me || !lc || me->Finished() || (shadow && !shadow->activeSelf()) || level::MatchDecided()) {
        goal_ = Goal::None;
        Steer({});
        return;
    }
    // Runs before Choose, so that a detour set here is already in force when Choose looks at goal_
    // and detourUntil_.
    WatchProgress(me->transform().position().xy(), *lc);
    Choose(*me, *lc);
    if (goal_ == Goal::Working) {
        Steer({});
        return;
    }
    if (ng::GameObject* m = marker_.Get()) m->transform().SetPosition({destination_.x, destination_.y, 0});
    const ng::nav::PathAgent* agent = agent_.Get();
    Vec2 want = agent ? agent->desiredVelocity() : Vec2{};
    // Still planning (or at the end): head straight for the goal rather than stand.
    if (want.Length() < kMinSteer &&
        Vec2::Distance(me->transform().position().xy(), destination_) > kArriveDistance &&
        (!agent || !agent->hasPath()))
        want = destination_ - me->transform().position().xy();
    // Any velocity of at least kMinSteer becomes full stick tilt; the agent's speed is not passed
    // on, just its direction.
    Steer(want.Length() < kMinSteer ? Vec2{} : want.Normalized());
    PressHand(*me);
}

// True within kArriveDistance, or once the path has ended short of the goal for kDeadEndSeconds.
// If the end is first seen at 10.0 s, calls from 11.0 s on return true; a call that finds the path
// unfinished clears the timer. A missing survivor counts as arrived.
bool SurvivorAutopilot::Arrived() {
    CharacterControl* me = Survivor();
    if (!me) return true;
    if (Vec2::Distance(me->transform().position().xy(), destination_) < kArriveDistance) return true;
    const ng::nav::PathAgent* agent = agent_.Get();
    const bool deadEnd = agent && agent->hasPath() && agent->reachedEndOfPath();
    if (!deadEnd) {
        deadEndSince_ = -1;
        return false;
    }
    const double now = engine().time().time;
    if (deadEndSince_ < 0) deadEndSince_ = now;
    return now - deadEndSince_ >= kDeadEndSeconds;
}

// Takes the first suitable monster in the overlap result, not the nearest. A monster carrying
// somebody is passed over, and the output stays untouched when the result is false.
bool SurvivorAutopilot::SeesHunter(CharacterControl& me, Vec2& monster) const {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return false;
    for (ng::Collider* c :
         physics->OverlapBoxAll(me.transform().position().xy(), me.radiusDetect, 0, me.layerComunicate)) {
        if (!c->gameObject().CompareTag("Boss")) continue;
        const BossManager* boss = c->gameObject().GetComponent<BossManager>();
        if (!boss || boss->stateAnim == STATE_ANIM_BOSS::IDLECARRY ||
            boss->stateAnim == STATE_ANIM_BOSS::RUNCARRY)
            continue;
        monster = c->gameObject().transform().position().xy();
        return true;
    }
    return false;
}

void SurvivorAutopilot::WatchProgress(Vec2 at, LevelController& level) {
    const double now = engine().time().time;
    // A zero stick counts as progress, so standing still on purpose never triggers a detour.
    // Otherwise the reference point moves only after more than 0.3 units: creeping 0.2 units in
    // 1.5 s still counts as pinned.
    if (lastSteer_ == Vec2{} || Vec2::Distance(at, progressAt_) > kPinnedDistance) {
        progressAt_ = at;
        progressSince_ = now;
        return;
    }
    if (now - progressSince_ < kPinnedSeconds) return;
    // Restarting the clock gives the new direction a full kPinnedSeconds before another detour can
    // be drawn.
    progressSince_ = now;
    goal_ = Goal::Roam;
    destination_ = level.GetPosRoamingGrid().xy();
    deadEndSince_ = -1;
    detourUntil_ = now + kPinnedSeconds;
}

void SurvivorAutopilot::WorkSpot(MissionInGameController& spot) {
    // The bots' way of working a spot: stand in it, then report its task done.
    const double now = engine().time().time;
    // A different spot restarts the wait, so time spent on one is not credited to another.
    if (workedSpot_.Get() != &spot) {
        workedSpot_ = &spot;
        workingSince_ = now;
    }
    if (now - workingSince_ < GameData::DelayCompleteMission.seconds) return;
    // Forgetting the spot before posting means a further call starts a new wait instead of posting
    // the event on each update.
    workedSpot_.Reset();
    EventDispatcherExtension::PostEvent(this, EventID::MissionCompleled, std::any(spot.missionIngameName));
}

// The order of the tests is the priority: the first match sets goal and destination and returns. A
// branch whose target is missing falls through to the next, down to roaming.
void SurvivorAutopilot::Choose(CharacterControl& me, LevelController& lc) {
    const Vec2 at = me.transform().position().xy();
    const ModeGameType night = level::Night();
    GameController* gc = level::Referee();

    MissionInGameController* claimed = me.mission.Get();
    if (night == ModeGameType::Night2 && gc && gc->activeMission != MissionIngameName::None && claimed &&
        claimed->waiting && !claimed->completed) {
        goal_ = Goal::Working;
        WorkSpot(*claimed);
        return;
    }
    // Leaving the working state drops the elapsed time, so a later claim waits in full.
    workedSpot_.Reset();

    // Keeps the drawn escape point until it is reached; otherwise a monster in view would cause a
    // new draw each update.
    if (goal_ == Goal::Fleeing && !Arrived()) return;
    // Only a running detour holds out against the goals below, the sighting of a monster included.
    // Once detourUntil_ passes, roaming yields to any of them.
    if (goal_ == Goal::Roam && engine().time().time < detourUntil_ && !Arrived()) return;
    Vec2 monster;
    if (SeesHunter(me, monster)) {
        goal_ = Goal::Fleeing;
        destination_ = CharacterAI::DrawEscapePosition(lc, at, monster).xy();
        deadEndSince_ = -1;
        return;
    }

    if (me.currentBox >= me.totalBox) {
        if (TargetKeyLevel* start = lc.startPoint.Get()) {
            goal_ = Goal::Home;
            destination_ = start->transform().position().xy();
            return;
        }
    }
    if (night == ModeGameType::Night3) {
        TargetMoveEndLevel* end = lc.targetMoveEnd.Get();
        // While the end point is inactive, the third night goes on with the machines, and roams
        // when none has stages left.
        if (end && end->gameObject().activeInHierarchy()) {
            goal_ = Goal::End;
            destination_ = end->transform().position().xy();
            return;
        }
        if (MachineController* m = NearestOf(lc.listMachineIngame, at, &MachineLeft)) {
            goal_ = Goal::Machine;
            destination_ = m->transform().position().xy();
            return;
        }
    }
    if (night == ModeGameType::Night2)
        if (MissionInGameController* spot = NearestOf(lc.listMissionIngame, at, &SpotFree)) {
            goal_ = Goal::Spot;
            // A spot may name a separate object to walk to; its own position is the fallback.
            ng::GameObject* walkTo = spot->moveToTarget.Get();
            destination_ = (walkTo ? walkTo->transform() : spot->transform()).position().xy();
            return;
        }
    if (night == ModeGameType::Night1)
        if (KeyLevel* key = NearestOf(lc.lstKey, at, &KeyLying)) {
            goal_ = Goal::Fetch;
            destination_ = key->transform().position().xy();
            return;
        }
    // An unfinished roam keeps its destination, so a new position is drawn only on arrival or when
    // coming from another goal.
    if (goal_ != Goal::Roam || Arrived()) {
        goal_ = Goal::Roam;
        destination_ = lc.GetPosRoamingGrid().xy();
        deadEndSince_ = -1;
    }
}

// Remembers the last direction to avoid repeated injections; WatchProgress reads the same value to
// tell whether the survivor is trying to move.
void SurvivorAutopilot::Steer(Vec2 input) {
    if (input == lastSteer_) return;
    lastSteer_ = input;
    if (auto* in = engine().GetSystem<ng::InputSystem>()) in->InjectStick(input);
}

void SurvivorAutopilot::PressHand(CharacterControl& me) {
    ng::GameObject* target = me.targetAction.Get();
    if (!target || pressing_) return;
    // Unscaled time keeps the gap between presses at 0.3 real seconds whatever the game's time
    // scale.
    const double now = engine().time().unscaledTime;
    if (now - lastPress_ < kPressGap) return;
    const std::string& tag = target->tag();
    // A lying object is worth a press only with room left to carry it; machines and armed doors
    // qualify regardless of the load.
    const bool worth = (tag == KeyLevel::kFreeTag && me.currentBox < me.totalBox) ||
                       tag == MachineController::kTag || tag == DoorObject::kArmedTag;
    if (!worth) return;
    if (auto* input = engine().GetSystem<ng::InputSystem>()) {
        input->InjectAction(ng::InputAction::Hand, true);
        pressing_ = true;
        lastPress_ = now;
    }
}
