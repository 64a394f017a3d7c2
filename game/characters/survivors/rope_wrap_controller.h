#pragma once
// RopeWrapController: the rope of one grab hand, drawn as a line from the hand's home (startPos, on
// the survivor's hand bone) through its bend points to the hand, and the hand's way back.
//
// The line is the rope: point 0 is home, the last point is the hand, the points between are bends
// where the rope wraps around wall corners (nearest home first). While the hand flies out
// (isRopeAnchored) every physics step tests the sight line from home to the first point against
// the "Wall" layer: a wall in between adds that wall's nearest corner as a new bend (pushed a
// little off the wall); a first bend that home sees past again, once the rope has swung back
// through straight on the side it wrapped from, is taken off.
// Pull-back: the hand follows the bends towards home (0.2 s), dropping each bend it has passed,
// then runs straight home at 0.65 units per physics step and is parented to startPos again.
//
// Lives on the hand's object with its RopeControl and the LineRenderer (added when missing).
// References are weak; walls need a polygon or box collider for their corners. Physics queries
// need the scene's PhysicsWorld; without one the rope simply never wraps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace ng::render {
class LineRenderer;
class SpriteRenderer;
}  // namespace ng::render

class RopeControl;

class RopeWrapController : public ng::Component {
  public:
    static constexpr const char* WRAPLAYERNAME = "Wall";
    static constexpr float kPathSeconds = 0.2f;   // along the bends on the way back
    static constexpr float kHomeStep = 0.65f;     // straight run home, per physics step
    static constexpr float kHomeReach = 0.01f;    // this close is home
    static constexpr float kPushOutSteps = 5.0f;  // a new bend sits at most this many increments off the wall
    static constexpr float kUnwrapSight =
        0.95f;                            // share of the distance to the second point that must be clear
    static constexpr int kMaxBends = 24;  // a rope tangled past this stops wrapping
    static constexpr const char* kMissingLayerMessage =
        "This script will not work properly unless a layer with name 'RopeWrapLayer' is defined in layer "
        "list! \n"
        "The obstacles that the rope is supposed to wrap around, should be on RopeWrapLayer.";

    ng::Handle<RopeControl> ropeControl;
    ng::Handle<ng::GameObject> startPos;  // the hand's home on the hand bone
    bool isPullDragItem = false;          // the straight run home is on
    bool checkAddPosline = false;         // a pull-back may start
    ng::Handle<ng::render::LineRenderer> ropeLineRenderer;
    std::vector<bool> pivotSwingList;  // per bend: the side the rope swung around it
    bool isRopeAnchored = false;       // out and wrapping
    int32_t pivotsAdded = 0;
    float oldAngle = 0;
    float currentAngle = 0;
    float pushOutIncrement = 0;  // the line's start width / 10
    ng::RaycastHit2D rayToClosestPivotPoint;
    std::vector<ng::Vec3> lstPosMove;  // the way back: bends from the hand towards home

    // Optional looks: a darker, wider line drawn under the rope with the same points, and the
    // glove, turned along the last stretch of rope and shown only while the hand is out.
    ng::Handle<ng::render::LineRenderer> ropeOutline;
    ng::Handle<ng::render::SpriteRenderer> glove;
    std::string gloveOpenArt, gloveClosedArt;

    // The line's phases.
    void RopeIsJustShot();
    void PullDragItem();
    void RopeIsReleased();

    // One physics step of wrapping (done by OnFixedUpdate while anchored; public for tests).
    void WrapStep();
    // One physics step of the straight run home (done by OnFixedUpdate while isPullDragItem).
    void HomeStep();

    // The bend at the middle of three points in degrees: 0 for a straight rope.
    static float BendAngle(ng::Vec2 home, ng::Vec2 p1, ng::Vec2 p2);
    // Test support: the missing-layer message is logged once per run.
    static void ResetMissingLayerWarningForTests();

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

  private:
    ng::Vec2 Home() const;
    ng::Vec2 HandPosition() const;
    void Wrap(const ng::RaycastHit2D& hit, ng::Vec2 home, ng::Vec2 p1);
    void TryUnwrap(ng::Vec2 home);
    void OnPathWaypoint(int index);
    void StartStraightRun();
    void ArriveHome();
    void Draw();

    std::vector<ng::Vec3> pathPoints_;  // start of the way back, then lstPosMove
    std::vector<float> pathLengths_;
    int pathReached_ = 0;
};
