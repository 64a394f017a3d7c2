#pragma once
// CharacterControl: the survivor the player steers. It runs by the on-screen stick (the keyboard's
// raw axes stand in while the stick is idle), shows which thing its grab hands would take (the red
// ring for a target object or a machine, the blue one for a door switch), fires the matching hand
// on the hand button, hides in cabinets by the cabinet button, opens mini-tasks at mission spots,
// reports reaching the end point, and comes back after a revive with five seconds of protection
// (on the "Default" layer, which monsters do not see, blinking).
//
// It is the Character_Control pool object's survivor (id 0), made by the level builder in a
// survivor match and by the tutorial scene; it lives for the match. The HUD, the stick and the
// markers are held weakly. While it is enabled it answers the HUD's hand and cabinet buttons
// (ControlButtonPlayer hooks). Main thread only.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/enums.h"

namespace ng::render {
class Light2D;
}
class GamePlayMenu;
class SingleJoystick;
enum class BossType : int32_t;

// What the survivor asks of the tutorial scene: its activeMission and its HUD's mission button.
// The tutorial installs the calls while it lives and clears them when it goes.
struct SurvivorTutorialLink {
    std::function<void(MissionIngameName)> setActiveMission;
    std::function<void(bool)> activeMissionButton;
    static SurvivorTutorialLink& Current();
};

class CharacterControl : public CharacterManager {
  public:
    static constexpr float kSpeed = 8.0f;
    static constexpr float kZeroInput = 1e-10f;  // squared length below which input is none
    static constexpr float kImmortalSeconds = 5.0f;
    static constexpr float kBlinkSeconds = 0.2f;
    static constexpr float kBlinkAlpha = 0.6f;
    static constexpr float kGlobalLightRadius = 100.0f;

    ng::Handle<ng::GameObject> warningBlue;  // shown while a door switch is the hand target
    ng::Handle<ng::GameObject> warningRed;   // shown while a target object or a machine is
    ng::Handle<ng::render::Light2D> lightBodyNormal;
    float timeImmortal = 0;  // protection left after a revive
    float alphaColor = 0;
    ng::Handle<ng::GameObject> arrowDisplay;  // the survivor's own pointer
    ng::Handle<GamePlayMenu> gameplaymenu;
    bool tutorialPlayMenu = false;  // the tutorial HUD is present (the tutorial scene)
    ng::Handle<SingleJoystick> joystick;
    ng::Vec2 move_arrow{};
    ng::Vec2 dir_face{1, 1};
    float minTarget = 0;
    BossType deadByBossType{};  // None: the monster kind that caught the survivor, for the defeat popup

    void Init();
    void SetJoystick(SingleJoystick* stick);

    // --- replaced operations ---
    void SetAnimation() override;
    void HandAttack() override;
    void CabinetHide() override;
    void CheckHandDragDone() override;
    void WinState() override;
    void LoseState() override;
    void DeadState(BossType type, ng::Transform* catchPoint) override;
    void Revive() override;
    void GlobalLight_Skill() override;
    void Accelation_Skill() override;
    void MoreTime() override;
    void HandleAnimationStateEvent(ng::anim::TrackEntry& entry, const ng::anim::Event& e) override;

    // --- the steps of a frame (public for tests) ---
    // Finds the hand targets in reach and sight, picks the nearest and shows its marker.
    void HandTargeting();
    // Reads the stick (or the keyboard) into move_arrow and starts or stops the run.
    void ReadStick();
    // A point the hands can be aimed at; also the reticle's place.
    bool HasTarget() const { return static_cast<bool>(targetAction); }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void OnTriggerEnter(ng::Collider& other) override;
    void OnTriggerExit(ng::Collider& other) override;

  private:
    bool Visible() const;
    bool Steerable() const;
    void SetTrail(bool on);
    bool TrailOn() const;
    void ShowMarker(const ng::Handle<ng::GameObject>& marker, bool shown);
    bool MarkerShown(const ng::Handle<ng::GameObject>& marker) const;
    void HideMarkers();
    bool HandButtonEnabled() const;
    void EnableHandButton(bool enabled);
    void ShowCabinetButton(bool shown);
    void ShowMissionButton(bool shown);
    void SetActiveMission(MissionIngameName kind);
    void ShowPersonalMarkers(bool shown);
    void HideStartPointMarker();
    void FaceX(float x);
    void CheckDataSkill();
    ng::Routine WaitForStick();
    ng::Routine ReviveRoutine();
};
