#pragma once
// MissionInGameController: a mission spot, where a survivor performs one kind of mini-task. On the
// second night each spot is an objective: it is open until a survivor claims it (waiting), and done
// for good when a MissionCompleled of its kind arrives, which counts one objective. On the other
// nights of a match it is inert: its trigger is off and it shows its done picture. In the tutorial
// (no match referee) it is always open.
//
// Part of the level template (tag "Mission", a trigger). Its picture sits on a child so that its
// pulse does not move the trigger; the picture's visibility reaches this component through a
// VisibilityRelay. Listens for MissionCompleled and Lose from its start-up to its destruction.
#include <any>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/enums.h"
#include "game/data/mission_ingame_data.h"

namespace ng {
class Collider;
namespace render {
class SpriteRenderer;
}
}  // namespace ng

class MissionInGameController : public ng::Component {
  public:
    static constexpr const char* kTag = "Mission";
    static constexpr float kPulseScale = 1.12f;
    static constexpr float kPulseSeconds = 0.6f;

    MissionIngameName missionIngameName = MissionIngameName::None;
    bool randomMission = false;
    ng::Handle<ng::render::SpriteRenderer> missionSprite;
    ng::Handle<ng::Collider> myBox;
    std::optional<MissionIngameInfo> info;
    bool completed = false;
    bool waiting = false;
    ng::Handle<ng::GameObject> waypoint;
    ng::Handle<ng::GameObject> moveToTarget;

    // Looks up the kind's pictures and puts the spot in its starting look.
    void SetupStart();
    void CompleteMission(MissionIngameName kind);
    void CheckPointMission();
    void ShowWaypoint(bool shown);
    // The picture's pulse is running.
    bool pulsing() const;

    void OnStart() override;
    void OnDestroy() override;
    // From the picture's VisibilityRelay.
    void OnPictureVisibility(bool visible);

  private:
    void OnMissionCompleled(ng::Component* sender, const std::any& param);
    void OnLose(ng::Component* sender, const std::any& param);
    void ShowPicture(const std::string& art);
    void StartPulse();
    void StopPulse();
    bool listening_ = false;
    bool pulsing_ = false;
};
