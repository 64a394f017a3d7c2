/*
 * Steers a monster by moving a destination marker that its path agent walks to. Each frame
 * OnUpdate() sets the agent's speed and facing, then LookForSurvivors() picks chase, carry or walk
 * and may start an attack, Move() places the marker for that state, and CheckWay() replaces a
 * marker a walk cannot reach. SetAttack() stops the agent and raises isAttack, which suspends
 * those three steps; the two End_EventAttack handlers release the agent again. The movement flags
 * and state_machine are set together, because the flags choose the animation and state_machine
 * chooses where the marker goes.
 */
#include "game/characters/monsters/boss_ai.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/path_agent.h"
#include "engine/nav/path_grid.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "game/characters/survivors/character_manager.h"
#include "game/match/level_controller.h"

using ng::Vec2;
using ng::Vec3;

// --- set-up --------------------------------------------------------------------------------------

void BossAI::OnStart() {
    BossManager::OnStart();
    if (!aiPath) aiPath = GetComponent<ng::nav::PathAgent>();
    LevelController* lc = MatchLevel();
    // Without a level a free-standing marker is created, so the agent still gets a destination,
    // though MoveMarkerToRoaming() will then leave it where it is.
    ng::Transform* marker = lc ? lc->SetTargetAI() : &engine().CreateObject("TargetCharAI")->transform();
    target = &marker->gameObject();
    if (ng::nav::PathAgent* agent = aiPath.Get()) {
        if (!agent->grid() && lc) agent->SetGrid(&lc->pathGrid);
        agent->SetDestination(marker);
    } else {
        ng::log::Warning("Monster " + gameObject().name() + ": no path agent; it cannot move");
    }
    state_machine = STATEBOSS_MACHINE::WALK;
    isWalk = true;
    MoveMarkerToRoaming();
    SetCanMove(true);
}

// --- helpers -------------------------------------------------------------------------------------

Vec2 BossAI::Position() const {
    return transform().position().xy();
}

// With the marker gone this gives the monster's own position, so distance checks read 0 and the
// marker counts as reached.
Vec2 BossAI::MarkerPosition() const {
    ng::GameObject* m = target.Get();
    return m ? m->transform().position().xy() : Position();
}

void BossAI::SetMarker(Vec3 position) {
    if (ng::GameObject* m = target.Get()) m->transform().SetPosition(position);
}

void BossAI::SetCanMove(bool canMove) {
    if (ng::nav::PathAgent* agent = aiPath.Get()) agent->canMove = canMove;
}

void BossAI::StopAgent() {
    SetCanMove(false);
}

void BossAI::FaceX(float direction) {
    ng::anim::SkeletonRenderer* ske = ske_animation.Get();
    if (ng::anim::Skeleton* s = ske ? ske->skeleton() : nullptr) s->scaleX = direction;
}

// Two points with the same label can be joined by a path on the grid. The labels are cached by the
// grid's address, so walkability changed later in the same grid does not relabel it.
int BossAI::RegionOf(Vec2 point) {
    ng::nav::PathAgent* agent = aiPath.Get();
    const ng::nav::PathGrid* grid = agent ? agent->grid() : nullptr;
    if (!grid) return -1;
    // The grid is scanned once when the level starts; label its regions once per grid.
    if (regionsOf_ != grid) {
        regions_ = grid->LabelRegions();
        regionsOf_ = grid;
    }
    const std::optional<ng::nav::Cell> cell = grid->NearestWalkable(grid->ClampedCell(point), 2);
    if (!cell) return -1;
    // Labels are stored row by row: on a grid 40 cells wide, cell x 3, y 2 has index 2 * 40 + 3 =
    // 83.
    const size_t i = static_cast<size_t>(cell->y * grid->Width() + cell->x);
    return i < regions_.size() ? regions_[i] : -1;
}

// Takes the first draw that is both far enough and in the monster's own region. Failing that it
// settles for the first far draw from another region, and failing that for the last draw, however
// near.
void BossAI::MoveMarkerToRoaming() {
    LevelController* lc = MatchLevel();
    if (!lc) {
        if (!warnedRoaming_)
            ng::log::Warning("Monster " + gameObject().name() + ": no level to roam; it stays put");
        warnedRoaming_ = true;
        return;
    }
    // The new destination gets the full stall time; otherwise time already counted could discard
    // it almost at once.
    ResetStall();
    // A position within arrival distance would be "reached" at once and drawn again next frame; one
    // in a part of the level the grid does not connect (behind closed doors) is never reached.
    ng::nav::PathAgent* agent = aiPath.Get();
    const int here = RegionOf(agent ? agent->PathPoint() : Position());
    Vec3 p{}, fallback{};
    bool haveFallback = false;
    for (int draw = 0; draw < kRoamingDraws; ++draw) {
        p = lc->GetPosRoamingGrid();
        if (Vec2::Distance(p.xy(), Position()) < kArriveDistance) continue;
        // With no region known for the monster (-1) the connection can't be judged, so distance
        // alone decides.
        if (here < 0 || RegionOf(p.xy()) == here) {
            SetMarker(p);
            return;
        }
        if (!haveFallback) fallback = p;
        haveFallback = true;
    }
    // This position may be unreachable; CheckWay() then replaces it once the walk ends short or
    // stalls.
    if (haveFallback) {
        SetMarker(fallback);
        return;
    }
    if (!warnedRoaming_)
        ng::log::Warning("Monster " + gameObject().name() + ": no roaming position farther than " +
                         std::to_string(kArriveDistance) + " after " + std::to_string(kRoamingDraws) +
                         " draws; taking the last one");
    warnedRoaming_ = true;
    SetMarker(p);
}

void BossAI::ResetStall() {
    stallTime_ = 0;
    stallFrom_ = Position();
}

// Gives up a marker on either of two signs: the path ended before its destination, or the monster
// stayed within kStallDistance of stallFrom_ for kStallSeconds. At 0.02 s a frame the second takes
// about 75 frames.
void BossAI::CheckWay(float dt) {
    ng::nav::PathAgent* agent = aiPath.Get();
    const bool walking = state_machine == STATEBOSS_MACHINE::WALK && isWalk && !isAttack && !isScan;
    // Time spent attacking, scanning, chasing or held still must not count as a stalled walk.
    if (!agent || !agent->canMove || !walking) {
        ResetStall();
        return;
    }
    if (Vec2::Distance(Position(), MarkerPosition()) < kArriveDistance) return;  // Move() draws the next
    // The path ends short of the marker: it lies where the grid cannot take the monster.
    const bool cutShort = agent->hasPath() && agent->reachedEndOfPath() && !agent->reachedDestination();
    // Measured from a fixed spot, not from the last frame, so jittering in place still adds up
    // while slow but steady progress restarts the clock.
    if (Vec2::Distance(Position(), stallFrom_) > kStallDistance) {
        stallFrom_ = Position();
        stallTime_ = 0;
    } else {
        stallTime_ += dt;
    }
    if (cutShort || stallTime_ >= kStallSeconds) {
        ++lostWays;
        MoveMarkerToRoaming();
    }
}

// --- the decision cycle --------------------------------------------------------------------------

void BossAI::OnUpdate() {
    if (isStopMove || isWin || isLose) return;
    ng::nav::PathAgent* agent = aiPath.Get();
    if (agent) {
        const bool running =
            state_machine == STATEBOSS_MACHINE::RUN || state_machine == STATEBOSS_MACHINE::RUNCARRY;
        // A currentSpeed of 5 gives 5 when running and 5 / 2.5 = 2 when walking.
        agent->maxSpeed = running ? currentSpeed : currentSpeed / kWalkSpeedDivisor;
        // A stopped agent doesn't turn the monster, so the facing SetAttack() chose holds through
        // the swing. A horizontal speed of 0 also keeps the last facing.
        if (agent->canMove) {
            const float vx = agent->desiredVelocity().x;
            if (vx > 0)
                FaceX(1);
            else if (vx < 0)
                FaceX(-1);
        }
    }
    if (isAttack) return;
    LookForSurvivors();
    Move();
    CheckWay(engine().time().deltaTime);
}

// Changes state only on a transition: the early returns skip SetAnimation() when the matching run
// or walk is already under way. The marker still follows the nearest detected survivor each frame
// of a chase.
void BossAI::LookForSurvivors() {
    const std::vector<ng::GameObject*> detected = SurvivorsInBox(radiusDetect, targetRun);
    // The attack box lies inside the detection box (at the template sizes): nobody detected, nobody
    // in reach, and the second query is saved.
    const bool attackInsideDetect = radiusAttack.x <= radiusDetect.x && radiusAttack.y <= radiusDetect.y;
    std::vector<ng::GameObject*> inReach;
    // The skipped query would have been handed this list, so it is emptied here rather than left
    // with the previous frame's hits.
    if (detected.empty() && attackInsideDetect)
        targetInViewRadius.clear();
    else
        inReach = SurvivorsInBox(radiusAttack, targetInViewRadius);
    lstTargetPursue.clear();
    lstTargetAttack.clear();
    ng::GameObject* aimed = nullptr;
    // A carrying monster gathers no targets, so both lists stay empty and control falls to the
    // carry branch below.
    if (!isCarry) {
        for (ng::GameObject* o : detected) lstTargetPursue.emplace_back(o);
        aimed = AimAt(inReach, minTargetAttack);
    }
    const Vec2 at = Position();
    if (aimed && !isAttack) {
        targetAction = aimed;
        SetAttack();
    }
    if (!lstTargetPursue.empty()) {
        // SetAttack() just above may have raised isAttack; the marker and movement flags must then
        // stay as they are.
        if (isAttack) return;
        ng::GameObject* chased = NearestOf(lstTargetPursue, at, minTargetPursue);
        targetPursue = chased;
        SetMarker(chased->transform().position());
        if (!lstTargetAttack.empty() || isRun) return;
        isWalk = false;
        isRun = true;
        state_machine = isCarry ? STATEBOSS_MACHINE::RUNCARRY : STATEBOSS_MACHINE::RUN;
    } else {
        if (isAttack) return;
        if (isCarry) {
            if (isRun) return;
            isWalk = false;
            isRun = true;
            state_machine = STATEBOSS_MACHINE::RUNCARRY;
        } else {
            if (isWalk) return;
            isWalk = true;
            isRun = false;
            state_machine = STATEBOSS_MACHINE::WALK;
            // The marker still lies where the chased survivor was last detected, so the monster
            // walks there first and draws a roaming position only if it has already arrived.
            if (Vec2::Distance(at, MarkerPosition()) < kArriveDistance) MoveMarkerToRoaming();
        }
    }
    SetAnimation();
}

// Acts on the state chosen by LookForSurvivors(). Where stateAnim lags behind that state, the
// animation is requested again each frame until it catches up.
void BossAI::Move() {
    const Vec2 at = Position();
    const bool nearMarker = Vec2::Distance(at, MarkerPosition()) < kArriveDistance;
    switch (state_machine) {
        case STATEBOSS_MACHINE::WALK:
            if (stateAnim != STATE_ANIM_BOSS::WALK) SetAnimation();
            if (nearMarker) MoveMarkerToRoaming();
            break;
        case STATEBOSS_MACHINE::RUN:
            if (stateAnim != STATE_ANIM_BOSS::RUN) SetAnimation();
            // Having caught up without attacking, for instance with a wall between, the monster is
            // sent elsewhere; if the survivor is still detected, the next frame puts the marker
            // back on it.
            if (ng::GameObject* chased = targetPursue.Get();
                chased && Vec2::Distance(at, chased->transform().position().xy()) < kArriveDistance)
                MoveMarkerToRoaming();
            break;
        case STATEBOSS_MACHINE::RUNCARRY:
            if (stateAnim != STATE_ANIM_BOSS::RUNCARRY) SetAnimation();
            // The marker stays on the vent: the agent stops on it and the vent's trigger takes the
            // survivor. Bouncing it to a roaming position near the vent would replan every frame.
            SetMarker(startPosMove);
            break;
        case STATEBOSS_MACHINE::IDLECARRY:
            SetMarker(startPosMove);
            if (Vec2::Distance(at, startPosMove.xy()) < kArriveDistance) {
                MoveMarkerToRoaming();
                SetAnimation();
            }
            break;
        case STATEBOSS_MACHINE::ATTACKSLIP:
        case STATEBOSS_MACHINE::ATTACKEXACTLY:
            break;
        case STATEBOSS_MACHINE::IDLE:
            if (nearMarker) {
                MoveMarkerToRoaming();
                SetAnimation();
            }
            break;
    }
}

// --- attacking -----------------------------------------------------------------------------------

void BossAI::SetAttack() {
    // The flags and targetAction must be settled before SetAnimation(), which reads them to choose
    // between a catch and a miss.
    if (isAttack || isScan) return;
    isAttack = true;
    StopAgent();
    isWalk = isRun = false;
    if (ng::GameObject* aimed = targetAction.Get()) {
        const Vec2 t = aimed->transform().position().xy();
        const float x = transform().position().x;
        if (x > t.x)
            FaceX(-1);
        else if (x < t.x)
            FaceX(1);
        // With missChance 0.35 a draw of 0.2 misses and one of 0.6 hits.
        const float v = engine().random().Value();
        ng::GameObject* ik = ik_Attack.Get();
        if (v < missChance) {
            // The miss lands on the monster's side of the survivor: from x 10 against a survivor
            // at (6, 2) it aims at (7.5, 2.5). Clearing targetAction is what makes
            // AnimateFromFlags() play the slip.
            targetMiss = {x > t.x ? t.x + kMissOffsetX : t.x - kMissOffsetX, t.y + kMissOffsetY};
            targetAction = {};
            if (ik) ik->transform().SetPosition({targetMiss.x, targetMiss.y, 0});
        } else if (ik) {
            ik->transform().SetPosition({t.x, t.y, 0});
        }
    }
    SetAnimation();
}

void BossAI::SetAnimation() {
    CharacterManager* caught = characterCaught.Get();
    // Before a catch is recorded in characterCaught, the survivor being attacked stands in.
    if (!caught) caught = SurvivorOf(targetAction);
    AnimateFromFlags(caught);
}

void BossAI::End_EventAttackExactly() {
    // Read before the base step, so nothing that step changes can affect the answer.
    const bool hadTarget = static_cast<bool>(SurvivorOf(targetAction));
    BossManager::End_EventAttackExactly();
    if (!hadTarget) {
        // The survivor was taken away during the swing (a revive): without this the monster would
        // stay frozen in its attack for the rest of the match.
        End_EventAttackSlip();
        return;
    }
    state_machine = STATEBOSS_MACHINE::RUNCARRY;
    SetCanMove(true);
}

// With isWalk already true, LookForSurvivors() returns early when nobody is detected, so it is
// Move() that requests the walk animation.
void BossAI::End_EventAttackSlip() {
    BossManager::End_EventAttackSlip();
    state_machine = STATEBOSS_MACHINE::WALK;
    isWalk = true;
    SetCanMove(true);
}

// --- scan, end, more time ------------------------------------------------------------------------

void BossAI::ScanState() {
    BossManager::ScanState();
    // Read after the base step, so the agent follows whatever isStopMove is by then.
    SetCanMove(!isStopMove);
}

void BossAI::EndScanEvent() {
    BossManager::EndScanEvent();
    SetCanMove(!isStopMove);
}

void BossAI::WinState() {
    BossManager::WinState();
    // OnUpdate() returning early on isWin doesn't touch canMove, so the agent has to be stopped
    // here.
    StopAgent();
}

void BossAI::LoseState() {
    BossManager::LoseState();
    StopAgent();
}

// Leaves the attack, movement and carry flags as it finds them; SetAnimation() comes after the
// rebind and picks the animation from those flags.
void BossAI::MoreTime() {
    isLose = false;
    RebindAnimator();
    isWin = false;
    SetCanMove(true);
    SetAnimation();
}
