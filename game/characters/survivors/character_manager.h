#pragma once
// CharacterManager: the base of every survivor, the player's and the bots'. It holds what the
// level builder, the level objects and the referee need of a survivor: identity and skin, the
// state flags, the carried target object, touch pickup and delivery, and the end poses. Movement,
// decisions, the skeleton and the grab hands come with the player and bot variants, which
// override the virtual operations and call the base first.
//
// A survivor is a pooled scene object (Character_Control or Character_AI) made by the level builder
// at match start; it lives for the match. The carried KeyLevel is held weakly.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/match/match_environment.h"

namespace ng {
class Collider;
class Engine;
}  // namespace ng

class KeyLevel;
class CabinetItem;
class MissionInGameController;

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

class CharacterManager : public ng::Component, public MatchActor {
public:
    int32_t id_Player = 0;  // 0: the player's survivor; 1 to 5: bots
    int32_t id_Skin = -1;
    bool botHasSkin = false;  // a bot wearing a skin of the player's set
    std::string nameDisplay;  // the name label's text
    STATE_ANIM_CHARACTER stateAnim = STATE_ANIM_CHARACTER::IDLE;
    ng::Vec2 radiusAttack{12, 10};  // grab-target box; the level builder sets the bots' reach
    ng::Vec2 radiusDetect{15, 12};
    bool isMove = false, isCarry = false, isDead = false, isWin = false, isLose = false;
    float currentSpeed = 8;
    bool isAttack = false;  // both hands are out; cleared when a rope comes home
    int32_t totalBox = 1;  // how many target objects the hands hold
    ng::Handle<KeyLevel> keyDrop;
    int32_t currentBox = 0;
    bool isCabinetHide = false;
    ng::Handle<CabinetItem> cabinet_Item;
    ng::Handle<MissionInGameController> mission;
    float plusSpeed = 0;
    float percentAnimSpeed = 0;

    bool IsCarry() const { return isCarry; }
    bool IsDead() const { return isDead; }
    bool IsWin() const { return isWin; }
    bool IsLose() const { return isLose; }

    // MatchActor.
    bool IsActiveInMatch() const override;
    void WinState() override;
    void LoseState() override;

    virtual void SetAnimation() {}
    virtual void SetDataInit(int32_t idPlayer, int32_t idSkin, const std::string& name, bool hasPlayerSkin);
    virtual void SetPickItem(KeyLevel* key);
    virtual void CheckHandDragDone();
    // Empties the hands after a delivery; the delivered object stays inactive.
    virtual void KeyCollect();
    virtual void Accelation_Skill() {}
    virtual void MoreTime();
    // Drops the carried object where the survivor stands, grabbable again.
    void KeyDrop();
    // The body skin follows id_Skin and the carry (filled in with the skeleton).
    void SetSkinCharacter() {}

    // Touch pickup of a free target object.
    void OnTriggerEnter(ng::Collider& other) override;

    // Refills the level's list of target objects still lying in the level (the bots' choices).
    static void RefreshBotsKeyList();

private:
    bool Finished() const { return isDead || isWin || isLose; }
};

// The stand-in survivor templates of the pool kinds Character_Control and Character_AI: a
// CharacterManager on a dynamic body with a round collider, tagged "Player" on the "Player" layer.
inline constexpr const char* kCharacterControlTemplate = "Prefabs/Characters/Character_Control";
inline constexpr const char* kCharacterAITemplate = "Prefabs/Characters/Character_AI";
void RegisterSurvivorTemplates(ng::Engine& engine);
