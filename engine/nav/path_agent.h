#pragma once
// PathAgent: walks its object to a destination over a PathGrid, steering the object's Rigidbody2D.
//
// Each physics step (OnFixedUpdate, before the world steps) the agent
//   1. plans a path (grid A*, then string pulling) when it has none, when the destination has moved
//      more than `repathDistance` from the end it planned for, or when, at a check every
//      `repathInterval` seconds, its next waypoint is no longer in a clear straight line (it was
//      pushed off its way). A clear straight line to the destination is the path at once; a
//      destination that moved a little and is in a clear line from the old end extends the old
//      path (three times in a row at most); otherwise the grid is searched in the frame's update
//      step: one search a frame between the agents of a grid, in a frame without a physics step
//      when one comes within six frames. Until then the agent keeps its old path (or stands);
//   2. follows the waypoints, and computes the desired velocity: towards the next waypoint at
//      `maxSpeed`, slowed on the last stretch so it stops on the end instead of overshooting, zero
//      once within `endReachedDistance` of the end;
//   3. when `canMove`, sets the body's velocity to it (moves the transform when there is no
//      Rigidbody2D); when `canMove` turns false it zeroes the body's velocity once and leaves the
//      body alone afterwards.
// A destination the grid cannot reach gets the path to the reachable cell nearest to it.
//
// The grid's clearance is the radius an agent needs around the point that follows the path. A body
// whose collider does not sit on its object's origin (a round collider at the feet) sets
// `bodyOffset` to the collider's centre, so that this centre, not the origin, keeps the clearance;
// otherwise the collider grazes corners the path passes at the clearance and the body sticks.
//
// Ownership: the grid is not owned; it must outlive the agent or be replaced (SetGrid(nullptr)).
// The destination marker is held weakly: when its object is destroyed the agent keeps going to the
// marker's last position.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Rigidbody2D;
}

namespace ng::nav {

class PathGrid;

class PathAgent final : public Component {
  public:
    float maxSpeed = 3.5f;            // world units per second
    bool canMove = true;              // steer the body; when false the agent still plans and reports
    float endReachedDistance = 0.2f;  // the end counts as reached within this distance
    float pickNextWaypointDistance = 0.3f;
    float slowdownDistance = 0.5f;  // on the last stretch, slow down linearly within this
    float repathInterval = 0.5f;    // seconds of game time between plans
    float repathDistance = 0.5f;    // a destination moved this far is planned for at once
    Vec2 bodyOffset{};              // world offset from the object's origin to the point on the path

    void SetGrid(const PathGrid* grid);
    const PathGrid* grid() const { return grid_; }

    // Follow a marker (a transform the game moves around), or go to a fixed point.
    void SetDestination(Transform* marker);
    void SetDestination(Vec2 point);
    void ClearDestination();
    bool hasDestination() const { return hasDestination_; }
    // Where the agent is heading now (the marker's position when it follows one).
    Vec2 destination() const;
    // The point that follows the path: the object's position plus bodyOffset.
    Vec2 PathPoint() const;

    // Plan on the next step, whatever the timers say.
    void SearchPath() { repathDue_ = true; }

    // The velocity the agent wants this step (also while it may not move).
    Vec2 desiredVelocity() const { return desiredVelocity_; }
    // Within endReachedDistance of the end of the current path.
    bool reachedEndOfPath() const { return reachedEnd_; }
    // The end of the path is reached and it is the destination itself (not the nearest reachable
    // cell to an unreachable one).
    bool reachedDestination() const;
    // Length of the rest of the path from the agent; infinite when it has no path.
    float remainingDistance() const;
    bool hasPath() const { return !path_.empty(); }
    // The smoothed path being followed, starting where the agent was when it planned.
    const std::vector<Vec2>& path() const { return path_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

  private:
    Vec2 Position() const;
    void Plan(Vec2 from, Vec2 to);
    // A new path to `to` is in path_.
    void Planned(Vec2 to);
    // The next waypoint is in a clear straight line from pos.
    bool OnTrack(Vec2 pos) const;
    // Extends the current path to a destination that moved a little; false when it cannot.
    bool Repair(Vec2 from, Vec2 to);
    void Steer(float dt);

    const PathGrid* grid_ = nullptr;
    Handle<GameObject> marker_;
    Vec2 point_{};
    bool hasDestination_ = false;

    std::vector<Vec2> path_;
    size_t next_ = 0;
    Vec2 plannedFor_{};
    double plannedAt_ = -1e9;
    bool repathDue_ = true;
    bool reachedEnd_ = false;
    Vec2 desiredVelocity_{};
    bool wasMoving_ = false;
    bool warnedNoGrid_ = false;
    bool searchPending_ = false;  // a grid search is wanted (run by OnUpdate)
    int pendingFrames_ = 0;       // frames it has waited
    uint64_t lastStepFrame_ = 0;  // frame of the last physics step
    int repairs_ = 0;             // paths extended since the last search or straight line
};

}  // namespace ng::nav
