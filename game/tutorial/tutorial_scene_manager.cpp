/*
 * Runs one of three short lessons, chosen by the current night, and then loads the gameplay scene.
 * OnStart opens the tutorial screen, sets up the survivor, installs hooks and starts a coroutine
 * that moves the camera, locks and frees the stick and waits for the player. Button presses and
 * level events come back through the hooks and change the state that the coroutines poll or that
 * later calls read, such as activeMission and currentValueMachine. Scene objects and the screen
 * are fetched again after each wait, since they may be gone by then. CompleteTutorial leads to the
 * banner and the scene change.
 */
#include "game/tutorial/tutorial_scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/characters/survivors/character_control.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/global_ui_info.h"
#include "game/foundation/scene_road.h"
#include "game/match/camera_controller.h"
#include "game/match/control_button_player.h"
#include "game/match/game_controller.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_tutorial_link.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/single_joystick.h"
#include "game/match/target_key_level.h"
#include "game/services/api.h"
#include "game/tutorial/tutorial_play_menu.h"

namespace {

constexpr const char* kGameplayScene = "GamePlayMenu";
// The routine is started and stopped under this one name, so a repeated ending replaces the one
// already running.
constexpr const char* kEndRoutine = "CompleteTutorial";
// Seconds before the banner appears, and seconds it stays once its animation has settled.
constexpr float kEndDelay = 1.0f, kBannerHold = 2.0f;

}  // namespace

// There is no default case, so a compiler can warn when a new step lacks a name. A value outside
// the enum falls through to "?".
const char* ToString(TutorialStep step) {
    switch (step) {
        case TutorialStep::None:
            return "None";
        case TutorialStep::Intro:
            return "Intro";
        case TutorialStep::GoToTarget:
            return "GoToTarget";
        case TutorialStep::PressButton:
            return "PressButton";
        case TutorialStep::CarryHome:
            return "CarryHome";
        case TutorialStep::SolveTask:
            return "SolveTask";
        case TutorialStep::TouchMachine:
            return "TouchMachine";
        case TutorialStep::BarrierDown:
            return "BarrierDown";
        case TutorialStep::GoToGate:
            return "GoToGate";
        case TutorialStep::OpenGate:
            return "OpenGate";
        case TutorialStep::Complete:
            return "Complete";
    }
    return "?";
}

// --- scene start -----------------------------------------------------------------------------------

void TutorialSceneManager::OnCreate() {
    CheckInstance();
}

void TutorialSceneManager::OnStart() {
    // The screen has to be opened before a lesson starts: the ShowTutorialMode methods set the
    // title through Hud(), and those calls are skipped while there is no screen.
    CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::TutorialPlayMenu);
    GameData* data = GameData::I();
    if (CharacterControl* c = characterControl.Get()) {
        // Without game data the survivor gets skin 0 and an empty name, and the night below falls
        // back to the first.
        c->SetDataInit(0, data ? data->SkinSelectedID() : 0, data ? data->PlayerName() : std::string(),
                       false);
        Follow(&c->gameObject());
    }
    // Installed before the lesson starts, so no press or level event of the lesson goes unheard.
    InstallHooks();
    const ModeGameType night = data ? data->CurrentNight() : ModeGameType::Night1;
    switch (night) {
        case ModeGameType::Night1:
            ShowTutorialMode1();
            break;
        case ModeGameType::Night2:
            ShowTutorialMode2();
            break;
        case ModeGameType::Night3:
            ShowTutorialMode3();
            break;
        default:
            // A later night has no tutorial: the survivor just stands there.
            ng::log::Warning("TutorialSceneManager: no tutorial for night " + std::string(ToString(night)));
            break;
    }
    if (API::Exists()) API::Instance()->HideBanner();
}

// The hooks live in shared objects that outlast this scene, so they must be cleared with it.
void TutorialSceneManager::OnDestroy() {
    RemoveHooks();
}

// The lambdas capture nothing and look up the manager or the screen when they are called, so a
// late call after either is gone does nothing. hooked_ records that there is something for
// RemoveHooks to clear.
void TutorialSceneManager::InstallHooks() {
    hooked_ = true;
    ControlButtonPlayer::Hooks& buttons = ControlButtonPlayer::hooks();
    buttons.tutorialHandAttack = [] {
        if (!TutorialSceneManager::Exists()) return;
        if (CharacterControl* c = TutorialSceneManager::Instance()->characterControl.Get()) c->HandAttack();
    };
    buttons.tutorialShowMission = [] {
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->ShowMission();
    };
    SurvivorTutorialLink& survivor = SurvivorTutorialLink::Current();
    // Only remembers the kind of task; ShowMission reads it later, when the button is pressed.
    survivor.setActiveMission = [](MissionIngameName kind) {
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->activeMission = kind;
    };
    // Showing this button is also the signal that ends Mode2's wait for the player to reach the
    // spot.
    survivor.activeMissionButton = [](bool shown) {
        if (TutorialPlayMenu::IsInstanceValid()) TutorialPlayMenu::I()->ActiveMissionButton(shown);
    };
    LevelTutorialLink& level = LevelTutorialLink::Current();
    level.touchMachine = [] {
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->TouchMachine();
    };
    level.collectItem = [](int32_t slot) {
        if (TutorialPlayMenu::IsInstanceValid()) TutorialPlayMenu::I()->EffectCollectItem(slot);
    };
    // The mission's enum value is passed on as the id, so the numbering of MissionIngameName
    // matters to the screen.
    level.missionDone = [](MissionIngameName kind) {
        if (TutorialPlayMenu::IsInstanceValid())
            TutorialPlayMenu::I()->UpdateStateMission(static_cast<int32_t>(kind));
    };
}

// Does nothing unless this manager installed the hooks, and a second call is harmless. Of the
// button hooks only the two set here are cleared, while both links are reset whole.
void TutorialSceneManager::RemoveHooks() {
    if (!hooked_) return;
    hooked_ = false;
    ControlButtonPlayer::hooks().tutorialHandAttack = nullptr;
    ControlButtonPlayer::hooks().tutorialShowMission = nullptr;
    SurvivorTutorialLink::Current() = {};
    LevelTutorialLink::Current() = {};
}

// --- helpers ---------------------------------------------------------------------------------------

TutorialPlayMenu* TutorialSceneManager::Hud() const {
    // Tests for a valid instance first and returns null without one, so each caller has to check
    // the result.
    return TutorialPlayMenu::IsInstanceValid() ? TutorialPlayMenu::I() : nullptr;
}

// The step is recorded even when there is no screen to show the hint, because
// ActiveTargetKeyWaypoint and ShowMission decide by it.
void TutorialSceneManager::SetStep(TutorialStep s, const std::string& hint) {
    step = s;
    if (TutorialPlayMenu* hud = Hud()) hud->SetHint(hint);
}

// When locking, the stick is released as if the thumb had lifted before it is hidden, so a drag in
// progress does not carry on into the next step.
void TutorialSceneManager::FreeStick(bool free) {
    TutorialPlayMenu* hud = Hud();
    if (!free)
        if (SingleJoystick* stick = joyStick.Get()) stick->SetPointerUp();
    if (hud) hud->ActiveJoyStick(free);
}

// A null target leaves the camera following whatever it followed before.
void TutorialSceneManager::Follow(ng::GameObject* target) {
    if (target && CameraController::Exists()) CameraController::Instance()->SetFollow(&target->transform());
}

// Measured in the xy plane only. Returns -1 when either side is missing, so callers must test for
// d >= 0 first: a bare d <= kReachObject would take a missing piece for one already reached.
float TutorialSceneManager::DistanceTo(const ng::GameObject* target) const {
    const CharacterControl* c = characterControl.Get();
    if (!c || !target) return -1;
    return ng::Vec2::Distance(c->transform().position().xy(), target->transform().position().xy());
}

// Kept here for FreeStick and passed on to the survivor, who must already be set for that second
// part to happen.
void TutorialSceneManager::SetJoyStick(SingleJoystick* stick) {
    joyStick = stick;
    if (CharacterControl* c = characterControl.Get()) c->SetJoystick(stick);
}

// --- the first night: take the last piece home ---------------------------------------------------

void TutorialSceneManager::ShowTutorialMode1() {
    mode_ = 0;
    if (TutorialPlayMenu* hud = Hud()) hud->SetTileText("BRING THE LAST PIECE HOME");
    KeyLevel* key = keyLevel.Get();
    TargetKeyLevel* start = targetKeyLevel.Get();
    // Without both objects the lesson cannot be finished, so no routine is started and only the
    // error is logged.
    if (!key || !start) {
        ng::log::Error("TutorialSceneManager: the first night's map has no target object or start point");
        return;
    }
    key->gameObject().SetActive(true);
    start->gameObject().SetActive(true);
    // The piece carries the index that UpdateTargetKeyLevel compares against to recognise the end
    // of the lesson.
    key->Init(kTutorialPiece);
    start->ActivePartTutorial();
    StartRoutine(Mode1(), "Mode1");
}

// The introduction has fixed pauses of 1, 3, 3, 2 and 1 seconds, so the stick is freed about 10
// seconds in. The routine covers the lesson only up to the hand button; ActiveTargetKeyWaypoint
// and UpdateTargetKeyLevel carry it on from there.
ng::Routine TutorialSceneManager::Mode1() {
    SetStep(TutorialStep::Intro, "Five pieces are home. One is missing!");
    co_await ng::WaitSeconds{1.0f};
    if (TutorialPlayMenu* hud = Hud()) hud->ShowEffectItemCollectIngameTutorial1();
    co_await ng::WaitSeconds{3.0f};
    if (TutorialPlayMenu* hud = Hud()) hud->ShowEffectItemCollectIngameTutorial1_1();
    co_await ng::WaitSeconds{3.0f};
    if (KeyLevel* key = keyLevel.Get()) Follow(&key->gameObject());
    co_await ng::WaitSeconds{2.0f};
    // The camera returns to the survivor a second before the stick is freed, so the player does
    // not start walking while looking elsewhere.
    if (CharacterControl* c = characterControl.Get()) Follow(&c->gameObject());
    if (KeyLevel* key = keyLevel.Get()) key->ShowWayPoint(true);
    co_await ng::WaitSeconds{1.0f};
    FreeStick(true);
    SetStep(TutorialStep::GoToTarget, "Walk to the piece with the stick");
    co_await ng::WaitUntil{[this] {
        const KeyLevel* key = keyLevel.Get();
        const float d = DistanceTo(key ? &key->gameObject() : nullptr);
        return d >= 0 && d <= kReachObject;
    }};
    // The stick is locked on arrival so that the survivor stays within reach of the piece while
    // the hand button is pointed out.
    FreeStick(false);
    SetStep(TutorialStep::PressButton, "Press the hand button to grab it");
    if (TutorialPlayMenu* hud = Hud()) {
        hud->ActiveAttackHandButton(true);
        hud->SetCanvasForHandButton();
    }
}

// The waypoint is shown on every call, but the step moves on only from PressButton, so a repeated
// call does not set the hint again.
void TutorialSceneManager::ActiveTargetKeyWaypoint() {
    if (TargetKeyLevel* start = targetKeyLevel.Get()) start->ActiveWayPoint(true);
    if (step == TutorialStep::PressButton)
        SetStep(TutorialStep::CarryHome, "Carry it back to the start point");
}

// Any index shows its piece at the start point, but only kTutorialPiece ends the lesson. For that
// one the waypoint, stick and hand button go away before the ending starts, so the player cannot
// act during it.
void TutorialSceneManager::UpdateTargetKeyLevel(int32_t index) {
    if (TargetKeyLevel* start = targetKeyLevel.Get()) start->ActivePiecePartTutorial(index);
    if (index != kTutorialPiece) return;
    if (TargetKeyLevel* start = targetKeyLevel.Get()) start->ActiveWayPoint(false);
    FreeStick(false);
    if (TutorialPlayMenu* hud = Hud()) hud->ActiveAttackHandButton(false);
    CompleteTutorial();
}

// --- the second night: do a mini-task -------------------------------------------------------------

void TutorialSceneManager::ShowTutorialMode2() {
    mode_ = 1;
    if (TutorialPlayMenu* hud = Hud()) hud->SetTileText("SOLVE THE MINI-TASK");
    MissionInGameController* spot = missionIngameControl.Get();
    if (!spot) {
        ng::log::Error("TutorialSceneManager: the second night's map has no mission spot");
        return;
    }
    spot->gameObject().SetActive(true);
    StartRoutine(Mode2(), "Mode2");
}

// Pauses of 1, 3, 2 and 1 seconds put the free stick about 7 seconds in. The routine ends once the
// task button is highlighted, and the press itself arrives through ShowMission.
ng::Routine TutorialSceneManager::Mode2() {
    SetStep(TutorialStep::Intro, "Mini-tasks wait at the glowing spots");
    co_await ng::WaitSeconds{1.0f};
    if (TutorialPlayMenu* hud = Hud()) hud->ShowEffectItemCollectIngameTutorial2();
    co_await ng::WaitSeconds{3.0f};
    if (MissionInGameController* spot = missionIngameControl.Get()) Follow(&spot->gameObject());
    co_await ng::WaitSeconds{2.0f};
    if (CharacterControl* c = characterControl.Get()) Follow(&c->gameObject());
    if (MissionInGameController* spot = missionIngameControl.Get()) spot->ShowWaypoint(true);
    co_await ng::WaitSeconds{1.0f};
    FreeStick(true);
    SetStep(TutorialStep::GoToTarget, "Walk onto the task spot");
    // Arrival is not measured by distance here. The mission button becomes active through the
    // activeMissionButton hook, and the wait goes on for as long as there is no screen to ask.
    co_await ng::WaitUntil{[this] {
        const TutorialPlayMenu* hud = Hud();
        return hud && hud->IsMissionButtonActive();
    }};
    FreeStick(false);
    SetStep(TutorialStep::PressButton, "Press the task button");
    if (TutorialPlayMenu* hud = Hud()) hud->SetCanvasForMissionButton();
}

void TutorialSceneManager::ShowMission() {
    const char* identifier = GameController::MissionPopupIdentifier(activeMission);
    const auto value = static_cast<int32_t>(activeMission);
    // Accepts values from 1 to kMissionIngameNameCount - 1 that have a popup name. With 0, for
    // instance, the press is ignored and the step stays as it was.
    if (value < 1 || value >= kMissionIngameNameCount || !*identifier) return;
    // Only the first opening moves the step on; opening the popup again later leaves step and hint
    // alone.
    if (step == TutorialStep::PressButton) SetStep(TutorialStep::SolveTask, "Solve the task");
    CanvasManager::Push(identifier);
}

// --- the third night: work the machine, pass the gate -----------------------------------------------

void TutorialSceneManager::ShowTutorialMode3() {
    mode_ = 2;
    if (TutorialPlayMenu* hud = Hud()) hud->SetTileText("WORK THE MACHINE, THEN GET OUT");
    MachineController* machine = machineController.Get();
    if (!machine) {
        ng::log::Error("TutorialSceneManager: the third night's map has no machine");
        return;
    }
    machine->gameObject().SetActive(true);
    // The machine is given the same total that the counter shows and Mode3 waits for, so the three
    // cannot disagree on the number of touches.
    machine->numberActive = totalValueMachine;
    StartRoutine(Mode3(), "Mode3");
}

// Unlike the other two lessons, this routine runs from the introduction through to
// CompleteTutorial. It has three player waits after the introduction's 7 seconds: reaching the
// machine, working it, and getting out by way of the gate.
ng::Routine TutorialSceneManager::Mode3() {
    SetStep(TutorialStep::Intro, "Machines need a few touches of the hand");
    if (TutorialPlayMenu* hud = Hud()) hud->SetItemDisplayText("0", std::to_string(totalValueMachine));
    co_await ng::WaitSeconds{2.0f};
    if (TutorialPlayMenu* hud = Hud()) hud->ShowEffectMissionTutorial3();
    co_await ng::WaitSeconds{2.0f};
    if (MachineController* m = machineController.Get()) Follow(&m->gameObject());
    co_await ng::WaitSeconds{2.0f};
    if (CharacterControl* c = characterControl.Get()) Follow(&c->gameObject());
    if (MachineController* m = machineController.Get()) m->ActiveWayPoint(true);
    co_await ng::WaitSeconds{1.0f};
    FreeStick(true);
    SetStep(TutorialStep::GoToTarget, "Walk to the machine");
    co_await ng::WaitUntil{[this] {
        const MachineController* m = machineController.Get();
        const float d = DistanceTo(m ? &m->gameObject() : nullptr);
        return d >= 0 && d <= kReachMachine;
    }};
    FreeStick(false);
    SetStep(TutorialStep::TouchMachine, "Press the hand button to work the machine");
    if (TutorialPlayMenu* hud = Hud()) {
        hud->ActiveAttackHandButton(true);
        hud->SetCanvasForHandButton3();
    }
    // The count is raised by TouchMachine, called through the level hook, and this wait only polls
    // it.
    co_await ng::WaitUntil{[this] { return currentValueMachine >= totalValueMachine; }};
    FreeStick(false);
    if (MachineController* m = machineController.Get()) m->ActiveWayPoint(false);
    if (TutorialPlayMenu* hud = Hud()) hud->ActiveAttackHandButton(false);
    co_await ng::WaitSeconds{0.1f};
    SetStep(TutorialStep::BarrierDown, "The way out is open!");
    if (TutorialPlayMenu* hud = Hud()) hud->EffectMachineDone();
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Success");
    co_await ng::WaitSeconds{0.5f};
    // The barrier is switched off before the path grid is scanned below; the other way round, the
    // scan would still find it standing.
    if (ng::GameObject* bound = groundBoundObject.Get()) bound->SetActive(false);
    co_await ng::WaitSeconds{0.5f};
    // The way down is open: the path grid learns it too.
    if (LevelController::Exists()) LevelController::Instance()->ScanPathGrid();
    if (ng::GameObject* gate = gateTrans.Get()) Follow(gate);
    co_await ng::WaitSeconds{2.0f};
    if (CharacterControl* c = characterControl.Get()) Follow(&c->gameObject());
    co_await ng::WaitSeconds{1.0f};
    FreeStick(true);
    SetStep(TutorialStep::GoToGate, "Walk to the gate");
    co_await ng::WaitUntil{[this] {
        const float d = DistanceTo(gateTrans.Get());
        return d >= 0 && d <= kReachGate;
    }};
    FreeStick(false);
    SetStep(TutorialStep::OpenGate, "Press the hand button at the switch, then walk through");
    // The hand button was taken away when the machine was done, so it has to be shown again before
    // it can be highlighted for the switch.
    if (TutorialPlayMenu* hud = Hud()) {
        hud->ActiveAttackHandButton(true);
        hud->SetCanvasForHandButton3();
    }
    // The way out leads downwards, so the lesson ends when the survivor's y has dropped to exitY
    // or below. Pressing the switch is not checked here, and a missing survivor keeps the wait
    // going.
    co_await ng::WaitUntil{[this] {
        const CharacterControl* c = characterControl.Get();
        return c && c->transform().position().y <= exitY;
    }};
    if (ng::GameObject* line = lineTutorialObj.Get()) line->SetActive(false);
    CompleteTutorial();
}

// Touches beyond the total are ignored. With a total of 2 the counter shows 1/2, then 2/2, and a
// third touch changes nothing.
void TutorialSceneManager::TouchMachine() {
    if (currentValueMachine >= totalValueMachine) return;
    currentValueMachine += 1;
    if (TutorialPlayMenu* hud = Hud())
        hud->SetItemDisplayText(std::to_string(currentValueMachine), std::to_string(totalValueMachine));
}

// Counting from 0, the first call only raises the index to 1 and returns; the second makes it 2
// and shows the line.
void TutorialSceneManager::ShowLineTutorial() {
    indexTutorial3 += 1;
    if (indexTutorial3 < 2) return;
    if (ng::GameObject* line = lineTutorialObj.Get()) line->SetActive(true);
}

// --- the end ---------------------------------------------------------------------------------------

void TutorialSceneManager::CompleteTutorial() {
    // A repeated call does not play the win state twice, but it does restart the end routine, so
    // the delay before the banner begins again.
    if (!completed_)
        if (CharacterControl* c = characterControl.Get()) c->WinState();
    completed_ = true;
    StopRoutine(kEndRoutine);
    StartRoutine(EndRoutine(), kEndRoutine);
}

ng::Routine TutorialSceneManager::EndRoutine() {
    co_await ng::WaitSeconds{kEndDelay};
    // Popups are closed first so that an open task window does not cover the banner.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    SetStep(TutorialStep::Complete, "Now the real night!");
    // Cleared before the effect starts, because a value left from an earlier run would end the
    // wait below at once.
    bannerSettled_ = false;
    if (TutorialPlayMenu* hud = Hud()) {
        // The callback holds a handle instead of a bare this, so it does nothing if the manager is
        // gone when the banner's animation finishes.
        ng::Handle<TutorialSceneManager> self(this);
        hud->EffectTutorialComplete([self] {
            if (TutorialSceneManager* m = self.Get()) m->bannerSettled_ = true;
        });
    } else {
        // With no screen nothing would ever call back, and the wait below would never let the
        // scene change.
        bannerSettled_ = true;
    }
    co_await ng::WaitUntil{[this] { return bannerSettled_; }};
    // Counted from the moment the banner has settled, so the ending takes 1 second, the banner's
    // animation and 2 seconds more.
    co_await ng::WaitSeconds{kBannerHold};
    SceneRoad::Load(kGameplayScene);
}
