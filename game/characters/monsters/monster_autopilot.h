#pragma once
// MonsterAutopilot: plays the player's monster with the AI monster's logic, through the player's own
// controls: it holds the gamepad stick (InputSystem::InjectStick) along a path and presses the hand
// action, which the HUD's hand button turns into the monster's attack. Its goals, first match:
//   vent     carrying: the vent chosen at the catch (the drop is the monster's own)
//   catch    a survivor within reach and in sight (the monster's marker shows): press the hand
//   chase    the nearest survivor in the detection box, sight or not (the path finds the way)
//   roam     a roaming position of the level, a new one on arrival or when the way is lost
// Autoplay (game/automation) attaches it to the monster's object; it plans on a path agent of its own
// that never moves the body (canMove false) and reads the desired velocity. Main thread only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Collider;
namespace nav {
class PathAgent;
}
}  // namespace ng
class BossControl;

class MonsterAutopilot : public ng::Component {
  public:
    enum class Goal { None, Vent, Catch, Chase, Roam };
    static const char* ToString(Goal goal);

    static constexpr float kArriveDistance = 1.2f;
    static constexpr float kMinSteer = 0.05f;
    static constexpr float kPressGap = 0.3f;  // seconds between two presses of the hand action
    // Steering without getting this far for this long: the way is lost; a new roaming position.
    static constexpr float kPinnedSeconds = 1.5f;
    static constexpr float kPinnedDistance = 0.3f;

    Goal goal() const { return goal_; }
    ng::Vec2 destination() const { return destination_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    BossControl* Monster() const;
    void Choose(BossControl& me);
    void PickRoaming(BossControl& me);
    void Steer(ng::Vec2 input);
    void PressHand();
    void WatchProgress(BossControl& me);

    ng::Handle<ng::nav::PathAgent> agent_;
    ng::Handle<ng::GameObject> marker_;
    Goal goal_ = Goal::None;
    ng::Vec2 destination_{};
    ng::Vec2 roaming_{};
    bool hasRoaming_ = false;
    ng::Vec2 lastSteer_{};
    bool pressing_ = false;
    double lastPress_ = -1;
    ng::Vec2 progressAt_{};
    double progressSince_ = 0;
    std::vector<ng::Handle<ng::Collider>> found_;
};
