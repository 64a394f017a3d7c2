/*
 * Plays the monster by injecting stick and hand input once per update. Each update releases the
 * last press, stops if the match is decided or the monster is busy, and otherwise lets Choose set
 * goal_ and destination_. The destination moves a marker object that the path agent follows, and
 * the agent's desired velocity becomes the stick direction. WatchProgress then checks that the
 * body really moves and switches to a roaming point if it does not. OnStart has to run first,
 * since without the agent OnUpdate only releases the hand.
 */
#include "game/characters/monsters/monster_autopilot.h"

#include "engine/core/engine.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/colliders_2d.h"
#include "engine/platform/input.h"
#include "game/characters/monsters/boss_control.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"

using ng::Vec2;

namespace {
// Limits the search for a roaming point that is far enough away; after eight near ones the last is
// used anyway.
constexpr int kRoamingDraws = 8;
}

const char* MonsterAutopilot::ToString(Goal goal) {
    switch (goal) {
        case Goal::None:
            return "None";
        case Goal::Vent:
            return "Vent";
        case Goal::Catch:
            return "Catch";
        case Goal::Chase:
            return "Chase";
        case Goal::Roam:
            return "Roam";
    }
    return "";
}

BossControl* MonsterAutopilot::Monster() const {
    return gameObject().GetComponent<BossControl>();
}

void MonsterAutopilot::OnStart() {
    auto* agent = gameObject().AddComponent<ng::nav::PathAgent>();
    agent->canMove = false;  // plans only: the stick moves the monster
    agent->endReachedDistance = 0.2f;
    if (auto* feet = gameObject().GetComponent<ng::CircleCollider2D>()) agent->bodyOffset = feet->offset();
    LevelController* lc = MatchLevel();
    if (lc) agent->SetGrid(&lc->pathGrid);
    ng::GameObject* parent = lc ? lc->targetchar_point.Get() : nullptr;
    // The agent takes a transform as its destination, so plain points such as a vent or a roaming
    // position need an object to stand for them.
    ng::GameObject* marker = engine().CreateObject("AutopilotTarget", parent);
    marker->transform().SetPosition(transform().position());
    agent->SetDestination(&marker->transform());
    agent_ = agent;
    marker_ = marker;
    progressAt_ = transform().position().xy();
    progressSince_ = engine().time().time;
}

void MonsterAutopilot::OnDisable() {
    // Injected input stays in force until it is changed, so both stick and hand are released here;
    // the monster would otherwise keep walking with the autopilot off.
    Steer({});
    if (pressing_)
        if (auto* input = engine().GetSystem<ng::InputSystem>())
            input->InjectAction(ng::InputAction::Hand, false);
    pressing_ = false;
}

void MonsterAutopilot::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    // Done before any early return, so a press lasts exactly from one update to the next, whatever
    // state the monster enters.
    if (pressing_ && input) input->InjectAction(ng::InputAction::Hand, false);
    pressing_ = false;
    BossControl* me = Monster();
    ng::nav::PathAgent* agent = agent_.Get();
    if (!me || !agent) return;
    if (me->isWin || me->isLose || level::MatchDecided()) {
        goal_ = Goal::None;
        Steer({});
        return;
    }
    // Swinging or scanning: the monster takes no input.
    if (me->isAttack || me->isStopMove) {
        Steer({});
        // Standing still is expected here, so the clock restarts; a two-second scan would
        // otherwise exceed the 1.5-second limit and count as being stuck.
        progressAt_ = transform().position().xy();
        progressSince_ = engine().time().time;
        return;
    }
    Choose(*me);
    if (goal_ == Goal::Catch) {
        Steer({});
        PressHand();
        return;
    }
    if (ng::GameObject* m = marker_.Get()) m->transform().SetPosition({destination_.x, destination_.y, 0});
    const Vec2 at = agent->PathPoint();
    Vec2 way = agent->desiredVelocity();
    // At the end of its path the vent's trigger may still be a step away: lean into it.
    if (way.Length() < kMinSteer && goal_ == Goal::Vent) way = destination_ - at;
    if (way.Length() < kMinSteer) {
        Steer({});
        // No direction while roaming means the point is reached or has no path, so another is
        // drawn. A chase just waits.
        if (goal_ == Goal::Roam) PickRoaming(*me);
        return;
    }
    // Normalised, so the stick is pushed fully however small the desired velocity is.
    Steer(way.Normalized());
    WatchProgress(*me);
}

void MonsterAutopilot::Choose(BossControl& me) {
    if (me.isCarry) {
        goal_ = Goal::Vent;
        destination_ = me.startPosMove.xy();
        return;
    }
    if (me.targetAction && me.MarkerShown()) {
        goal_ = Goal::Catch;
        return;
    }
    const Vec2 at = transform().position().xy();
    ng::GameObject* nearest = nullptr;
    float best = 0;
    for (ng::GameObject* o : me.SurvivorsInBox(me.radiusDetect, found_)) {
        const float d = Vec2::Distance(o->transform().position().xy(), at);
        if (!nearest || d < best) {
            nearest = o;
            best = d;
        }
    }
    if (nearest) {
        goal_ = Goal::Chase;
        destination_ = nearest->transform().position().xy();
        return;
    }
    // The current point is kept while roaming continues and is replaced after another goal, or
    // when closer than 1.2 units. This reads the previous goal_, so goal_ is assigned only
    // afterwards.
    if (goal_ != Goal::Roam || !hasRoaming_ || Vec2::Distance(at, roaming_) < kArriveDistance)
        PickRoaming(me);
    goal_ = Goal::Roam;
    destination_ = roaming_;
}

void MonsterAutopilot::PickRoaming(BossControl& me) {
    LevelController* lc = MatchLevel();
    if (!lc) return;
    const Vec2 at = me.transform().position().xy();
    Vec2 p = roaming_;
    for (int i = 0; i < kRoamingDraws; ++i) {
        p = lc->GetPosRoamingGrid().xy();
        if (Vec2::Distance(p, at) >= kArriveDistance) break;
    }
    roaming_ = p;
    hasRoaming_ = true;
    destination_ = p;
    // A new target gets the full time allowance, not what was left from the old one.
    progressAt_ = at;
    progressSince_ = engine().time().time;
}

void MonsterAutopilot::WatchProgress(BossControl& me) {
    const Vec2 at = transform().position().xy();
    const double now = engine().time().time;
    // Distance is measured from the last anchor, not per frame: creeping 0.1 units a second covers
    // only 0.15 in 1.5 seconds and counts as pinned.
    if (Vec2::Distance(at, progressAt_) > kPinnedDistance) {
        progressAt_ = at;
        progressSince_ = now;
        return;
    }
    if (now - progressSince_ < kPinnedSeconds) return;
    // Pinned: try another way (the chase or the vent takes over again on the next frame).
    if (ng::nav::PathAgent* agent = agent_.Get()) agent->SearchPath();
    PickRoaming(me);
    // Marks the new point as current, so Choose keeps it on the next update unless a stronger goal
    // applies.
    goal_ = Goal::Roam;
}

void MonsterAutopilot::Steer(Vec2 input) {
    // Only changes are sent, so lastSteer_ must match what was last injected.
    if (input == lastSteer_) return;
    lastSteer_ = input;
    if (auto* in = engine().GetSystem<ng::InputSystem>()) in->InjectStick(input);
}

void MonsterAutopilot::PressHand() {
    const double now = engine().time().unscaledTime;
    // Unscaled time keeps the gap in real seconds: after a press at 10.0, one at 10.2 is refused
    // and one at 10.4 goes through. Starting lastPress_ at -1 lets a press at time 0 pass.
    if (pressing_ || now - lastPress_ < kPressGap) return;
    if (auto* input = engine().GetSystem<ng::InputSystem>()) {
        input->InjectAction(ng::InputAction::Hand, true);
        pressing_ = true;
        lastPress_ = now;
    }
}
