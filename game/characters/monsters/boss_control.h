#pragma once
// The monsters the player steers in a monster match: BossGrabboControl, BossStiltaControl and
// BossClankoControl. One design on BossManager: the stick (the keyboard's raw axes stand in while
// it is idle) runs the monster, which faces the way it runs; each frame it looks for survivors in
// its attack box that it can see, keeps the nearest as its target and shows the within-reach marker;
// the hand button attacks (a catch with a target, a swing into the void without); a caught survivor
// hangs on the catch point and must be carried into a vent (the nearest one's marker guides the
// player), and every catch is reported to the referee, which declares the win at the last one. The
// night is seen through the monster's own light. Stilta and Clanko aim their arm at the target;
// Grabbo attacks where it stands.
//
// Pooled templates "BossGrabbo_Control", "BossStilta_Control", "BossClanko_Control"
// (monster_templates.cpp), made by the level builder for a monster match; they live for the match.
// While enabled, the monster answers the HUD's hand button (ControlButtonPlayer hooks). The stick,
// the marker and the light are held weakly. Main thread only.
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/match/type_character.h"

namespace ng {
class Rigidbody2D;
namespace render {
class Light2D;
}
}  // namespace ng
class SingleJoystick;

class BossControl : public BossManager {
  public:
    static constexpr float kZeroInput = 1e-10f;  // squared length below which input is none
    static constexpr float kFacing = 0.5f;       // dir_face.x is ±this
    static constexpr float kGlobalLightRadius = 100.0f;
    static inline const ng::Vec2 kMissReach{8, 1};  // the aim point of a swing into the void

    // --- configured in the template ---
    ng::Handle<ng::Rigidbody2D> rb2D;
    ng::Handle<ng::GameObject> warningAttack;  // the within-reach marker (a pulse)
    ng::Handle<ng::GameObject> ik_Attack;      // null for a monster whose arm does not aim
    ng::Handle<ng::render::Light2D> lightBodyNormal;

    // --- state ---
    ng::Handle<SingleJoystick> joystick;
    ng::Vec2 move_arrow{};
    ng::Vec2 dir_face{kFacing, kFacing};
    float minTarget = 0;
    ng::Vec2 targetMiss{};
    // A steering input read in place of the stick and the keyboard while set (tests and tools).
    std::optional<ng::Vec2> pilotInput;

    // The kind the player chose to play this monster as.
    virtual TypeCharacter PlayedAs() const = 0;

    // Replaced operations.
    void SetAnimation() override;
    void SetAttack() override;
    void End_EventAttackExactly() override;
    void End_EventAttackSlip() override;
    void WinState() override;
    void LoseState() override;
    void GlobalLight_Skill() override;
    void Accelation_Skill() override;
    void MoreTime() override;

    // --- the steps of a frame (public for tests) ---
    // Reads the stick (or the keyboard) into move_arrow and starts or stops the run.
    void ReadStick();
    // Finds the survivors in reach and sight, keeps the nearest as the target, shows the marker.
    void Aim();
    bool MarkerShown() const;
    bool TrailOn() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

  private:
    void ShowMarker(bool shown);
    void SetTrail(bool on);
    void FaceX(float x);
    void CheckDataSkill();
    ng::Routine WaitForStick();
};

class BossGrabboControl : public BossControl {
  public:
    BossGrabboControl() { typeBoss = BossType::Grabbo; }
    TypeCharacter PlayedAs() const override { return TypeCharacter::GrabboMonster; }
};

class BossStiltaControl : public BossControl {
  public:
    BossStiltaControl() { typeBoss = BossType::Stilta; }
    TypeCharacter PlayedAs() const override { return TypeCharacter::StiltaMonster; }
};

class BossClankoControl : public BossControl {
  public:
    BossClankoControl() { typeBoss = BossType::Clanko; }
    TypeCharacter PlayedAs() const override { return TypeCharacter::ClankoMonster; }
};
