/*
 * Decides how a match starts, is won and is lost, reaching the level, the camera and the popups
 * through env_. OnCreate makes env_ and OnStart uses it to build a random level; from then on
 * collected objects and kills come in through CheckWin and defeats through CheckLose. isWin and
 * isLose latch the result, so later calls still add to the counts but cannot decide the match
 * again until a revive clears isLose. Each ending finishes in a delayed coroutine that opens a
 * popup.
 */
#include "game/match/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/waypoint_marker.h"
#include "game/data/game_data.h"

namespace {
// Indexed by the mission's enum value, so the order must follow MissionIngameName. An entry left
// empty opens nothing in ShowMission.
constexpr const char* kMissionPopups[] = {
    "",
    "MiniTask/WiringTask",
    "MiniTask/MonitorTreePopup",
    "MiniTask/RebootWifiPopup",
    "MiniTask/ChangeTemperaturePopup",
    "MiniTask/EmptyGarbageTaskPopup",
    "MiniTask/ReplaceWaterJug",
    "MiniTask/WashingMachinePopup",
    "MiniTask/UploadFilePopup",
    "MiniTask/ConveyorBeltTaskPopup",
    "MiniTask/BeverageTaskPopup",
    "MiniTask/CameraTaskPopup",
    "MiniTask/MemoButtonPopup",
    "MiniTask/MemoButtonPopup2",
    "MiniTask/PianoMemory",
    "MiniTask/CameraTivi",
    "MiniTask/CharcoalDisc",
    "MiniTask/FindBear",
    "MiniTask/PutBox",
    "MiniTask/CloseBox",
};
static_assert(std::size(kMissionPopups) == kMissionIngameNameCount);
}  // namespace

const char* GameController::MissionPopupIdentifier(MissionIngameName mission) {
    auto i = static_cast<size_t>(mission);
    // A value outside the table gives the empty string; a negative one does too, since the cast
    // makes it huge.
    return i < std::size(kMissionPopups) ? kMissionPopups[i] : "";
}

ModeGameType GameController::CurrentNight() const {
    GameData* data = GameData::I();
    return data ? data->CurrentNight() : ModeGameType::Night1;
}

int32_t GameController::NightTarget() const {
    return GameData::TargetObjectsFor(CurrentNight());
}

void GameController::OnCreate() {
    // A duplicate leaves env_ empty, which OnStart tests before doing anything.
    if (!CheckInstance()) return;
    env_ = MakeMatchEnvironment();
    env_->InitUi(kUiPrefix, kMainMenu);
}

void GameController::OnStart() {
    if (!env_) return;
    env_->HideBanner();
    InitRandomLevel();
    if (CurrentNight() == ModeGameType::Night3) {
        env_->SetTargetEndActive(false);
        // Makes CheckWin hold the win back once the objects are collected.
        isTargetEnd = true;
    }
    EventDispatcherExtension::RegisterListener(this, EventID::PlayerRevive,
                                               EventListener(this, &GameController::OnPlayerRevive));
}

void GameController::OnDestroy() {
    if (EventDispatcher::HasListener(EventID::PlayerRevive))
        EventDispatcher::RemoveListener(EventID::PlayerRevive,
                                        EventListener(this, &GameController::OnPlayerRevive));
}

void GameController::InitRandomLevel() {
    ng::Engine& e = engine();
    if (CurrentNight() == ModeGameType::Night3) {
        levelNumber = GameData::LevelTrain[static_cast<size_t>(
            e.random().Range(0, static_cast<int>(GameData::LevelTrain.size())))];
    } else {
        levelNumber = GameData::LevelNormal[static_cast<size_t>(
            e.random().Range(0, static_cast<int>(GameData::LevelNormal.size())))];
    }
    level = env_->CreateLevel("Levels/Level_" + std::to_string(levelNumber));
}

// state is the member function to run on each actor, such as &MatchActor::WinState; null actors
// and those not active in the match are skipped.
void GameController::AllSurvivors(void (MatchActor::*state)()) {
    for (MatchActor* a : env_->Survivors())
        if (a && a->IsActiveInMatch()) (a->*state)();
}

void GameController::AllMonsters(void (MatchActor::*state)()) {
    for (MatchActor* a : env_->Monsters())
        if (a && a->IsActiveInMatch()) (a->*state)();
}

void GameController::CheckWin(TypeCharacter typeValue, int32_t keyCount) {
    if (typeValue == TypeCharacter::Pipkin) {
        // Added before the latches are read, so objects counted after a defeat still matter when
        // CheckCharRevive compares with the target.
        currentCollectObject += keyCount;
        // With a target of 10, a count of 9 plus 1 goes on to the win; 8 plus 1 returns here.
        if (isWin || isLose || currentCollectObject < NightTarget()) return;
        if (PlayerIsMonster()) {
            // The bots met their objectives: the monster player has lost.
            AllSurvivors(&MatchActor::WinState);
            AllMonsters(&MatchActor::LoseState);
            // False because the actors' states were set just above; CheckLose then only latches,
            // posts the event and starts the defeat.
            CheckLose(false);
            return;
        }
        // Once the end point is active, further objects skip this block, so the train does not
        // shake again for them.
        if (CurrentNight() == ModeGameType::Night3 && !env_->IsTargetEndActive()) {
            env_->ShakeTrain();
            env_->SetTargetEndActive(true);
            env_->RefreshTargetEndMarker();
        }
        if (isTargetEnd) return;  // the win waits for the end point
        isWin = true;
        env_->SetStateHolepipe();
        MoveCameraToKeyPosWin();
        AllSurvivors(&MatchActor::WinState);
        AllMonsters(&MatchActor::LoseState);
        return;
    }
    if (!IsMonster(typeValue)) return;
    currentKillEnemy += keyCount;
    // The threshold is the full length of the survivor list, whether or not its actors are still
    // active: a list of 4 needs a count of 4.
    if (isWin || isLose || currentKillEnemy < static_cast<int32_t>(env_->Survivors().size())) return;
    isWin = true;
    env_->SetStateHolepipe();
    MoveCameraToKeyPosWin();
    AllSurvivors(&MatchActor::LoseState);
    AllMonsters(&MatchActor::WinState);
}

// With isEndTime the clock ran out, and whichever side the player is on loses. Without it the
// actors keep the states they have. The latch at the top keeps a second call from starting another
// DefeatSequence.
void GameController::CheckLose(bool isEndTime) {
    if (isWin || isLose) return;
    isLose = true;
    EventDispatcherExtension::PostEvent(this, EventID::Lose);
    if (isEndTime) {
        if (!PlayerIsMonster()) {
            AllSurvivors(&MatchActor::LoseState);
            AllMonsters(&MatchActor::WinState);
        } else {
            AllSurvivors(&MatchActor::WinState);
            AllMonsters(&MatchActor::LoseState);
        }
    }
    StartRoutine(DefeatSequence(), "DefeatSequence");
}

// After the delay, offers one way back or ends in the lose popup. With time left, a survivor
// player gets the revive offer once; with none left, isMoreTime is spent on the extra time offer.
// If kReviveMinSeconds were 10, 11 seconds left would offer the revive and 10 would not.
ng::Routine GameController::DefeatSequence() {
    co_await GameData::DelayShowLosepopup.Wait();
    // Read after the wait, so the clock at that moment picks the branch.
    const int left = env_->CurrentTimeCountdown();
    if (left > 0) {
        if (!isRevive && typeCharacter == TypeCharacter::Pipkin && left > kReviveMinSeconds) {
            isRevive = true;
            env_->PushMenu("Popup/RevivePopup");
            env_->SetStateHolepipe();
            co_return;
        }
    } else if (isMoreTime) {
        isMoreTime = false;
        env_->PushMenu("Popup/MoreTimePopup");
        env_->SetStateHolepipe();
        co_return;
    }
    env_->HideCollectedItemsPanel();
    env_->CloseAllOnLayer(MatchUiLayer::Menu);
    env_->PushMenu("Popup/LosePopup");
    env_->SetStateHolepipe();
}

void GameController::OnPlayerRevive(ng::Component*, const std::any&) {
    CheckCharRevive();
}

// Lifts the defeat, then looks at the objects counted meanwhile: if they already meet the target,
// the revive becomes a win at once.
void GameController::CheckCharRevive() {
    isLose = false;
    if (isWin) return;
    if (typeCharacter == TypeCharacter::Pipkin && currentCollectObject >= NightTarget()) {
        isWin = true;
        AllSurvivors(&MatchActor::WinState);
        env_->SetStateHolepipe();
        MoveCameraToKeyPosWin();
        AllMonsters(&MatchActor::LoseState);
    }
    env_->ContinueCountDownTime();
}

void GameController::MoveCameraToKeyPosWin() {
    // A won night has nothing left to point at: the objective arrows go with the win.
    for (ng::render::WaypointMarker* m : engine().FindObjectsOfType<ng::render::WaypointMarker>())
        m->gameObject().SetActive(false);
    // A survivor's win on the first night sends the camera to the start point and starts
    // DelayVictory on arrival; other wins start it right away.
    if (CurrentNight() == ModeGameType::Night1 && typeCharacter == TypeCharacter::Pipkin) {
        // With no follow target left, the rig has nothing to pull the camera back to during the
        // move.
        env_->ClearFollow();
        // The move may outlast this controller, so the callback reaches it through a handle and
        // does nothing once it is gone.
        ng::Handle<GameController> self(this);
        env_->MoveCameraToPos(env_->StartPointPosition(), kWinCameraSpeed, 0, ng::Ease::InOutQuad, [self] {
            if (GameController* gc = self.Get()) {
                gc->env_->PlayStartPointVictoryEffect();
                gc->StartRoutine(gc->DelayVictory(), "DelayVictory");
            }
        });
        return;
    }
    StartRoutine(DelayVictory(), "DelayVictory");
}

ng::Routine GameController::DelayVictory() {
    co_await GameData::DelayShowWinpopup.Wait();
    // The same condition as the camera move, so the shake and the extra 1.5 seconds play at the
    // start point.
    if (CurrentNight() == ModeGameType::Night1 && typeCharacter == TypeCharacter::Pipkin) {
        env_->ShakeCamera(0);
        co_await ng::WaitSeconds{1.5f};
    }
    env_->CloseAllOnLayer(MatchUiLayer::Menu);
    env_->CloseAllOnLayer(MatchUiLayer::Popup);
    env_->PushMenu("Popup/WinPopup");
}

// Stores the object instead of returning one. typeCharacter must be set before the call, since it
// picks the field.
void GameController::GetCharacterControl(ng::GameObject* player) {
    if (typeCharacter == TypeCharacter::Pipkin) {
        _charControl = player;
    } else {
        _bossControl = player;
    }
}

void GameController::CheckSkillAdded(SkillNameType skill) {
    listSkillAdded.push_back(skill);
    // The skill is recorded either way; only the booster needs env_.
    if (skill == SkillNameType::MoreTime && env_) env_->AddMoreTimeBooster();
}

void GameController::ShowMission() {
    if (activeMission == MissionIngameName::None) return;
    const char* id = MissionPopupIdentifier(activeMission);
    if (*id) env_->PushMenu(id);
}

void GameController::Replay() {
    env_->ReloadMatchScene();
}
