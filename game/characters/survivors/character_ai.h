#pragma once
// CharacterAI: a survivor run by the game (a bot, ids 1 to 5). It wanders the level's roaming grid
// on a path agent, grabs target objects and works machines that come within reach of its hands,
// presses door switches now and then, carries objects home to the start point, heads for free
// mission spots it passes and works them for 2.5 s, hides for 2.5 s in cabinets it walks into,
// flees from monsters that are not carrying anyone, and now and then chats when another survivor is
// near. Within MOVEAI it is roaming, fetching (last 20 s only), delivering, fleeing, walking to or
// working a mission spot, or hiding; a caught bot stays caught for the rest of the match.
//
// The Character_AI pool object's survivor (survivor_templates.cpp), made by the level builder. The
// path agent steers the body; the destination marker is made under the level's targetchar_point
// (LevelController::SetTargetAI) and belongs to the level. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/characters/survivors/character_manager.h"

namespace ng::nav {
class PathAgent;
}
class BossManager;
class LevelController;

class CharacterAI : public CharacterManager {
  public:
    enum class STATECHARACTER_MACHINE : int32_t { IDLE = 0, MOVEAI = 1 };

    static constexpr float kSpeed = 8.0f;
    static constexpr float kArriveDistance = 1.2f;  // the marker counts as reached
    static constexpr float kFetchSeconds = 20.0f;   // countdown from which bots fetch target objects
    static constexpr float kMissionPause = 10.0f;   // mission spots ignored for this long
    static constexpr float kTalkPause = 5.0f;
    static constexpr float kTalkChance = 0.35f;
    static constexpr float kGrabChance = 0.5f;
    static constexpr float kDoorChance = 0.45f;
    static constexpr float kMachineChance = 0.5f;
    static constexpr int kDoorPauseMin = 3, kDoorPauseMax = 7;        // whole seconds, inclusive
    static constexpr int kMachinePauseMin = 2, kMachinePauseMax = 5;  // whole seconds, inclusive
    // The escape draw gives up after this many roaming positions and takes the farthest one found.
    static constexpr int kEscapeDraws = 24;
    // A bot whose path ends short of its marker (the marker cannot be reached) counts as arrived
    // after this long, so it never waits at the end of a dead end for the rest of the match.
    static constexpr float kDeadEndSeconds = 1.0f;
    // A bot that wants to walk but has moved less than kPinnedDistance for kPinnedSeconds is pinned
    // against something the path grid does not know (a closed door, a monster): it takes a detour.
    static constexpr float kPinnedSeconds = 1.5f;
    static constexpr float kPinnedDistance = 0.3f;

    // --- configured in the template ---
    ng::Handle<ng::nav::PathAgent> aiPath;  // moves the bot; also its destination setter

    // --- state ---
    ng::Handle<ng::GameObject> target;   // the destination marker
    ng::Handle<BossManager> bossTarget;  // the last monster seen
    float minTarget = 0;
    std::vector<ng::Handle<ng::Collider>> targetRun;
    ng::Handle<ng::GameObject> objectRaycast;
    STATECHARACTER_MACHINE state_machine = STATECHARACTER_MACHINE::IDLE;
    float balanceSpeed = 2.5f;
    bool runEscape = false;
    bool runToMission = false;
    float timeMission = 0;
    float timeTouchMachine = 0;
    float timeDelayOpenDoor = 0;
    float timeTalk = 0;
    bool isCanCabinet = false;

    // --- replaced operations ---
    void SetAnimation() override;
    void HandAttack() override;
    void WinState() override;
    void LoseState() override;
    void DeadState(BossType type, ng::Transform* catchPoint) override;
    void Accelation_Skill() override;
    void MoreTime() override;

    // --- the steps of a frame (public for tests) ---
    void SetUp();
    void DecideWhereToGo();
    void LookAround();
    void RefreshHandTargets();
    // A roaming position on the far side of the monster at `monster`, by a bounded draw.
    ng::Vec3 EscapePosition(ng::Vec2 monster);
    // The draw itself: roaming positions of the level until one lies beyond the monster as seen
    // from `self`; after kEscapeDraws the one farthest from the monster.
    static ng::Vec3 DrawEscapePosition(LevelController& level, ng::Vec2 self, ng::Vec2 monster);
    ng::Vec2 MarkerPosition() const;
    void SetMarker(ng::Vec3 position);
    bool Visible() const;
    // The agent's maximum speed for the bot's speeds (5.5, or 5.5 plus the boost).
    float AgentSpeed() const { return currentSpeed + plusSpeed - balanceSpeed; }

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(ng::Collider& other) override;
    void OnTriggerExit(ng::Collider& other) override;

  protected:
    ng::Routine DelayCompleteMission(ng::Handle<MissionInGameController> spot);
    ng::Routine DelayHideCabinetAI();

  private:
    LevelController* Level() const;
    ng::Vec2 Position() const;
    void MoveToRoaming();
    void SetCanMove(bool canMove);
    bool CanMove() const;
    bool ReachedMarker();
    bool StandsAtPathEnd();
    void WatchProgress();
    void SetTrail(bool on);
    bool TrailOn() const;
    void FaceX(float x);
    void ShowName(bool shown);
    void SetShadow(bool shown);
    float Now() const;

    // The spot this bot claimed and works now (empty when it works none).
    ng::Handle<MissionInGameController> workedSpot_;
    double deadEndSince_ = -1;
    double pathEndSince_ = -1;
    ng::Vec2 progressAt_{};
    double progressSince_ = 0;
};
