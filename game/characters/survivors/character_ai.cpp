// CharacterAI: set-up, the per-frame cycle, where to go, looking around, the animation choice, end
// poses, the speed boost and more time. Hands, touches and the delayed steps are in
// character_ai_actions.cpp.
#include "game/characters/survivors/character_ai.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/name_label.h"
#include "game/data/game_data.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/target_key_level.h"

using ng::Vec2;
using ng::Vec3;

// --- helpers -------------------------------------------------------------------------------------

LevelController* CharacterAI::Level() const {
    // Null without a level, so callers test the result before using it.
    return LevelController::Exists() ? LevelController::Instance() : nullptr;
}

Vec2 CharacterAI::Position() const {
    return transform().position().xy();
}

float CharacterAI::Now() const {
    return static_cast<float>(engine().time().time);
}

Vec2 CharacterAI::MarkerPosition() const {
    // Without a marker the answer is the bot's own position, which makes the distance to the
    // marker 0.
    ng::GameObject* m = target.Get();
    return m ? m->transform().position().xy() : Position();
}

void CharacterAI::SetMarker(Vec3 position) {
    // The height is dropped: the marker stays on the z = 0 plane whatever position is passed in.
    if (ng::GameObject* m = target.Get()) m->transform().SetPosition({position.x, position.y, 0});
    // A new destination gets the full dead-end wait; time spent stuck at the previous one must not
    // count towards it.
    deadEndSince_ = -1;
}

void CharacterAI::MoveToRoaming() {
    if (LevelController* lc = Level()) SetMarker(lc->GetPosRoamingGrid());
}

void CharacterAI::SetCanMove(bool canMove) {
    if (ng::nav::PathAgent* agent = aiPath.Get()) agent->canMove = canMove;
}

bool CharacterAI::CanMove() const {
    const ng::nav::PathAgent* agent = aiPath.Get();
    // A bot without an agent counts as standing still, which also keeps WatchProgress and the
    // mission check from acting on it.
    return agent && agent->canMove;
}

bool CharacterAI::Visible() const {
    ng::GameObject* s = shadow.Get();
    // A bot that has no shadow object counts as visible.
    return !s || s->activeSelf();
}

void CharacterAI::SetShadow(bool shown) {
    if (ng::GameObject* s = shadow.Get()) s->SetActive(shown);
}

void CharacterAI::ShowName(bool shown) {
    if (NameLabel* label = nameDisplay.Get()) label->gameObject().SetActive(shown);
}

bool CharacterAI::TrailOn() const {
    const ng::anim::SkeletonAfterimage* g = ghost.Get();
    return g && g->enabled();
}

void CharacterAI::SetTrail(bool on) {
    if (ng::anim::SkeletonAfterimage* g = ghost.Get()) g->SetEnabled(on);
}

void CharacterAI::FaceX(float x) {
    // Overwrites the whole horizontal scale, so x carries the size as well as the direction;
    // OnUpdate passes 1 or -1.
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get())
        if (ng::anim::Skeleton* s = ske->skeleton()) s->scaleX = x;
}

// Not const: it runs the dead-end clock, so it has to be asked frame after frame for the wait to
// build up. A deadEndSince_ below 0 means the clock is stopped.
bool CharacterAI::ReachedMarker() {
    if (Vec2::Distance(Position(), MarkerPosition()) < kArriveDistance) return true;
    // A marker the grid cannot reach: the agent stops at the nearest reachable cell. Standing there
    // a moment counts as arriving, or the bot would wait at the dead end for the rest of the match.
    const ng::nav::PathAgent* agent = aiPath.Get();
    const bool deadEnd =
        agent && agent->hasPath() && agent->reachedEndOfPath() && !agent->reachedDestination();
    if (!deadEnd) {
        deadEndSince_ = -1;
        return false;
    }
    const double now = engine().time().time;
    if (deadEndSince_ < 0) deadEndSince_ = now;
    return now - deadEndSince_ >= kDeadEndSeconds;
}

// Looser than the dead-end test in ReachedMarker: a path end that is also the destination counts
// too, since standing at the walking point without touching the spot is just what OnUpdate wants
// to notice. It has its own clock, which SetMarker does not reset.
bool CharacterAI::StandsAtPathEnd() {
    const ng::nav::PathAgent* agent = aiPath.Get();
    if (!agent || !agent->hasPath() || !agent->reachedEndOfPath()) {
        pathEndSince_ = -1;
        return false;
    }
    const double now = engine().time().time;
    if (pathEndSince_ < 0) pathEndSince_ = now;
    return now - pathEndSince_ >= kDeadEndSeconds;
}

// Finds a bot that wants to move but is held in place. progressAt_ is an anchor, not last frame's
// position, so slow creeping adds up and counts as progress once it exceeds kPinnedDistance.
void CharacterAI::WatchProgress() {
    const double now = engine().time().time;
    const Vec2 at = Position();
    const ng::nav::PathAgent* agent = aiPath.Get();
    const bool wants = agent && agent->canMove && agent->desiredVelocity().Length() > 1.0f;
    // A bot at rest renews the anchor as well, so time spent standing on purpose is not held
    // against it when it sets off.
    if (!wants || Vec2::Distance(at, progressAt_) > kPinnedDistance) {
        progressAt_ = at;
        progressSince_ = now;
        return;
    }
    if (now - progressSince_ < kPinnedSeconds) return;
    // Restarting the clock gives the detour a full kPinnedSeconds; otherwise a bot still stuck
    // would draw a new position every frame.
    progressSince_ = now;
    // The detour is reached like an escape position before the bot heads on.
    runEscape = true;
    runToMission = false;
    MoveToRoaming();
}

// --- set-up --------------------------------------------------------------------------------------

void CharacterAI::OnStart() {
    CharacterManager::OnStart();
    SetUp();
}

void CharacterAI::SetUp() {
    totalBox = 1;
    currentSpeed = kSpeed;
    if (!aiPath) aiPath = GetComponent<ng::nav::PathAgent>();
    LevelController* lc = Level();
    // With no level the bot makes a marker of its own, so the agent has something to follow in
    // either case.
    ng::Transform* marker = lc ? lc->SetTargetAI() : &engine().CreateObject("TargetCharAI")->transform();
    target = &marker->gameObject();
    if (ng::nav::PathAgent* agent = aiPath.Get()) {
        // A grid the agent already has is kept; the level's grid only fills the gap, and does so
        // before the destination is set.
        if (!agent->grid() && lc) agent->SetGrid(&lc->pathGrid);
        // The agent is given the marker's transform, so later steering just moves the marker. As
        // for the interval below, id 3 adds 0.111 seconds, while ids 0 and 8 both add nothing and
        // share a beat.
        agent->SetDestination(marker);
        // Bots plan on their own beat, so that six of them do not all plan in the same frame.
        agent->repathInterval += 0.037f * static_cast<float>(id_Player % 8);
    } else {
        ng::log::Warning("Bot " + gameObject().name() + ": no path agent; it cannot move");
    }
    // DecideWhereToGo does nothing in any other state.
    state_machine = STATECHARACTER_MACHINE::MOVEAI;
    MoveToRoaming();
    SetCanMove(true);
}

// --- every frame ---------------------------------------------------------------------------------

void CharacterAI::OnUpdate() {
    ng::nav::PathAgent* agent = aiPath.Get();
    if (agent) {
        // Speed and facing are handled ahead of the Finished and mission returns, so a bot on a
        // mission still turns the way it walks.
        agent->maxSpeed = AgentSpeed();
        if (agent->canMove) {
            // Exactly 0 matches neither branch, so a bot walking straight up or down keeps its
            // last facing.
            const float vx = agent->desiredVelocity().x;
            if (vx > 0)
                FaceX(1);
            else if (vx < 0)
                FaceX(-1);
        }
    }
    if (Finished()) return;
    // On a mission the rest of the frame is skipped, so nothing below moves the marker away from
    // the spot.
    if (runToMission) {
        // A spot whose walking point the bot stands at (or cannot reach) without touching the spot
        // would hold it for the rest of the match: give up on it.
        if (CanMove() && StandsAtPathEnd()) {
            runToMission = false;
            // Moves timeMission kMissionPause ahead of now, at the same moment as the bot is sent
            // elsewhere.
            timeMission = Now() + kMissionPause;
            MoveToRoaming();
        }
        return;
    }
    const bool moving = CanMove();
    const bool running =
        stateAnim == STATE_ANIM_CHARACTER::RUN || stateAnim == STATE_ANIM_CHARACTER::RUNCARRY;
    // Without a speed bonus the trail is left as it is. Starting it needs a running animation, but
    // stopping needs only that the bot stands, so a change of animation on the move does not cut
    // it off.
    if (plusSpeed != 0) {
        if (moving && !TrailOn() && running) SetTrail(true);
        if (!moving && TrailOn()) SetTrail(false);
    }
    // Must be set before DecideWhereToGo, whose SetAnimation call chooses between run and idle by
    // it.
    isMove = moving;
    // Comes before the decision so that a detour started here, with runEscape set, is respected in
    // the same frame.
    WatchProgress();
    DecideWhereToGo();
    RefreshHandTargets();
}

void CharacterAI::DecideWhereToGo() {
    if (state_machine != STATECHARACTER_MACHINE::MOVEAI) return;
    if (stateAnim == STATE_ANIM_CHARACTER::IDLE) SetAnimation();
    LevelController* lc = Level();
    // SetUp makes totalBox 1, so a bot with currentBox 0 roams or fetches here, and one with 1
    // takes the other branch and heads for the start point.
    if (currentBox < totalBox) {
        if (ReachedMarker()) {
            // Arriving ends a flight too, so an empty-handed bot goes on looking around.
            runEscape = false;
            if (lc && level::SecondsLeft() <= kFetchSeconds && !lc->lstCurrentKeyAIMove.empty()) {
                const auto& keys = lc->lstCurrentKeyAIMove;
                KeyLevel* key =
                    keys[static_cast<size_t>(engine().random().Range(0, static_cast<int>(keys.size())))]
                        .Get();
                // The list may hold a key that no longer exists; the bot then roams instead.
                if (key)
                    SetMarker(key->transform().position());
                else
                    MoveToRoaming();
            } else {
                MoveToRoaming();
            }
        }
    } else {
        // Without a start point, home is where the bot stands, and a marker elsewhere is left
        // alone unless the bot is escaping.
        TargetKeyLevel* start = lc ? lc->startPoint.Get() : nullptr;
        const Vec2 home = start ? start->transform().position().xy() : Position();
        const bool markerHome = Vec2::Distance(MarkerPosition(), home) < 1e-3f;
        if (runEscape || markerHome) {
            // Reaching an escape position ends the flight; on the next frame neither condition
            // holds and the marker goes to the start point.
            if (ReachedMarker()) {
                MoveToRoaming();
                runEscape = false;
            }
        } else if (start) {
            SetMarker(start->transform().position());
        }
    }
    HandAttack();
    // Skipped during a flight, so the escape position is kept until the bot reaches it instead of
    // being redrawn at each sight of the monster.
    if (!runEscape) LookAround();
}

void CharacterAI::LookAround() {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return;
    const std::vector<ng::Collider*> found =
        physics->OverlapBoxAll(Position(), radiusDetect, 0, layerComunicate);
    // Replaces the previous look's finds, so an empty look empties the list.
    targetRun.assign(found.begin(), found.end());
    for (ng::Collider* c : found) {
        ng::GameObject& o = c->gameObject();
        // Overwritten for each collider, so after the loop it holds the last one found, whatever
        // its tag.
        objectRaycast = &o;
        if (o.CompareTag("Boss")) {
            BossManager* monster = o.GetComponent<BossManager>();
            if (!monster) continue;
            bossTarget = monster;
            // A monster that is carrying someone is still remembered as bossTarget but does not
            // start a flight.
            const bool carrying = monster->stateAnim == STATE_ANIM_BOSS::IDLECARRY ||
                                  monster->stateAnim == STATE_ANIM_BOSS::RUNCARRY;
            // runEscape is tested again inside the loop: with two monsters in the box the first
            // one sets the escape position and the second does not replace it. runToMission is
            // cleared because OnUpdate would otherwise return before steering the flight.
            if (!carrying && !runEscape) {
                runEscape = true;
                runToMission = false;
                SetMarker(EscapePosition(o.transform().position().xy()));
            }
        } else if (o.CompareTag("Player") && &o != &gameObject()) {
            if (Now() > timeTalk) {
                // The pause starts whether or not the bot talks, so the chance is drawn once per
                // kTalkPause and not on every frame, nor once for each survivor nearby.
                timeTalk = Now() + kTalkPause;
                if (engine().random().Value() < kTalkChance) CharacterTalk();
            }
        }
    }
}

Vec3 CharacterAI::EscapePosition(Vec2 monster) {
    LevelController* lc = Level();
    // Without a level the escape position is the bot's own place.
    return lc ? DrawEscapePosition(*lc, Position(), monster) : Vec3{Position(), 0};
}

// Looks for a position on the bot's side of the monster, judged by x alone. With the bot at x 2
// and the monster at x 5, a draw at x 4 is returned at once, while one at x 7 is only remembered
// by its distance.
Vec3 CharacterAI::DrawEscapePosition(LevelController& lc, Vec2 self, Vec2 monster) {
    const bool monsterRight = monster.x > self.x;
    Vec3 farthest = lc.GetPosRoamingGrid();
    // Below any real distance, so the first rejected draw is recorded.
    float farthestDistance = -1;
    // Bounded: a level without room beyond the monster gets the farthest position drawn.
    for (int draw = 0; draw < kEscapeDraws; ++draw) {
        // The first pass reuses the position drawn above, so kEscapeDraws is the total number of
        // draws.
        const Vec3 p = draw == 0 ? farthest : lc.GetPosRoamingGrid();
        if (monsterRight ? p.x < monster.x : p.x > monster.x) return p;
        const float d = Vec2::Distance(p.xy(), monster);
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = p;
        }
    }
    return farthest;
}

// --- animation -----------------------------------------------------------------------------------

void CharacterAI::SetAnimation() {
    // Idle is the answer when the bot neither moves nor carries; moving while carrying has to be
    // tested first, or the plain run would take its place.
    STATE_ANIM_CHARACTER want = STATE_ANIM_CHARACTER::IDLE;
    const char* trigger = ParametersCharacter::Idle_param;
    if (isMove && isCarry) {
        want = STATE_ANIM_CHARACTER::RUNCARRY;
        trigger = ParametersCharacter::RunCarry_param;
    } else if (isMove) {
        want = STATE_ANIM_CHARACTER::RUN;
        trigger = ParametersCharacter::Run_param;
    } else if (isCarry) {
        want = STATE_ANIM_CHARACTER::IDLECARRY;
        trigger = ParametersCharacter::IdleCarry_param;
    }
    // Fires on a change only. DecideWhereToGo calls this on each frame spent in IDLE, and a
    // standing bot must not set off the idle trigger again each time.
    if (stateAnim != want) FireTrigger(trigger);
}

// --- end poses, skills, more time ----------------------------------------------------------------

void CharacterAI::WinState() {
    CharacterManager::WinState();
    SetCanMove(false);
    // Ended here because OnUpdate returns at Finished, before its own trail step.
    SetTrail(false);
}

void CharacterAI::LoseState() {
    CharacterManager::LoseState();
    SetCanMove(false);
    SetTrail(false);
}

void CharacterAI::Accelation_Skill() {
    percentAnimSpeed = 0.5f;
    GameData* data = GameData::I();
    // Without game data there is no bonus, and OnUpdate then leaves the trail alone.
    plusSpeed = data ? data->statsCharacter.skillplayer.plusSpeedMove : 0;
}

void CharacterAI::MoreTime() {
    CharacterManager::MoreTime();
    // The animator is reset before SetAnimation, so the trigger goes to the fresh graph and is not
    // wiped by the reset.
    if (ng::anim::Animator* a = animator.Get()) {
        a->Rebind();
        a->Update(0);
    }
    // Set by hand because SetAnimation below reads it before OnUpdate can refresh it; the bot
    // resumes with RUNCARRY if isCarry is still set, otherwise with RUN.
    isMove = true;
    SetCanMove(true);
    isWin = false;
    SetAnimation();
}
