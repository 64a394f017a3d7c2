#pragma once
// The monsters the game runs in a survivor match: BossGrabbo (first night), BossStilta (second) and
// BossClanko (the later nights). One design on BossManager: a path agent walks the monster over the
// level's path grid towards a destination marker; each frame the monster looks for survivors in its
// detection box (chased without needing sight) and in its attack box (attacked when no wall is in
// the way), wanders the roaming grid when it sees nobody, runs a caught survivor to the vent nearest
// the catch, and stops to scan door switches. The three differ only in their forced-miss chance and
// whether the arm aims (kinds below).
//
// Pooled templates "BossGrabboAI", "BossStiltaAI", "BossClankoAI" (monster_templates.cpp). The
// destination marker is made under the level's targetchar_point (or at the scene root without a
// level) and belongs to the level; the monster holds it weakly. The path agent plans on its own
// timer (PathAgent::repathInterval / repathDistance), never because of this class each frame.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/characters/monsters/boss_manager.h"

namespace ng::nav {
class PathAgent;
}

class BossAI : public BossManager {
  public:
    static constexpr float kArriveDistance = 1.2f;  // the marker counts as reached
    static constexpr float kWalkSpeedDivisor = 2.5f;
    static constexpr float kMissOffsetX = 1.5f;
    static constexpr float kMissOffsetY = 0.5f;
    static constexpr int kRoamingDraws = 8;  // draws for a roaming position away from the monster
    // A walking monster that stays this close to one spot for this long has lost its way (pushed
    // against something, or sent where its path cannot end): it picks another roaming position.
    static constexpr float kStallSeconds = 1.5f;
    static constexpr float kStallDistance = 0.3f;
    static constexpr const char* kAimConstraint = "aim_attack";

    // --- configured in the template ---
    ng::Handle<ng::nav::PathAgent> aiPath;
    ng::Handle<ng::GameObject> ik_Attack;  // null for a monster whose arm does not aim
    float missChance = 0.35f;

    // --- state ---
    std::vector<ng::Handle<ng::Collider>> targetRun;
    std::vector<ng::Handle<ng::GameObject>> lstTargetPursue;
    float minTargetAttack = 0;
    float minTargetPursue = 0;
    ng::Handle<ng::GameObject> target;  // the destination marker
    ng::Vec2 targetMiss{};

    // Replaced operations.
    void SetAnimation() override;
    void SetAttack() override;
    void MoreTime() override;
    void End_EventAttackExactly() override;
    void End_EventAttackSlip() override;
    void ScanState() override;
    void EndScanEvent() override;
    void WinState() override;
    void LoseState() override;

    // The decision cycle's parts, in frame order.
    void LookForSurvivors();
    void Move();
    // The marker onto a random roaming position, preferably one beyond arrival distance that the
    // path grid connects to the monster.
    void MoveMarkerToRoaming();
    // A walk that cannot reach its marker picks another (see kStallSeconds); dt in seconds.
    void CheckWay(float dt);
    // Times a walk lost its way and another roaming position was picked.
    int32_t lostWays = 0;

    void OnStart() override;
    void OnUpdate() override;

  protected:
    ng::Vec2 Position() const;
    ng::Vec2 MarkerPosition() const;
    void SetMarker(ng::Vec3 position);
    void SetCanMove(bool canMove);
    void StopAgent();
    void FaceX(float direction);

  private:
    // The grid region of a point (-1: blocked or no grid).
    int RegionOf(ng::Vec2 point);
    void ResetStall();

    bool warnedRoaming_ = false;
    float stallTime_ = 0;
    ng::Vec2 stallFrom_{};
    const void* regionsOf_ = nullptr;  // the grid the region labels were made for
    std::vector<int> regions_;
};

class BossGrabbo : public BossAI {
  public:
    BossGrabbo() {
        typeBoss = BossType::Grabbo;
        missChance = 0.2f;
    }
};

class BossStilta : public BossAI {
  public:
    BossStilta() {
        typeBoss = BossType::Stilta;
        missChance = 0.35f;
    }
};

class BossClanko : public BossAI {
  public:
    BossClanko() {
        typeBoss = BossType::Clanko;
        missChance = 0.35f;
    }
};
