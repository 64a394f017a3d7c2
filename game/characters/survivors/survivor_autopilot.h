#pragma once
// SurvivorAutopilot: plays the player's survivor with the bots' logic and the player's goals, through
// the player's own controls: it holds the gamepad stick (InputSystem::InjectStick) along a path and
// presses the hand action when the survivor's hand target is worth taking. Its goals, first match:
//   working   standing on the mission spot it claimed (second night): still for the bots' 2.5 s, then
//             the spot's task is reported done, as a bot's is
//   fleeing   a monster that carries nobody in sight: the bots' escape draw, until there
//   home      carrying: the start point
//   end       the end point, once it is open (third night)
//   machine   the nearest machine with stages left (third night)
//   spot      the nearest free mission spot (second night)
//   fetch     the nearest target object still lying in the level (first night)
//   roam      a roaming position, like a bot
// Autoplay (game/automation) attaches it to the Character_Control object; it plans on a path agent
// of its own that never moves the body (canMove false) and reads the desired velocity.
// Main thread only.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng::nav {
class PathAgent;
}
class CharacterControl;
class LevelController;
class MissionInGameController;

class SurvivorAutopilot : public ng::Component {
  public:
    enum class Goal { None, Working, Fleeing, Home, End, Machine, Spot, Fetch, Roam };
    static const char* ToString(Goal goal);

    static constexpr float kArriveDistance = 1.2f;
    static constexpr float kDeadEndSeconds = 1.0f;
    static constexpr float kPressGap = 0.3f;  // seconds between two presses of the hand action
    static constexpr float kMinSteer = 0.05f;
    // Steering without getting this far for this long: pinned (a closed door); a detour follows.
    static constexpr float kPinnedSeconds = 1.5f;
    static constexpr float kPinnedDistance = 0.3f;

    Goal goal() const { return goal_; }
    ng::Vec2 destination() const { return destination_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    CharacterControl* Survivor() const;
    void Choose(CharacterControl& me, LevelController& level);
    bool SeesHunter(CharacterControl& me, ng::Vec2& monster) const;
    void WorkSpot(MissionInGameController& spot);
    void Steer(ng::Vec2 input);
    void PressHand(CharacterControl& me);
    bool Arrived();
    void WatchProgress(ng::Vec2 at, LevelController& level);

    ng::Handle<ng::nav::PathAgent> agent_;
    ng::Handle<ng::GameObject> marker_;
    Goal goal_ = Goal::None;
    ng::Vec2 destination_{};
    ng::Vec2 lastSteer_{};
    bool pressing_ = false;
    double lastPress_ = -1;
    double deadEndSince_ = -1;
    double workingSince_ = -1;
    ng::Handle<MissionInGameController> workedSpot_;
    ng::Vec2 progressAt_{};
    double progressSince_ = 0;
    double detourUntil_ = -1;
};
