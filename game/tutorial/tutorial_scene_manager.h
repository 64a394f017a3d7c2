#pragma once
// TutorialSceneManager: the script of a tutorial scene. On the first play of each of the first
// three nights the player walks one small hand-built map with the survivor, and this scene
// singleton runs one timed routine for the night: the goal on the tutorial HUD, the camera swung
// to the objective and back, the stick freed, a wait for the player to get there, the button to
// press highlighted, and at the end the victory dance, the completion banner and the real match.
// No bots, no monsters, no countdown; it saves nothing itself.
//
// Made by the tutorial scene's builder with its map's objects; lives with the scene. While it
// lives it answers the hand and mission buttons (ControlButtonPlayer hooks), the survivor's spot
// calls (SurvivorTutorialLink) and the level objects (LevelTutorialLink). All waits are game time.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/data/enums.h"
#include "game/foundation/mono_singletons.h"

class CharacterControl;
class KeyLevel;
class MachineController;
class MissionInGameController;
class SingleJoystick;
class TargetKeyLevel;
class TutorialPlayMenu;

// Where a script stands, for the dump and for anyone driving the tutorial.
enum class TutorialStep : int32_t {
    None,          // no script (a night past the third)
    Intro,         // the goal is shown, the camera swings; the stick is hidden
    GoToTarget,    // walk to the object, the spot or the machine
    PressButton,   // the highlighted button waits for its press
    CarryHome,     // the first night: carry the object to the start point
    SolveTask,     // the second night: the mini-task is open or waits at the spot
    TouchMachine,  // the third night: work the machine with the hand
    BarrierDown,   // the third night: the barrier goes, the camera shows the gate
    GoToGate,      // walk to the gate
    OpenGate,      // the gate's switch: press the hand button, then walk through
    Complete,      // the banner, then the match
};
const char* ToString(TutorialStep step);

class TutorialSceneManager : public SceneSingleton<TutorialSceneManager> {
  public:
    static constexpr float kReachObject = 4.0f;
    static constexpr float kReachMachine = 6.0f;
    static constexpr float kReachGate = 5.0f;
    static constexpr float kDefaultExitY = -19.0f;
    static constexpr int32_t kTutorialPiece = 5;

    // --- configured by the scene's builder ---
    ng::Handle<CharacterControl> characterControl;
    ng::Handle<SingleJoystick> joyStick;
    ng::Handle<KeyLevel> keyLevel;
    ng::Handle<TargetKeyLevel> targetKeyLevel;
    MissionIngameName missionIngameName = MissionIngameName::ReplaceWaterJug;
    ng::Handle<MissionInGameController> missionIngameControl;
    MissionIngameName activeMission = MissionIngameName::None;
    ng::Handle<MachineController> machineController;
    ng::Handle<ng::GameObject> groundBoundObject;
    ng::Handle<ng::GameObject> lineTutorialObj;
    ng::Handle<ng::GameObject> gateTrans;
    float exitY = kDefaultExitY;  // the survivor past the gate

    // --- state ---
    int32_t currentValueMachine = 0;
    int32_t totalValueMachine = 2;
    int32_t indexTutorial3 = 0;
    TutorialStep step = TutorialStep::None;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SetJoyStick(SingleJoystick* stick);
    void ShowTutorialMode1();
    void ShowTutorialMode2();
    void ShowTutorialMode3();
    void UpdateTargetKeyLevel(int32_t index);
    void ActiveTargetKeyWaypoint();
    void TouchMachine();
    void ShowLineTutorial();
    void ShowMission();
    void CompleteTutorial();

    // Which script runs (0..2), or -1.
    int32_t mode() const { return mode_; }
    bool completed() const { return completed_; }
    // Straight-line distance from the survivor to an object (-1 without either).
    float DistanceTo(const ng::GameObject* target) const;

  private:
    TutorialPlayMenu* Hud() const;
    void SetStep(TutorialStep s, const std::string& hint);
    void FreeStick(bool free);
    void Follow(ng::GameObject* target);
    void InstallHooks();
    void RemoveHooks();
    ng::Routine Mode1();
    ng::Routine Mode2();
    ng::Routine Mode3();
    ng::Routine EndRoutine();

    int32_t mode_ = -1;
    bool completed_ = false;
    bool hooked_ = false;
    bool bannerSettled_ = false;
};
