#include "engine/nav/path_agent.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/path_grid.h"
#include "engine/physics/rigidbody_2d.h"

namespace ng::nav {

namespace {
// Grid searches a frame allows between the agents of one grid, and the frames an agent waits
// for a frame without a physics step before it searches in any frame.
constexpr int kSearchesPerFrame = 1;
constexpr int kMaxPendingFrames = 6;
constexpr int kMaxRepairs = 3;
constexpr float kRepairDistance = 2.0f;  // world units
}  // namespace

void PathAgent::SetGrid(const PathGrid* grid) {
    if (grid == grid_) return;
    grid_ = grid;
    path_.clear();
    repathDue_ = true;
}

void PathAgent::SetDestination(Transform* marker) {
    marker_ = marker ? Handle<GameObject>(&marker->gameObject()) : Handle<GameObject>();
    if (marker) point_ = marker->position().xy();
    hasDestination_ = marker != nullptr;
    repathDue_ = true;
}

void PathAgent::SetDestination(Vec2 point) {
    marker_.Reset();
    point_ = point;
    hasDestination_ = true;
    repathDue_ = true;
}

void PathAgent::ClearDestination() {
    marker_.Reset();
    hasDestination_ = false;
    path_.clear();
    reachedEnd_ = false;
    desiredVelocity_ = {};
}

Vec2 PathAgent::destination() const {
    if (GameObject* m = marker_.Get()) return m->transform().position().xy();
    return point_;
}

bool PathAgent::reachedDestination() const {
    return reachedEnd_ && !path_.empty() && Vec2::Distance(path_.back(), destination()) <= endReachedDistance;
}

float PathAgent::remainingDistance() const {
    if (path_.empty()) return std::numeric_limits<float>::infinity();
    if (next_ >= path_.size()) return 0;
    float d = Vec2::Distance(Position(), path_[next_]);
    for (size_t i = next_ + 1; i < path_.size(); ++i) d += Vec2::Distance(path_[i - 1], path_[i]);
    return d;
}

Vec2 PathAgent::Position() const {
    return transform().position().xy() + bodyOffset;
}

Vec2 PathAgent::PathPoint() const {
    return Position();
}

void PathAgent::OnEnable() {
    repathDue_ = true;
    wasMoving_ = false;
}

void PathAgent::OnDisable() {
    desiredVelocity_ = {};
    path_.clear();
    searchPending_ = false;
}

void PathAgent::Plan(Vec2 from, Vec2 to) {
    // In the open the way is the straight line: no search needed (smoothing a searched path
    // would give the same two points).
    if (grid_->IsWalkable(from) && grid_->IsWalkable(to) && grid_->LineIsClear(from, to)) {
        path_.assign({from, to});
        repairs_ = 0;
    } else if (Repair(from, to)) {
        ++repairs_;
    } else {
        // The grid search waits for the frame's update (see OnUpdate); the old path meanwhile.
        if (!searchPending_) pendingFrames_ = 0;
        searchPending_ = true;
        repathDue_ = true;
        return;
    }
    Planned(to);
}

void PathAgent::Planned(Vec2 to) {
    searchPending_ = false;
    next_ = path_.size() > 1 ? 1 : 0;
    plannedFor_ = to;
    plannedAt_ = engine().time().fixedTime;
    repathDue_ = false;
    reachedEnd_ = false;
}

void PathAgent::OnUpdate() {
    if (!searchPending_) return;
    if (!grid_ || !hasDestination_) {
        searchPending_ = false;
        return;
    }
    // A search is the costliest thing an agent does: one a frame between the agents of a grid,
    // in a frame without a physics step when one comes soon (at 60 frames a second one frame in
    // six has none), so it does not land on top of a full one.
    const uint64_t frame = engine().time().frameCount;
    const bool stepless = lastStepFrame_ != frame;
    ++pendingFrames_;
    if (!stepless && pendingFrames_ < kMaxPendingFrames) return;
    if (!grid_->TakeSearch(frame, kSearchesPerFrame)) return;
    const Vec2 to = destination();
    path_ = grid_->Smooth(grid_->FindPath(Position(), to, true));
    repairs_ = 0;
    Planned(to);
}

bool PathAgent::Repair(Vec2 from, Vec2 to) {
    // A destination that moved a little (a marker on someone who walks) and is in a clear line
    // from the old end: the way is the rest of the old path and that line. A few repairs in a row
    // at most, so detours do not pile up.
    if (path_.size() < 2 || repairs_ >= kMaxRepairs || !OnTrack(from) ||
        Vec2::Distance(plannedFor_, to) > kRepairDistance || !grid_->IsWalkable(to) ||
        !grid_->LineIsClear(path_.back(), to))
        return false;
    std::vector<Vec2> way{from};
    way.insert(way.end(), path_.begin() + static_cast<std::ptrdiff_t>(next_), path_.end());
    if (way.size() >= 3 && grid_->LineIsClear(way[way.size() - 2], to)) way.pop_back();
    way.push_back(to);
    path_ = std::move(way);
    return true;
}

bool PathAgent::OnTrack(Vec2 pos) const {
    if (next_ >= path_.size() || !grid_->IsWalkable(pos)) return false;
    return grid_->LineIsClear(pos, path_[next_]);
}

void PathAgent::OnFixedUpdate() {
    lastStepFrame_ = engine().time().frameCount;
    Steer(engine().time().deltaTime);
}

void PathAgent::Steer(float dt) {
    desiredVelocity_ = {};
    const Vec2 pos = Position();
    // A destroyed marker leaves its last position as the destination.
    if (GameObject* m = marker_.Get()) point_ = m->transform().position().xy();

    if (!grid_) {
        if (hasDestination_ && !warnedNoGrid_) {
            log::Warning("PathAgent on \"" + gameObject().name() + "\": no path grid set; it stays put");
            warnedNoGrid_ = true;
        }
    } else if (hasDestination_) {
        const Vec2 goal = point_;
        const double now = engine().time().fixedTime;
        if (repathDue_ || path_.empty() || Vec2::Distance(goal, plannedFor_) > repathDistance) {
            Plan(pos, goal);
        } else if (now - plannedAt_ >= static_cast<double>(repathInterval)) {
            // The timed check: an agent that still sees its next waypoint is on its way and keeps
            // the path; one pushed off it plans again.
            if (OnTrack(pos))
                plannedAt_ = now;
            else
                Plan(pos, goal);
        }
    }

    if (!path_.empty() && hasDestination_) {
        while (next_ + 1 < path_.size() && Vec2::Distance(pos, path_[next_]) <= pickNextWaypointDistance)
            ++next_;
        const Vec2 target = path_[next_];
        const Vec2 to = target - pos;
        const float dist = to.Length();
        const bool last = next_ + 1 >= path_.size();
        if (last && dist <= endReachedDistance) {
            reachedEnd_ = true;
        } else {
            reachedEnd_ = false;
            float speed = std::max(maxSpeed, 0.0f);
            if (last) {
                if (slowdownDistance > 0 && dist < slowdownDistance) speed *= dist / slowdownDistance;
                if (dt > 0) speed = std::min(speed, dist / dt);  // land on the end, do not overshoot
            }
            if (dist > 0) desiredVelocity_ = to * (speed / dist);
        }
    }

    Rigidbody2D* rb = GetComponent<Rigidbody2D>();
    if (canMove) {
        if (rb)
            rb->SetVelocity(desiredVelocity_);
        else if (dt > 0)
            transform().Translate(Vec3(desiredVelocity_ * dt, 0));
        wasMoving_ = true;
    } else if (wasMoving_) {
        if (rb) rb->SetVelocity({});
        wasMoving_ = false;
    }
}

}  // namespace ng::nav
