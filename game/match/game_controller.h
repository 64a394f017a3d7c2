#pragma once
// GameController: the referee of one match. Picks and creates the level, knows which character the
// player plays, counts objectives and catches, decides victory or defeat exactly once, runs the
// end-of-match sequence (with the one revive and the one extra-time offer), opens the mini-task
// popup of the player's mission spot and keeps the boosters taken for the match.
// Lives in the match scene; its timing runs on scaled game time.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/data/enums.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/mono_singletons.h"
#include "game/match/match_environment.h"
#include "game/match/type_character.h"

class GameController : public SceneSingleton<GameController> {
  public:
    static constexpr const char* kUiPrefix = "Prefabs/UI/";
    static constexpr const char* kMainMenu = "MainUI/GamePlayMenu";
    static constexpr float kWinCameraSpeed = 10.0f;
    static constexpr int kReviveMinSeconds = 10;  // a revive needs more than this many seconds left

    // The player's character object (survivor or monster) once the level built it.
    ng::Handle<ng::GameObject> _charControl;
    ng::Handle<ng::GameObject> _bossControl;
    ng::Handle<ng::Component> _joystick;  // the on-screen stick, handed over by the HUD
    bool isLose = false;
    bool isMoreTime = true;
    bool isWin = false;
    int32_t currentCollectObject = 0;
    int32_t currentKillEnemy = 0;
    TypeCharacter typeCharacter = TypeCharacter::None;
    MissionIngameName activeMission = MissionIngameName::None;
    bool isRevive = false;
    bool isTargetEnd = false;
    // Boosters taken for the coming match; outlives the match scene.
    static inline std::vector<SkillNameType> listSkillAdded;

    // The level template number drawn at start (0 before).
    int32_t levelNumber = 0;
    ng::Handle<ng::GameObject> level;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void CheckWin(TypeCharacter typeValue, int32_t keyCount);
    void CheckLose(bool isEndTime);
    void CheckCharRevive();
    void GetCharacterControl(ng::GameObject* player);
    void CheckSkillAdded(SkillNameType skill);
    void ShowMission();
    void Replay();
    void InitRandomLevel();
    void MoveCameraToKeyPosWin();

    // The popup identifier of a mini-task kind ("" for None).
    static const char* MissionPopupIdentifier(MissionIngameName mission);
    MatchEnvironment& environment() { return *env_; }
    // The night this match is played on (the progress record's CurrentNight).
    ModeGameType CurrentNight() const;

  private:
    bool PlayerIsMonster() const { return IsMonster(typeCharacter); }
    int32_t NightTarget() const;
    void AllSurvivors(void (MatchActor::*state)());
    void AllMonsters(void (MatchActor::*state)());
    void OnPlayerRevive(ng::Component* sender, const std::any& param);
    ng::Routine DefeatSequence();
    ng::Routine DelayVictory();

    std::shared_ptr<MatchEnvironment> env_;
};
