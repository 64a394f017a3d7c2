#pragma once
// CharacterManager: the base of every survivor, the one the player steers (CharacterControl) and
// the bots (CharacterAI). It owns what all survivors share: identity and skin, the state flags,
// carrying one target object, the sequence that runs when a monster catches the survivor, the end
// poses, and the bridge from logical states to skeleton animations: the subclasses fire a trigger
// of ParametersCharacter on the state graph, the graph's state calls StartAnimEvent when it starts,
// and that plays the state's skeleton animation on track 0.
//
// A survivor is a pooled scene object (templates "Character_Control" and "Character_AI",
// survivor_templates.h) made by the level builder at match start; it lives for the match. Every
// reference to another object is weak: a part the template lacks makes the step that needs it do
// nothing. The shadow object doubles as the visibility flag: it is inactive exactly while the
// survivor hides in a cabinet. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/match/match_environment.h"

namespace ng {
class Collider;
class Engine;
class PhysicsWorld;
class Rigidbody2D;
namespace anim {
class Animator;
class SkeletonAfterimage;
class SkeletonRenderer;
class TrackEntry;
struct Event;
}  // namespace anim
}  // namespace ng

class KeyLevel;
class CabinetItem;
class MissionInGameController;
class RopeControl;
class NameLabel;
class CharacterAudioController;
class CharacterAnimationController;
enum class BossType : int32_t;

enum class STATE_ANIM_CHARACTER : int32_t {
    IDLE = 0,
    RUN = 1,
    IDLECARRY = 2,
    RUNCARRY = 3,
    DEAD = 4,
    WIN = 5,
    LOSE = 6,
    CAUGHTIDLE = 7,
    CAUGHTRUN = 8,
};
const char* ToString(STATE_ANIM_CHARACTER state);

// Trigger names of the survivor's state graph (content/graphs/survivor.json).
struct ParametersCharacter {
    static constexpr const char* Idle_param = "Idle";
    static constexpr const char* Run_param = "Run";
    static constexpr const char* IdleCarry_param = "Idle_carry";
    static constexpr const char* RunCarry_param = "Run_carry";
    static constexpr const char* Dead_param = "Dead";
    static constexpr const char* Win_param = "Win";
    static constexpr const char* Lose_param = "Lose";
    static constexpr const char* CaughtIdle_param = "Caught_idle";
    static constexpr const char* CaughtRun_param = "Caught_run";
};

// Skin name prefixes: a body skin is the prefix followed by the decimal skin number.
struct CharSkinPath {
    static constexpr const char* CharacterControlPath = "Char/B";  // the player's skin set
    static constexpr const char* CharacterAIPath = "Char/A";       // the bot-only skin set
    static constexpr const char* ItemsPath = "Item/item";          // a carried object in the hands
};

class CharacterManager : public ng::Component, public MatchActor {
  public:
    // Skeleton animations of the states, on track 0.
    static inline const std::string IdleCarry = "idle_item";
    static inline const std::vector<std::string> Run = {"run_grabhand", "run_grabhand2"};
    static inline const std::vector<std::string> RunCarry = {"run_item", "run_item2"};
    static inline const std::string Dead = "fx";
    static inline const std::vector<std::string> Win = {"dance_1", "dance_2", "dance_3",
                                                        "dance_4", "dance_5", "dance_6"};
    static inline const std::string Lose = "lose";
    static inline const std::string Caughtidle = "caught_idle";
    static inline const std::string Caughtrun = "caught_run";
    static constexpr float kRunTimeScale = 1.7f;

    // --- configured in the template ---
    ng::Handle<ng::Rigidbody2D> rb2D;
    ng::Handle<ng::Collider> myBox;
    ng::Handle<ng::anim::SkeletonRenderer> ske_animation;
    ng::Handle<ng::anim::Animator> animator;
    ng::Handle<ng::GameObject> boneHandRight, boneHandLeft;  // the hands' sight lines start here
    ng::Handle<RopeControl> ropeRight;                       // takes target objects, works machines
    ng::Handle<RopeControl> ropeLeft;                        // presses door switches
    ng::Handle<ng::GameObject> shadow;                       // active = visible
    ng::Handle<NameLabel> nameDisplay;
    ng::Handle<CharacterAudioController> audioControl;
    ng::Handle<CharacterAnimationController> animationControl;
    ng::Handle<ng::anim::SkeletonAfterimage> ghost;  // the trail while boosted and running
    uint32_t itemWinLayer = 0;                       // grab targets
    uint32_t layerWall = 0;                          // what blocks a hand's sight
    uint32_t layerComunicate = 0;                    // monsters and survivors, for a bot's awareness

    // --- state ---
    ng::Handle<MissionInGameController> mission;  // the mission spot last touched
    int32_t id_Player = 0;                        // 0: the player's survivor; 1 to 5: bots
    int32_t id_Skin = -1;
    bool botHasSkin = false;  // a bot wearing a skin of the player's set
    STATE_ANIM_CHARACTER stateAnim = STATE_ANIM_CHARACTER::IDLE;
    ng::Vec2 radiusAttack{12, 10};  // grab-target box; the level builder sets the bots' reach
    ng::Vec2 radiusDetect{15, 12};
    bool isMove = false, isCarry = false, isDead = false, isWin = false, isLose = false;
    float currentSpeed = 8;
    bool isAttack = false;  // both hands are out
    std::vector<ng::Handle<ng::Collider>> targetInViewRadius;
    std::vector<ng::Handle<ng::GameObject>> lstTargetAttack;
    ng::Handle<ng::GameObject> targetAction;
    int32_t totalBox = 1;  // how many target objects the hands hold
    ng::Handle<KeyLevel> keyDrop;
    int32_t currentBox = 0;
    bool isCabinetHide = false;
    ng::Handle<CabinetItem> cabinet_Item;
    float plusSpeed = 0;
    float percentAnimSpeed = 0;
    std::string path;  // the current body skin

    bool IsCarry() const { return isCarry; }
    bool IsDead() const { return isDead; }
    bool IsWin() const { return isWin; }
    bool IsLose() const { return isLose; }
    // Caught, won or lost: the end flags that freeze a survivor.
    bool Finished() const { return isDead || isWin || isLose; }
    // The name given by SetDataInit (shown by the label, when there is one).
    const std::string& DisplayName() const { return displayName_; }

    // MatchActor.
    bool IsActiveInMatch() const override;
    void WinState() override;
    void LoseState() override;

    // --- replaced by the player and the bots (which call the base first) ---
    virtual void SetAnimation() {}
    // Empties the hands after a delivery; the delivered object stays inactive.
    virtual void KeyCollect();
    virtual void SetCaughtRun();
    virtual void SetCaughtIdle();
    virtual void CabinetHide() {}
    // A monster of that kind caught the survivor; it will hang on the catch point.
    virtual void DeadState(BossType type, ng::Transform* catchPoint);
    virtual void FallColor();
    virtual void SetDataInit(int32_t idPlayer, int32_t idSkin, const std::string& name, bool hasPlayerSkin);
    virtual void HandAttack() {}
    virtual void SetPickItem(KeyLevel* key);
    virtual void CheckHandDragDone();
    virtual void Revive();
    virtual void GlobalLight_Skill() {}
    virtual void Accelation_Skill() {}
    virtual void MoreTime();
    virtual void HandleAnimationStateEvent(ng::anim::TrackEntry& entry, const ng::anim::Event& e);

    // --- shared steps ---
    // Stores the state the graph entered and plays its animation.
    void StartAnimEvent(STATE_ANIM_CHARACTER state);
    // The body skin follows id_Skin; a carried object shows in the hands.
    void SetSkinCharacter();
    // Drops the carried object where the survivor stands, grabbable again.
    void KeyDrop();
    void SetAnimationStateEvent();
    void CharacterTalk();
    void CharacterFootStep();
    // Fires a trigger of ParametersCharacter.
    void FireTrigger(const char* trigger);
    // The body's alpha (the skeleton's colour stays white).
    void SetBodyAlpha(float alpha);
    // The skin name the hands take for piece `idIcon` of the match's collectable set.
    std::string CarrySkinName(int32_t idIcon) const;

    // The delay before a caught survivor hangs on a monster of that kind (0 for None).
    static float CaughtDelay(BossType type);
    // Refills the level's list of target objects still lying in the level (the bots' choices).
    static void RefreshBotsKeyList();

    void OnCreate() override;
    void OnStart() override;
    // Touch pickup of a free target object.
    void OnTriggerEnter(ng::Collider& other) override;

    // The right hand takes free target objects and works machines; the left presses armed door
    // switches.
    static bool IsRightHandTag(const std::string& tag);
    static bool IsLeftHandTag(const std::string& tag);

  protected:
    ng::Routine DelaySetParent(BossType type, ng::Handle<ng::GameObject> catchPoint);
    void ShowHandBones(bool shown);
    // The hands' targets around `centre` (character_hand_targets.cpp): everything of itemWinLayer in
    // the radiusAttack box goes to targetInViewRadius; `claim` sees each object first and may keep
    // it for itself (true: not a hand target). Returns the nearest of the rest that a free hand can
    // take from where it is, with no wall between (the right hand only while a box is free; ties
    // keep the earlier one), nullptr for none; its distance goes to `distance`. lstTargetAttack
    // holds that one target: the others are never looked at, so they are not searched for.
    ng::GameObject* GatherHandTargets(ng::PhysicsWorld& physics, ng::Vec2 centre, float& distance,
                                      const std::function<bool(ng::GameObject&)>& claim = {});

  private:
    std::string displayName_;
    struct Candidate {
        float distance;
        ng::GameObject* object;
    };
    std::vector<Candidate> candidates_;  // GatherHandTargets' scratch, kept to spare allocations
};

// The pool kinds' templates (survivor_templates.cpp).
inline constexpr const char* kCharacterControlTemplate = "Prefabs/Characters/Character_Control";
inline constexpr const char* kCharacterAITemplate = "Prefabs/Characters/Character_AI";
// The radius of a survivor's feet circle, in world units; its centre stands this far above the
// survivor's position.
inline constexpr float kSurvivorFeetRadius = 0.3f;
void RegisterSurvivorTemplates(ng::Engine& engine);
