#pragma once
// Behaviours placed in task layouts for the look only; none of them touches a puzzle.
#include "engine/core/component.h"
#include "engine/core/math.h"

// Marks a task layout's root; no state and no behaviour.
class MissionPopupController : public ng::Component {};

// Turns its object every frame by XSpeed, YSpeed, ZSpeed degrees about the world axes. A flat UI
// shows only the turn about z.
class rotate : public ng::Component {
  public:
    float XSpeed = 2, YSpeed = 2, ZSpeed = 2;
    void OnUpdate() override;
};

// At creation swaps each child's position with that of a child picked at random (possibly itself),
// in child order.
class RandomChild : public ng::Component {
  public:
    void OnCreate() override;
};

// Turns its object about z at rotateSpeed degrees per second: clockwise while it moves right (x
// increasing, or x unchanged and y increasing), anticlockwise otherwise, standing still included.
// The direction is looked at every frame while canCheckDirectionRotate is set.
class RotateObjectController : public ng::Component {
  public:
    float rotateSpeed = 1;
    bool canCheckDirectionRotate = true;
    void OnStart() override;
    void OnUpdate() override;
    bool clockwise() const { return clockwise_; }

  private:
    ng::Vec3 last_{};
    bool clockwise_ = false;
};
