#pragma once
// BossManager: the base of every monster, the three the game runs (BossGrabbo, BossStilta,
// BossClanko, boss_ai.h) and the three the player steers. It owns what all monsters share: the state
// flags, the bridge from logical states to skeleton animations (the subclasses fire a trigger of
// ParametersBoss, the graph's state calls StartAnimEvent, which plays the state's animation on
// track 0), the resolution of an attack, carrying a caught survivor to the nearest vent and dropping
// it in, scanning a door switch and opening its door, letting go of a revived player, and the end
// poses. The subclasses decide when to move and when to attack; their replacements call the base
// first.
//
// A monster is a pooled scene object (monster_templates.cpp) made by the level builder at match
// start; it lives for the match. Every reference to another object is weak: a part the template
// lacks makes the step that needs it do nothing. Main thread only.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/foundation/pooling_manager.h"
#include "game/match/match_environment.h"

namespace ng {
class Collider;
class Engine;
namespace anim {
class Animator;
class SkeletonAfterimage;
class SkeletonRenderer;
class TrackEntry;
struct Event;
}  // namespace anim
}  // namespace ng

class CharacterManager;
class CharacterAudioController;
class CharacterAnimationController;
class DoorObject;
class HolepipeControl;

enum class BossType : int32_t { None = 0, Grabbo = 1, Stilta = 2, Clanko = 3 };
const char* ToString(BossType type);

enum class STATEBOSS_MACHINE : int32_t {
    IDLE = 0,
    WALK = 1,
    RUN = 2,
    ATTACKSLIP = 3,
    ATTACKEXACTLY = 4,
    IDLECARRY = 5,
    RUNCARRY = 6,
};
const char* ToString(STATEBOSS_MACHINE state);

enum class STATE_ANIM_BOSS : int32_t {
    IDLE = 0,
    RUN = 1,
    WALK = 2,
    ATTACKSLIP = 3,
    ATTACKEXACTLY = 4,
    SCAN = 5,
    IDLECARRY = 6,
    RUNCARRY = 7,
    LOSE = 8,
    WIN = 9,
};
const char* ToString(STATE_ANIM_BOSS state);

// Trigger names of the monsters' state graphs (content/graphs/{grabbo,stilta,clanko}.json).
struct ParametersBoss {
    static constexpr const char* Idle_param = "Idle";
    static constexpr const char* Idlecarry_param = "Idle_Carry";
    static constexpr const char* Run_param = "Run";
    static constexpr const char* Runcarry_param = "Run_Carry";
    static constexpr const char* Walk_param = "Walk";
    static constexpr const char* AttackSlip_param = "Attack_Slip";
    static constexpr const char* AttackExactly_param = "Attack_Exactly";
    static constexpr const char* Scan_param = "Scan";
    static constexpr const char* Win_param = "Win";
    static constexpr const char* Lose_param = "Lose";
};

class BossManager : public ng::Component, public MatchActor {
  public:
    // Skeleton animations of the states.
    static inline const std::string Idle = "idle";
    static inline const std::string Run = "run";
    static inline const std::string IdleCarry = "idle_carry";
    static inline const std::string RunCarry = "run_carry";
    static inline const std::string Walk = "walk";
    static inline const std::string AttackSlip = "attack_miss";
    static inline const std::string AttackExactly = "attack";
    static inline const std::string Scan = "scan";
    static inline const std::string Win = "dance";
    static inline const std::string Lose = "lose";
    static constexpr float kMoveTimeScale = 1.2f;
    static constexpr float kCarryTimeScale = 1.5f;
    static constexpr float kDropSeconds = 0.2f;  // the caught survivor slides into the vent

    // --- configured in the template ---
    ng::Handle<ng::anim::SkeletonRenderer> ske_animation;
    ng::Handle<ng::anim::Animator> animator;
    ng::Handle<ng::GameObject> posCaught_character;  // the catch point
    ng::Handle<CharacterAudioController> audioControl;
    ng::Handle<CharacterAnimationController> animationControl;
    ng::Handle<ng::GameObject> posOriginRaycast;  // centre of the attack and detection boxes
    ng::Handle<ng::anim::SkeletonAfterimage> ghost;
    BossType typeBoss = BossType::None;
    float currentSpeed = 0;
    float plusSpeed = 0;
    uint32_t targetLayer = 0;  // survivors that can be seen
    uint32_t layerWall = 0;    // what blocks sight

    // --- state ---
    ng::Handle<CharacterManager> characterCaught;
    int32_t idBoss = 0;
    STATE_ANIM_BOSS stateAnim = STATE_ANIM_BOSS::IDLE;
    STATEBOSS_MACHINE state_machine = STATEBOSS_MACHINE::IDLE;
    bool isWalk = false, isRun = false, isAttack = false, isScan = false, isWin = false, isLose = false;
    bool isHole = false;   // a drop into a vent is under way
    bool isCarry = false;  // a caught survivor hangs on the catch point
    bool isStopMove = false;
    ng::Vec2 radiusAttack{6, 4.5f};
    ng::Vec2 radiusDetect{12, 10};
    std::vector<ng::Handle<ng::Collider>> targetInViewRadius;
    std::vector<ng::Handle<ng::GameObject>> lstTargetAttack;
    ng::Handle<ng::GameObject> targetAction;  // none: the attack will miss
    ng::Handle<ng::GameObject> targetPursue;
    ng::Handle<DoorObject> doorObj;
    ng::Vec3 startPosMove{};  // the vent to carry the caught survivor to
    float skillSpeed = 0;
    float percentAnimSpeed = 0;

    // MatchActor.
    bool IsActiveInMatch() const override;
    void WinState() override;
    void LoseState() override;

    // --- replaced by the AI and player monsters (which call the base first) ---
    virtual void SetAnimation() {}
    virtual void SetAttack() {}
    virtual void HandleAnimationStateEvent(ng::anim::TrackEntry& entry, const ng::anim::Event& e);
    virtual void CheckCharRevive();
    virtual void GlobalLight_Skill() {}
    virtual void Accelation_Skill() {}
    virtual void MoreTime() { isLose = false; }
    virtual void CheckEndGame() { isStopMove = true; }
    virtual void End_EventAttackExactly();
    virtual void End_EventAttackSlip();
    virtual void ScanState();
    virtual void EndScanEvent();

    // --- shared steps ---
    // Stores the state the graph entered and plays its animation.
    void StartAnimEvent(STATE_ANIM_BOSS state);
    void SetAnimationStateEvent();
    void MonsterFootStep_L();
    void MonsterFootStep_R();
    void CharacterTalk();
    // Fires a trigger of ParametersBoss.
    void FireTrigger(const char* trigger);
    // Rebind the state graph and update it by 0 (back to its entry state at once).
    void RebindAnimator();
    // The survivor on the object, or null.
    static CharacterManager* SurvivorOf(const ng::Handle<ng::GameObject>& object);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(ng::Collider& other) override;
    void OnTriggerStay(ng::Collider& other) override;

    // --- senses (also the autoplay's) ---
    // Survivors on targetLayer in a box centred on the ray origin, one entry per survivor; the
    // colliders found go to `found`.
    std::vector<ng::GameObject*> SurvivorsInBox(ng::Vec2 size, std::vector<ng::Handle<ng::Collider>>& found);
    // The straight line from the monster to the survivor crosses nothing on layerWall.
    bool InSight(const ng::GameObject& survivor);

  protected:
    // Shared by the AI monster and the player's (boss_aim.cpp).
    // Aiming: of `inReach`, the survivors in sight go to lstTargetAttack; returns the nearest of
    // them (its distance to `distance`), nullptr for none.
    ng::GameObject* AimAt(const std::vector<ng::GameObject*>& inReach, float& distance);
    // The nearest of the list to `from` (ties keep the earlier one); its distance to `distance`.
    static ng::GameObject* NearestOf(const std::vector<ng::Handle<ng::GameObject>>& list, ng::Vec2 from,
                                     float& distance);
    // The animation the flags ask for: the swing (a catch when targetAction is a survivor, else a
    // slip), on the move (carrying, running or walking), or standing (carrying or not). The carried
    // survivor `caught` takes the carried pose that goes with it.
    void AnimateFromFlags(CharacterManager* caught);

    // The vent drop, once per carried survivor (isHole guards overlapping vents).
    void DropIntoHolepipe(HolepipeControl& vent);
    // A caught survivor the match's end finds on the monster vanishes and frees it.
    void ReleaseAtEnd();

  private:
    void OnPlayerRevive(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};

// The level of the running match, or null (never creates one).
class LevelController;
LevelController* MatchLevel();

// The monster templates of the six pooled monster kinds (monster_templates.cpp).
// The template path of a monster kind ("" for kinds that are not monsters).
const char* MonsterTemplatePath(NamePrefabPool kind);
void RegisterMonsterTemplates(ng::Engine& engine);
