#pragma once
// BossManager: the base of every monster, the three the game runs and the three the player can
// steer. It holds what the level builder, the level objects and the referee need of a monster: its
// kind, the activity and end flags, the carried survivor, the reach boxes and the end poses. Moving,
// attacking, carrying to a vent and scanning door switches come with the AI and player variants,
// which override the virtual operations and call the base first.
//
// A monster is a pooled scene object (BossGrabboAI, BossStilta_Control, ...) made by the level
// builder at match start; it lives for the match. The carried survivor is held weakly.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/foundation/pooling_manager.h"
#include "game/match/match_environment.h"

namespace ng {
class Engine;
}

class CharacterManager;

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

class BossManager : public ng::Component, public MatchActor {
public:
    BossType typeBoss = BossType::None;
    int32_t idBoss = 0;
    STATEBOSS_MACHINE state_machine = STATEBOSS_MACHINE::IDLE;
    bool isWalk = false, isRun = false, isAttack = false, isScan = false, isWin = false, isLose = false;
    bool isHole = false;   // a drop into a vent is under way
    bool isCarry = false;  // a caught survivor hangs on the catch point
    bool isStopMove = false;
    ng::Handle<CharacterManager> characterCaught;
    ng::Vec2 radiusAttack{6, 4.5f};
    ng::Vec2 radiusDetect{12, 10};
    float currentSpeed = 0;
    float plusSpeed = 0;
    float skillSpeed = 0;
    float percentAnimSpeed = 0;

    // MatchActor.
    bool IsActiveInMatch() const override;
    void WinState() override;
    void LoseState() override;

    virtual void SetAnimation() {}
    virtual void Accelation_Skill() {}
    virtual void MoreTime() { isLose = false; }
};

// The stand-in monster templates of the six pooled monster kinds: a BossManager of the kind on a
// dynamic body with a round collider, tagged "Boss" on the "Boss" layer.
// The template path of a monster kind ("" for kinds that are not monsters).
const char* MonsterTemplatePath(NamePrefabPool kind);
void RegisterMonsterTemplates(ng::Engine& engine);
