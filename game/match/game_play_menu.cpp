/*
 * Drives the match screen from the choice of side to the end of the clock. A choice stores the
 * character in the referee and opens the skill popup; StartCountdown then works once per screen,
 * completing the names, loading the level and building the task rows before the clock runs. The
 * Countdown routine takes one from the time left after each wait and reports a time-out to the
 * referee, whose win and lose flags stop it in turn. MoreTime and ContinueCountDownTime restart
 * that same routine. The level and the referee feed the goal slots, avatars and rows through the
 * other methods.
 */
#include "game/match/game_play_menu.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/anim_assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/avatar_slot_controller.h"
#include "game/match/game_controller.h"
#include "game/match/hud_builder.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/match/task_slot.h"
#include "game/services/api.h"
#include "game/services/tracking_manager.h"

namespace {

// Returns null when no referee exists, so callers test the result before they read or set match
// state.
GameController* Referee() {
    return GameController::Exists() ? GameController::Instance() : nullptr;
}

// Falls back to Night1 when there is no game data, which gives the plain slot row and no mini-task
// or machine rows.
ModeGameType Night() {
    GameData* data = GameData::I();
    return data ? data->CurrentNight() : ModeGameType::Night1;
}

// Takes the list by reference and empties it, so the owner keeps no pointers to destroyed rows.
// Null entries are skipped.
template <class T>
void DestroyAll(ng::Engine& e, std::vector<T*>& items) {
    for (T* item : items) {
        if (!item) continue;
        item->gameObject().SetActive(false);  // out of the row's layout at once
        e.Destroy(&item->gameObject());
    }
    items.clear();
}

}  // namespace

GamePlayMenu::GamePlayMenu() = default;

// Clears the HUD registration again, so the level cannot reach this object through it even if
// OnDestroy did not run.
GamePlayMenu::~GamePlayMenu() {
    ClearCurrentMatchHud(this);
}

void GamePlayMenu::OnCreate() {
    SetCurrentMatchHud(this);
    // A stick mode from the command line is saved like a choice in the settings.
    if (auto mode = StickModeOverride())
        if (GameData* data = GameData::I()) {
            // The override is dropped once saved, so a later match screen does not overwrite a
            // mode the player has since picked. Without game data it stays pending for the next
            // screen.
            data->Data.StickMode = ToString(*mode);
            data->Save();
            SetStickModeOverride(std::nullopt);
        }
    level_ = MakeMatchLevelLink();
    // Templates that were set before OnCreate are kept; the defaults only fill the gaps.
    if (!avatarSlotTemplate) avatarSlotTemplate = &AvatarSlotController::Create;
    if (!taskSlotTemplate) taskSlotTemplate = &TaskSlot::Create;
    if (!slotItemTemplate) slotItemTemplate = &SlotItemsIngame::Create;
    // Remembered because the warning and the time-out paint the clock red; ResetClockLook goes
    // back to this colour.
    clockColor_ = txtTimeGame ? txtTimeGame->color : ng::Color::White();
}

void GamePlayMenu::OnDestroy() {
    ClearCurrentMatchHud(this);
    // The flag covers a screen destroyed before OnStart registered it: there is then nothing of
    // its own to remove.
    if (listeningMissions_ && EventDispatcher::HasListener(EventID::MissionCompleled))
        EventDispatcher::RemoveListener(EventID::MissionCompleled,
                                        EventListener(this, &GamePlayMenu::OnMissionCompleted));
    listeningMissions_ = false;
}

// --- screen start -------------------------------------------------------------------------------

void GamePlayMenu::OnStart() {
    GameData* data = GameData::I();
    ShowPlayerSkin(data ? data->SkinSelectedID() : 0);
    if (chooseCharacterPopup) chooseCharacterPopup->SetActive(true);
    // The draw is spread over frames while the player is choosing. StartCountdown completes it if
    // it is still running.
    StartRoutine(DrawNames(), "Names");
    SetActiveMissionButton(false);
    if (GameController* gc = Referee(); gc && joystick) gc->_joystick = ng::Handle<ng::Component>(joystick);
    Wire();
    const ModeGameType night = Night();
    // Only these three nights force the standard 45 seconds; on another night timeGamePlay keeps
    // the value it already holds.
    if (night == ModeGameType::Night1 || night == ModeGameType::Night2 || night == ModeGameType::Night3) {
        timeGamePlay = kMatchSeconds;
        timeLeft_ = kMatchSeconds;
    }
    ShowTimeLeft();
    EventDispatcherExtension::RegisterListener(this, EventID::MissionCompleled,
                                               EventListener(this, &GamePlayMenu::OnMissionCompleted));
    listeningMissions_ = true;
}

namespace {
// The survivor figure, read once per run (null, logged once, when the content is broken).
ng::anim::SkeletonDataPtr SurvivorSkeleton() {
    return ng::anim::AnimAssets::Shared().Skeleton("survivor");
}
}  // namespace

// Shows either the animated figure or the still portrait, never both: the portrait is active
// exactly when no skeleton data was obtained, which includes a missing figure widget.
void GamePlayMenu::ShowPlayerSkin(int32_t skinId) {
    const ng::anim::SkeletonDataPtr data =
        characterPipkin && characterPipkin->skeleton ? SurvivorSkeleton() : nullptr;
    if (data) {
        MixSkinManager::SetSkeletonDataAsset(characterPipkin->skeleton, data,
                                             {CharacterSkinPath::SkinCharacterPath + std::to_string(skinId)});
        MixSkinManager::SetAnimation(characterPipkin->skeleton, CharacterState::Idle, true);
    }
    if (characterPortrait) {
        characterPortrait->sprite = "portraits/skin_" + std::to_string(skinId);
        characterPortrait->gameObject().SetActive(!data);
    }
}

void GamePlayMenu::Wire() {
    // The listeners hold a handle instead of a raw this, so a click that arrives after the menu is
    // gone does nothing.
    ng::Handle<GamePlayMenu> self(this);
    auto on = [self](ng::ui::Button* b, void (GamePlayMenu::*f)()) {
        if (!b) return;
        b->onClick.AddListener([self, f] {
            if (GamePlayMenu* m = self.Get()) (m->*f)();
        });
    };
    on(settingButton, &GamePlayMenu::OpenSettingPopup);
    on(btnTaskClick, &GamePlayMenu::OnTaskButton);
    on(btnChoosePipkin, &GamePlayMenu::ChoosePipkin);
    on(btnChooseGrabboMonster, &GamePlayMenu::ChooseMonster);
}

// --- names --------------------------------------------------------------------------------------

namespace {
// Loads the configured names on first need and leaves out empty ones. Duplicates stay in the pool,
// so a name listed twice is drawn twice as often but can still be used only once.
std::vector<std::string> NamePool() {
    if (GameData::ListNamePlayerRandom.empty())
        if (GameData* data = GameData::I()) data->LoadAsset();
    std::vector<std::string> pool;
    for (const std::string& n : GameData::ListNamePlayerRandom)
        if (!n.empty()) pool.push_back(n);
    return pool;
}
}  // namespace

// Makes one attempt to add an unused name. Returns false when the random pick was already taken,
// leaving the caller to decide whether to wait a frame or try again at once.
bool GamePlayMenu::DrawOneName(std::vector<std::string>& pool) {
    auto taken = [](const std::string& n) {
        return std::find(sListNamePlayer.begin(), sListNamePlayer.end(), n) != sListNamePlayer.end();
    };
    // Also true for an empty pool, which keeps the random pick below from indexing into nothing.
    // It also guarantees that repeated attempts can end, since past this point at least one name
    // is free.
    if (std::all_of(pool.begin(), pool.end(), taken)) {
        // Too few distinct names configured: number the rest, as the player's own default name is.
        int k = static_cast<int>(sListNamePlayer.size()) + 1;
        while (taken("玩家 " + std::to_string(k))) ++k;
        sListNamePlayer.push_back("玩家 " + std::to_string(k));
        return true;
    }
    const std::string& name =
        pool[static_cast<size_t>(engine().random().Range(0, static_cast<int>(pool.size())))];
    if (taken(name)) return false;
    sListNamePlayer.push_back(name);
    return true;
}

ng::Routine GamePlayMenu::DrawNames() {
    namesDrawn_ = false;
    sListNamePlayer.clear();
    std::vector<std::string> pool = NamePool();
    // Counted through a set because duplicates in the pool do not help: five entries with two
    // equal ones give only four usable names.
    const size_t distinct = std::set<std::string>(pool.begin(), pool.end()).size();
    if (distinct < static_cast<size_t>(GameData::CharacterInGame))
        ng::log::Warning("GamePlayMenu: only " + std::to_string(distinct) +
                         " distinct player names configured, " + std::to_string(GameData::CharacterInGame) +
                         " needed; the rest are numbered");
    while (sListNamePlayer.size() < static_cast<size_t>(GameData::CharacterInGame)) {
        // Waits a frame only after a pick that was taken; successful picks follow each other
        // within the same frame.
        if (!DrawOneName(pool)) co_await ng::NextFrame{};
    }
    namesDrawn_ = true;
}

// Keeps the names drawn so far and fills up the rest in one go. The routine is stopped first so
// that it cannot resume later and work on the same list.
void GamePlayMenu::FinishNamesNow() {
    if (namesDrawn_) return;
    StopRoutine("Names");
    std::vector<std::string> pool = NamePool();
    while (sListNamePlayer.size() < static_cast<size_t>(GameData::CharacterInGame)) DrawOneName(pool);
    namesDrawn_ = true;
}

// --- character choice ---------------------------------------------------------------------------

void GamePlayMenu::ChoosePipkin() {
    // A second click, or a click on the other card, must not change the side after the skill popup
    // has been pushed.
    if (choiceMade_) return;
    if (GameController* gc = Referee()) gc->typeCharacter = TypeCharacter::Pipkin;
    if (chooseCharacterPopup) chooseCharacterPopup->SetActive(false);
    if (iconAttack) iconAttack->sprite = iconPipkin;
    AfterCharacterChoice(TypeCharacter::Pipkin);
}

void GamePlayMenu::ChooseMonster() {
    if (choiceMade_) return;
    // Draws 0 to 3: 0 gives Grabbo, 1 gives Clanko, and 2 or 3 keep the Stilta default, so the
    // odds are 25, 25 and 50 percent.
    ranMonster = engine().random().Range(0, 4);
    TypeCharacter chosen = TypeCharacter::StiltaMonster;  // 2 and 3: half of the draws
    std::string icon = iconStilta;
    if (ranMonster == 0) {
        chosen = TypeCharacter::GrabboMonster;
        icon = iconGrabbo;
    } else if (ranMonster == 1) {
        chosen = TypeCharacter::ClankoMonster;
        icon = iconClanko;
    }
    if (GameController* gc = Referee()) gc->typeCharacter = chosen;
    if (iconAttack) iconAttack->sprite = icon;
    if (chooseCharacterPopup) chooseCharacterPopup->SetActive(false);
    AfterCharacterChoice(chosen);
}

// Shared end of both choices. It locks the choice, then opens the skill popup; the countdown is
// not started here.
void GamePlayMenu::AfterCharacterChoice(TypeCharacter chosen) {
    choiceMade_ = true;
    // A monster cannot hide in a cabinet: its button would do nothing.
    if (cabinetHideBtn) cabinetHideBtn->gameObject().SetActive(!IsMonster(chosen));
    CanvasManager::Push(GlobalUIInfo::SkillPopup);
    TrackGameEvent("choose_role", {{"role", std::string(ToString(chosen))},
                                   {"mode", std::int64_t{static_cast<int>(Night())}}});
}

// --- countdown ----------------------------------------------------------------------------------

std::string GamePlayMenu::FormatTime(int32_t seconds) {
    seconds = std::max(0, seconds);
    auto two = [](int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (seconds > 3600) return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    return two(seconds / 60) + ":" + two(seconds % 60);
}

void GamePlayMenu::ShowTimeLeft() {
    // The small addition absorbs float error before rounding down: 44.9996 shows as 45, while 44.5
    // still shows as 44.
    if (txtTimeGame) txtTimeGame->text = FormatTime(static_cast<int32_t>(std::floor(timeLeft_ + 1e-3f)));
}

// Stops both pulses and restores scale and colour. The colour pulse has the text itself as its
// target and not its object, hence the second Kill.
void GamePlayMenu::ResetClockLook() {
    if (!txtTimeGame) return;
    engine().tweens().Kill(&txtTimeGame->gameObject());
    engine().tweens().Kill(txtTimeGame);
    txtTimeGame->transform().SetLocalScale({1, 1, 1});
    txtTimeGame->color = clockColor_;
}

void GamePlayMenu::WarnLastSeconds() {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(kWarningSound);
    if (txtTimeGame) {
        // The last pulse may still be running. Without the reset the new one would start from a
        // half-enlarged, reddish clock and return to that look.
        ResetClockLook();
        ng::ui::Text* t = txtTimeGame;
        // Two yoyo loops of 0.5 seconds go up and back down, so the clock is at its normal size
        // again after one second.
        ng::tween::Scale(t->transform(), kPulseScale, kPulseSeconds)
            .SetEase(ng::Ease::Linear)
            .SetLoops(2, ng::LoopType::Yoyo);
        // A hand-made tween needs its target and token given explicitly: the target lets
        // ResetClockLook kill it, and the token ties it to the life of the text its lambdas point
        // to.
        ng::tween::To(
            engine(), [t] { return t->color; }, [t](ng::Color c) { t->color = c; }, hud::kDangerRed,
            kPulseSeconds)
            .SetEase(ng::Ease::Linear)
            .SetLoops(2, ng::LoopType::Yoyo)
            .SetTarget(t, t->Token());
    }
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

void GamePlayMenu::StartTicking() {
    // Only one countdown may run; two would each take a second off per wait and the clock would go
    // twice as fast.
    StopRoutine("Countdown");
    ticking_ = true;
    StartRoutine(Countdown(), "Countdown");
}

// Each pass waits first and then takes one off. From 45, the 45th pass shows 00:00 and the 46th
// reaches -1 and ends the match, so the player still gets the whole interval in which the clock
// reads zero.
ng::Routine GamePlayMenu::Countdown() {
    const ModeGameType night = Night();
    while (true) {
        co_await GameData::TimeCooldownGame.Wait();
        GameController* gc = Referee();
        // A win during the wait leaves the displayed time as it was, since this check comes before
        // the subtraction.
        if (gc && gc->isWin) break;
        timeLeft_ -= 1;
        if (timeLeft_ < static_cast<float>(GameData::TimeToOpenArrowTarget))
            level_->RefreshWaypointMarkers(night);
        if (timeLeft_ >= 0) {
            ShowTimeLeft();
            // Zero is included, so the warning sounds for 10 down to 0, eleven times in an
            // uninterrupted run.
            if (timeLeft_ <= static_cast<float>(kWarningSeconds)) WarnLastSeconds();
        }
        gc = Referee();  // the markers' owners may have decided the match
        if (gc && (gc->isWin || gc->isLose)) break;
        if (timeLeft_ >= 0) continue;
        // Cleared before the referee is told, so code reached from CheckLose already sees a
        // stopped clock.
        ticking_ = false;
        if (gc) gc->CheckLose(true);
        if (txtTimeGame) {
            ResetClockLook();
            txtTimeGame->text = kTimeUp;
            txtTimeGame->color = hud::kDangerRed;
        }
        co_return;
    }
    ticking_ = false;
}

// Starts the match once; later calls only log a warning. The order matters: the names must be
// complete before the level places its characters, and the task rows are counted from the level,
// so they come after it.
void GamePlayMenu::StartCountdown() {
    if (matchStarted_) {
        ng::log::Warning("GamePlayMenu: the match has already started");
        return;
    }
    matchStarted_ = true;
    // Taken from timeGamePlay and not from the constant, so that time added by
    // SetMoreTimeCountdown before the start counts.
    timeLeft_ = timeGamePlay;
    ShowTimeLeft();
    FinishNamesNow();
    level_->LoadAllDataMap();
    BuildTaskRows();
    StartTicking();
    EventDispatcherExtension::PostEvent(this, EventID::StartTimeCountdown);
}

// Resumes from the time that is left without resetting it, and is refused before StartCountdown
// has run.
void GamePlayMenu::ContinueCountDownTime() {
    if (!matchStarted_) {
        ng::log::Warning("GamePlayMenu: no countdown to continue before the match starts");
        return;
    }
    StartTicking();
}

// Replaces the time left with the granted seconds. Without a remote configuration the grant is 0,
// so the next tick runs out again.
void GamePlayMenu::MoreTime() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    timeLeft_ = remote ? static_cast<float>(remote->GetGameRemote().MoreTimeLoseNormal) : 0;
    // Must be cleared before ticking resumes, because Countdown leaves its loop as soon as it sees
    // isLose.
    if (GameController* gc = Referee()) gc->isLose = false;
    // The clock shows the granted time at once rather than "TIME UP!!!" for another second.
    ResetClockLook();
    ShowTimeLeft();
    StartTicking();
}

void GamePlayMenu::SetMoreTimeCountdown() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    const auto extra = static_cast<float>(remote ? remote->GetBoosterNormalConfig().MoreTimeBooster : 0);
    // Both values grow, so the bonus holds before and after the start: a bonus of 15 turns 45 into
    // 60, and StartCountdown then copies 60 instead of undoing it.
    timeGamePlay += extra;
    timeLeft_ += extra;
    ShowTimeLeft();
}

// --- slot row, counter, avatars -----------------------------------------------------------------

void GamePlayMenu::LoadItemsCollectIngame(int32_t totalItem) {
    if (ItemCollectPanel) ItemCollectPanel->SetActive(true);
    DestroyAll(engine(), slotItemList);
    GameData* data = GameData::I();
    const int sets = data ? static_cast<int>(data->itemsIngameData.listItemIngame.size()) : 0;
    if (sets == 0) ng::log::Warning("GamePlayMenu: no collectable sets to draw from");
    // One set is drawn for the whole match, before the event is posted, so that listeners reading
    // currentCollect() get the new value. The event goes out even when there is no panel for
    // slots.
    currentCollect_ = engine().random().Range(0, sets);
    EventDispatcherExtension::PostEvent(this, EventID::SetupItemIngame);
    const ModeGameType night = Night();
    std::vector<MissionIngameName> kinds;
    if (night != ModeGameType::Night1) kinds = level_->MissionSpotKinds();
    if (!ItemCollectPanel) return;
    for (int32_t i = 0; i < totalItem; ++i) {
        SlotItemsIngame* slot = slotItemTemplate(engine(), ItemCollectPanel);
        slotItemList.push_back(slot);
        if (night == ModeGameType::Night1) {
            // On the first night a slot is identified by the drawn set and its position in it; on
            // other nights the second value is the mission kind at that position, or 0 when there
            // are more slots than spots.
            slot->InitData(currentCollect_, i);
        } else {
            const auto k = static_cast<size_t>(i);
            slot->InitData(currentCollect_, k < kinds.size() ? static_cast<int32_t>(kinds[k]) : 0);
        }
    }
}

int32_t GamePlayMenu::SlotId(int32_t index) const {
    // Returns -1 for an index out of range as well as for an empty slot.
    if (index < 0 || index >= SlotCount() || !slotItemList[static_cast<size_t>(index)]) return -1;
    return slotItemList[static_cast<size_t>(index)]->idSlot;
}

void GamePlayMenu::UpdateStateItemCollect(int32_t index) {
    if (index >= 0 && index < SlotCount()) slotItemList[static_cast<size_t>(index)]->UpdateStateItemCollect();
}

void GamePlayMenu::UpdateStateMission(int32_t index) {
    if (index >= 0 && index < SlotCount()) slotItemList[static_cast<size_t>(index)]->UpdateStateMission();
}

void GamePlayMenu::HideCollectedItemsPanel() {
    if (ItemCollectPanel) ItemCollectPanel->SetActive(false);
}

void GamePlayMenu::SetItemDisplayIngame(int32_t currentValue, int32_t totalValue) {
    // The first argument is an increment, not the new count. With a total of 5, two calls with 1
    // show "1/5" and then "2/5"; a call that takes the count past the total changes nothing on
    // screen.
    numberDisplaytask += currentValue;
    if (numberDisplaytask > totalValue) return;
    if (itemDisplayIngame) {
        itemDisplayIngame->SetActive(true);
        // A punch still under way is ended and its scale undone, so quick successive touches do
        // not leave the counter enlarged.
        engine().tweens().Kill(itemDisplayIngame);
        itemDisplayIngame->transform().SetLocalScale({1, 1, 1});
        ng::tween::PunchScale(itemDisplayIngame->transform(), {0.25f, 0.25f, 0}, 0.35f, 6);
    }
    if (txtItemDisplay)
        txtItemDisplay->text =
            "TOUCH:\n" + std::to_string(numberDisplaytask) + "/" + std::to_string(totalValue);
}

void GamePlayMenu::LoadAlivePanel(int32_t idChar, int32_t idSkin, bool bothasskin) {
    if (!alivePanel) return;
    alivePanel->SetActive(true);
    AvatarSlotController* avatar = avatarSlotTemplate(engine(), alivePanel);
    avatar->InitData(idChar, idSkin, bothasskin);
    avatarSloList.push_back(avatar);
}

// Updates every avatar with this character id; an unknown id has no effect.
void GamePlayMenu::CheckStateAlive(bool isAlive, int32_t idChar, int32_t idValue) {
    for (AvatarSlotController* a : avatarSloList)
        if (a && a->idChar == idChar) a->UpdateState(isAlive, idValue);
}

// --- buttons and task list ----------------------------------------------------------------------

void GamePlayMenu::SetActiveMissionButton(bool active) {
    if (missionButton) missionButton->gameObject().SetActive(active);
}

void GamePlayMenu::OpenSettingPopup() {
    CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(false)});
}

// Toggles the panel between x = 0 and x = -500, keeping its y. The button stays disabled during
// the slide, so two slides never pull the panel in opposite directions.
void GamePlayMenu::OnTaskButton() {
    if (!btnTaskClick || !btnTaskClick->IsInteractable() || !taskPanel) return;
    const bool wasShown = isDisplayTask;
    isDisplayTask = !isDisplayTask;
    btnTaskClick->SetInteractable(false);
    if (txtTaskClick) txtTaskClick->text = isDisplayTask ? "<" : ">";
    ng::ui::RectTransform* panel = taskPanel;
    ng::ui::Button* button = btnTaskClick;
    const ng::Vec2 to{wasShown ? kTaskPanelHiddenX : 0.0f, panel->anchoredPosition().y};
    ng::tween::To(
        engine(), [panel] { return panel->anchoredPosition(); },
        [panel](ng::Vec2 p) { panel->SetAnchoredPosition(p); }, to, kTaskSlide)
        .SetTarget(panel, panel->Token())
        .OnComplete([button, token = button->Token()] {
            // The token is copied into the callback so that it can tell whether the button still
            // exists when the slide completes.
            if (token->alive) button->SetInteractable(true);
        });
}

void GamePlayMenu::LoadTaskMiniGames(int32_t totalTask) {
    if (taskPanel) taskPanel->gameObject().SetActive(true);
    DestroyAll(engine(), taskSlotlist);
    if (!scrollTask) return;
    const std::vector<MissionIngameName> kinds = level_->MissionSpotKinds();
    // The smaller count wins: 3 spots and a request for 5 give 3 rows. A negative total is raised
    // to 0 first, as the cast to an unsigned type would otherwise make it huge.
    const size_t rows = std::min(kinds.size(), static_cast<size_t>(std::max(0, totalTask)));
    for (size_t i = 0; i < rows; ++i) {
        TaskSlot* row = taskSlotTemplate(engine(), scrollTask);
        row->LoadDataMiniGame(kinds[i], 1);
        taskSlotlist.push_back(row);
    }
}

// Shares the single taskSlot with LoadTaskMachine, so loading either row replaces the other.
// Without a scroll area taskSlot ends up null and HasTaskSlot() reports false.
void GamePlayMenu::LoadTaskCharMonster(int32_t total) {
    if (taskPanel) taskPanel->gameObject().SetActive(true);
    if (taskSlot) {
        std::vector<TaskSlot*> old{taskSlot};
        DestroyAll(engine(), old);
    }
    taskSlot = scrollTask ? taskSlotTemplate(engine(), scrollTask) : nullptr;
    if (taskSlot) taskSlot->LoadDataCharMonster(total);
}

void GamePlayMenu::LoadTaskMachine(int32_t total) {
    if (taskPanel) taskPanel->gameObject().SetActive(true);
    if (taskSlot) {
        // Wrapped in a list only because DestroyAll takes one; taskSlot itself is overwritten just
        // below.
        std::vector<TaskSlot*> old{taskSlot};
        DestroyAll(engine(), old);
    }
    taskSlot = scrollTask ? taskSlotTemplate(engine(), scrollTask) : nullptr;
    if (taskSlot) taskSlot->LoadDataTaskMachine(total);
}

void GamePlayMenu::UpdateTaskMachine() {
    if (taskSlot) taskSlot->UpdateTaskMachine();
}

// The task list shows what this match asks of the player: the catches for a monster, the mini-tasks
// on the second night and the machine stages on the third (the first night has its slot row).
void GamePlayMenu::BuildTaskRows() {
    // Relies on the side having been chosen: with no referee or with typeCharacter still None, no
    // rows are made.
    GameController* gc = Referee();
    if (!gc) return;
    if (IsMonster(gc->typeCharacter)) {
        if (const int32_t survivors = level_->SurvivorCount(); survivors > 0) LoadTaskCharMonster(survivors);
        return;
    }
    if (gc->typeCharacter != TypeCharacter::Pipkin) return;
    const ModeGameType night = Night();
    if (night == ModeGameType::Night2) {
        const auto spots = static_cast<int32_t>(level_->MissionSpotKinds().size());
        if (spots > 0) LoadTaskMiniGames(spots);
    } else if (night == ModeGameType::Night3) {
        LoadTaskMachine(GameData::TargetObjectsFor(night));
    }
}

void GamePlayMenu::OnMissionCompleted(ng::Component*, const std::any& param) {
    // The pointer form of any_cast gives null for a payload of another type, so such an event is
    // ignored instead of throwing.
    const auto* kind = std::any_cast<MissionIngameName>(&param);
    if (!kind) return;
    // One event advances all unfinished rows of that kind, not just the first match.
    for (TaskSlot* row : taskSlotlist)
        if (row && row->mission == *kind && !row->done()) row->UpdateTaskPipkin();
}

// --- every frame --------------------------------------------------------------------------------

void GamePlayMenu::KeepArrowsOffTheHud() {
    auto* rs = engine().GetSystem<ng::render::RenderSystem>();
    auto* ui = engine().GetSystem<ng::ui::UISystem>();
    if (!rs || !rs->ok() || !ui) return;
    const float window = ui->screenSize().x;
    // The UI and the render target can differ in size, so widget rectangles are scaled into render
    // pixels.
    const float ratio = window > 0 ? static_cast<float>(rs->graphics().width()) / window : 1.0f;
    const float height = ui->screenSize().y;
    rs->markerKeepOut.clear();
    auto keep = [&](ng::GameObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        auto* rt = o->GetComponent<ng::ui::RectTransform>();
        if (!rt) return;
        ng::Vec3 c[4];
        rt->GetWorldCorners(c);
        // UI corners count y from the bottom, the areas from the top, hence the flip. With height
        // 600, ratio 0.5 and corners (100, 500) and (300, 580), the area starts at (50, 10) and
        // measures 100 by 40.
        rs->markerKeepOut.push_back({c[0].x * ratio, (height - c[2].y) * ratio, (c[2].x - c[0].x) * ratio,
                                     (c[2].y - c[0].y) * ratio});
    };
    // The clock's parent is used instead of the text, so the whole surrounding box is kept clear;
    // a clock without a parent adds no area.
    keep(txtTimeGame
             ? txtTimeGame->transform().parent() ? &txtTimeGame->transform().parent()->gameObject() : nullptr
             : nullptr);
    keep(alivePanel);
    keep(ItemCollectPanel);
    keep(itemDisplayIngame);
    for (ng::ui::Button* b : {settingButton, attackHandBtn, cabinetHideBtn, missionButton})
        if (b) keep(&b->gameObject());
    if (joystick) keep(&joystick->gameObject());
}

void GamePlayMenu::OnUpdate() {
    KeepArrowsOffTheHud();
}
