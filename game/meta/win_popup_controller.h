#pragma once
// The victory popup ("Popup/WinPopup"): pays the night's coins and diamonds, offers the coins
// multiplied by the slot under a sweeping arrow (2, 3, 5, 3, 2) for a rewarded video, moves the
// new-skin progress one third on (the new-skin offer opens at every third victory), records the win
// in the night's statistics and goes home when it closes. The no-thanks button appears 3 s after
// each opening. With a night's coin reward of 0 or less the payment still closes the popup.
// A popup of the match scene; the arrow's sweep and the counters run on real time.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/tween/tween.h"
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ng::ui
class PopupAnimatorController;
class MoregameScrollController;

class WinPopupController : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/WinPopup";
    static constexpr float kNoThanksDelay = 3;
    static constexpr float kArrowSpeed = 500;  // units per second
    static constexpr std::array<int32_t, 5> kSlotMultipliers{2, 3, 5, 3, 2};
    static constexpr const char* winCharacter = "results/ribbon_gold";
    static constexpr const char* winBoss = "results/ribbon_purple";

    ng::ui::Button* rewardCoinButton = nullptr;
    ng::ui::Button* noThanksButton = nullptr;
    ng::ui::Image* titleImage = nullptr;
    ng::ui::Text* valueRewardCoinText = nullptr;
    ng::ui::Text* valueCoinCollectedValueText = nullptr;
    ng::ui::Text* valueDiamondCollectedValueText = nullptr;
    std::vector<ng::GameObject*> listEffectWin;
    ng::ui::Text* playerNameText = nullptr;
    ng::GameObject* blockClickObj = nullptr;
    ng::ui::RectTransform* arrowRect = nullptr;
    std::array<float, 6> listLimitPosXSlotSlider{-250, -150, -50, 50, 150, 250};
    std::array<ng::ui::Text*, 5> listTextSlotSlider{};
    ng::GameObject* skinCompleteProgress = nullptr;
    ng::ui::Image* skinCompleteFillProgress = nullptr;
    ng::ui::Text* progressValueText = nullptr;
    PopupAnimatorController* animator = nullptr;
    MoregameScrollController* moregameScroll = nullptr;

    int32_t valueCoin = 0;
    int32_t valueXCoin = 2;
    int32_t valueDiamond = 0;
    int32_t indexSlotSlider = 0;
    bool arrowMoveLeft = false;
    bool isReward = false;

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void HandleSafeChoice() override;

    void SetupEnable();
    void NoThanksButtonClick();
    void RewardCoinButtonClick();
    void CloseButtonClick();
    void CheckSkinVictoryProgress();

    // The slot under a horizontal arrow position, -1 outside every slot.
    int SlotAt(float x) const;
    bool arrowRunning() const { return arrowRunning_; }
    bool closing() const { return closing_; }

    // The sweep and its per-frame watcher (which sets indexSlotSlider and valueXCoin).
    void StartArrow();
    void StopArrow();
    void WatchArrow();

  private:
    void RunArrow();
    void SetSlot(int slot);
    void ShowAdLabel();
    void PayAndClose(int32_t coins, const char* placement);
    void OnCloseEnded();
    ng::Routine ShowNoThanksLater();
    ng::Routine Celebrate();
    ng::Routine CountProgress(int from, int to);

    ng::TweenHandle arrowTween_;
    bool arrowRunning_ = false;
    bool closing_ = false;
    bool paid_ = false;
    int lastSlot_ = -1;
};
