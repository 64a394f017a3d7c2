#pragma once
// GamePlayMenu: the match scene's main screen ("MainUI/GamePlayMenu"). It asks the player to play
// the survivor or a monster, opens the booster shop, starts the match when the shop closes, runs the
// countdown (with its warning in the last ten seconds and the time-out), and shows the match: the
// time left, the goal slots, the avatars, the machine counter, the task list, the stick and the
// action buttons. It is the level's HUD (MatchHud) while it lives.
//
// Made from its template by the UI stack when the match controller starts the UI; lives in the
// match scene. The countdown runs on scaled game time. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/enums.h"
#include "game/foundation/base_ui_menu.h"
#include "game/match/match_hud.h"
#include "game/match/type_character.h"

namespace ng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
class AvatarSlotController;
class SingleJoystick;
class SlotItemsIngame;
class TaskSlot;

// What the screen asks of the level (LevelController). The live binding talks to the level of the
// running scene; tests install a fake with SetMatchLevelLinkFactory.
class MatchLevelLink {
  public:
    virtual ~MatchLevelLink() = default;
    // Places the characters and the night's objectives (the match starts).
    virtual void LoadAllDataMap() = 0;
    // Refreshes the waypoint markers of what is left to do: target objects (Night1), mission
    // spots (Night2), machines (other nights).
    virtual void RefreshWaypointMarkers(ModeGameType night) = 0;
    // The kinds of the level's mission spots, in the level's order.
    virtual std::vector<MissionIngameName> MissionSpotKinds() = 0;
    // Survivors in the level (the monster player's catch target).
    virtual int32_t SurvivorCount() = 0;
};
std::shared_ptr<MatchLevelLink> MakeMatchLevelLink();
void SetMatchLevelLinkFactory(std::function<std::shared_ptr<MatchLevelLink>()> factory);

class GamePlayMenu : public SingletonUI<GamePlayMenu>, public MatchHud {
  public:
    static constexpr const char* kIdentifier = "MainUI/GamePlayMenu";
    static constexpr float kMatchSeconds = 45;
    static constexpr int kWarningSeconds = 10;
    static constexpr float kTaskPanelHiddenX = -500;
    static constexpr float kTaskSlide = 0.2f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr const char* kTimeUp = "TIME UP!!!";
    static constexpr const char* kWarningSound = "WarningTime";

    // --- widgets (made by the template; each object is named after its field) ---
    ng::ui::Button* settingButton = nullptr;
    ng::ui::Button* cabinetHideBtn = nullptr;
    ng::ui::Button* attackHandBtn = nullptr;
    ng::ui::Button* missionButton = nullptr;
    ng::ui::Image* missionButtonImage = nullptr;
    SingleJoystick* joystick = nullptr;
    ng::GameObject* chooseCharacterPopup = nullptr;
    ng::ui::Button* btnChoosePipkin = nullptr;
    ng::ui::Button* btnChooseGrabboMonster = nullptr;
    // The player's survivor on the choice card, in its skin; the skin's portrait stands in when the
    // figure cannot be loaded.
    hud::SkeletonPicture* characterPipkin = nullptr;
    ng::ui::Image* characterPortrait = nullptr;
    ng::ui::Image* iconAttack = nullptr;
    std::string iconPipkin = "ui/icon_attack_pipkin";
    std::string iconGrabbo = "ui/icon_attack_grabbo";
    std::string iconStilta = "ui/icon_attack_stilta";
    std::string iconClanko = "ui/icon_attack_clanko";
    ng::ui::Text* txtTimeGame = nullptr;
    ng::GameObject* itemDisplayIngame = nullptr;
    ng::ui::Text* txtItemDisplay = nullptr;
    ng::GameObject* alivePanel = nullptr;
    ng::GameObject* scrollTask = nullptr;
    ng::ui::RectTransform* taskPanel = nullptr;
    ng::ui::Button* btnTaskClick = nullptr;
    ng::ui::Text* txtTaskClick = nullptr;
    ng::GameObject* ItemCollectPanel = nullptr;

    // The row templates.
    AvatarSlotController* (*avatarSlotTemplate)(ng::Engine&, ng::GameObject*) = nullptr;
    TaskSlot* (*taskSlotTemplate)(ng::Engine&, ng::GameObject*) = nullptr;
    SlotItemsIngame* (*slotItemTemplate)(ng::Engine&, ng::GameObject*) = nullptr;

    // --- state ---
    float timeGamePlay = kMatchSeconds;
    int32_t numberDisplaytask = 0;
    std::vector<AvatarSlotController*> avatarSloList;
    std::vector<TaskSlot*> taskSlotlist;
    TaskSlot* taskSlot = nullptr;
    bool isDisplayTask = true;
    std::vector<SlotItemsIngame*> slotItemList;
    int32_t ranMonster = 0;

    GamePlayMenu();
    ~GamePlayMenu() override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    // The objective arrows at the screen's edge keep clear of the clock, the avatars, the goals and
    // the controls.
    void KeepArrowsOffTheHud();
    void OnDisable() override { ticking_ = false; }
    void OnDestroy() override;

    // --- the match ---
    void ChoosePipkin();
    void ChooseMonster();
    void StartCountdown();
    void ContinueCountDownTime();
    void ContinueCountdown() { ContinueCountDownTime(); }
    void MoreTime();
    void SetMoreTimeCountdown();
    void SetActiveMissionButton(bool active);
    void OpenSettingPopup();
    void OnTaskButton();
    void HideCollectedItemsPanel();
    void LoadTaskMiniGames(int32_t totalTask);
    void LoadTaskCharMonster(int32_t total);
    void LoadTaskMachine(int32_t total);

    // --- MatchHud ---
    float currentTimeCountdown() const override { return timeLeft_; }
    int32_t currentCollect() const override { return currentCollect_; }
    const std::vector<std::string>& listNamePlayer() const override { return sListNamePlayer; }
    void LoadItemsCollectIngame(int32_t totalItem) override;
    void SetItemDisplayIngame(int32_t currentValue, int32_t totalValue) override;
    void LoadAlivePanel(int32_t idChar, int32_t idSkin, bool bothasskin) override;
    void CheckStateAlive(bool isAlive, int32_t idChar, int32_t idValue) override;
    int32_t SlotCount() const override { return static_cast<int32_t>(slotItemList.size()); }
    int32_t SlotId(int32_t index) const override;
    void UpdateStateItemCollect(int32_t index) override;
    void UpdateStateMission(int32_t index) override;
    bool HasTaskSlot() const override { return taskSlot != nullptr; }
    void UpdateTaskMachine() override;

    // The time left as the clock shows it: "mm:ss", "hh:mm:ss" above an hour.
    static std::string FormatTime(int32_t seconds);
    void SetCurrentTimeCountdown(float seconds) { timeLeft_ = seconds; }
    bool isTicking() const { return ticking_; }
    bool matchStarted() const { return matchStarted_; }
    bool namesDrawn() const { return namesDrawn_; }
    // Finishes the names draw at once (the match needs them before the draw's frames have passed).
    void FinishNamesNow();
    MatchLevelLink& level() { return *level_; }

    // The distinct names drawn for this match's characters (process-wide).
    static inline std::vector<std::string> sListNamePlayer;

    // Builds the screen's template (registered as "Prefabs/UI/MainUI/GamePlayMenu").
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void Wire();
    void ShowPlayerSkin(int32_t skinId);
    void ShowTimeLeft();
    void ResetClockLook();
    void WarnLastSeconds();
    void StartTicking();
    void AfterCharacterChoice(TypeCharacter chosen);
    void BuildTaskRows();
    bool DrawOneName(std::vector<std::string>& pool);
    void OnMissionCompleted(ng::Component* sender, const std::any& param);
    ng::Routine Countdown();
    ng::Routine DrawNames();

    std::shared_ptr<MatchLevelLink> level_;
    float timeLeft_ = kMatchSeconds;
    int32_t currentCollect_ = 0;
    bool ticking_ = false;
    bool matchStarted_ = false;
    bool choiceMade_ = false;
    bool namesDrawn_ = false;
    bool listeningMissions_ = false;
    ng::Color clockColor_;
};
