#pragma once
// SpinPopup ("Popup/SpinPopup"): the prize wheel. One spin is free every TimeResetSpin hours of the
// game clock (the saved TimeSpin stamps the last one); otherwise a spin costs a rewarded ad. The
// prize is coins or diamonds (doubled for another ad) or a skin.
//
// A clock set back before the last free spin never makes the wait longer than one full period:
// the open wheel moves the stamp back to now, and the wait counts down from there. A stamp that
// cannot be read gives a free spin.
#include <string>
#include <vector>

#include "game/foundation/base_ui_menu.h"
#include "game/meta/picker_wheel.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
class PopupAnimatorController;

class SpinPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/SpinPopup";
    static constexpr const char* kReadyText = "准备好了";
    static constexpr const char* kCountdownText = "免费旋转在\n";
    static constexpr float kNoThanksDelay = 3;
    static constexpr int kFallbackSkinCoins = 1000;

    PickerWheel* pickerWheel = nullptr;
    ng::ui::Button* spinButton = nullptr;
    ng::ui::Button* spinAdsButton = nullptr;
    ng::ui::Button* closeButton = nullptr;
    ng::ui::Button* getItRewardButton = nullptr;
    ng::ui::Button* getX2RewardButton = nullptr;
    ng::ui::Button* noThanksButton = nullptr;
    ng::GameObject* lockClickSpiningPanel = nullptr;
    hud::SkeletonPicture* playerSke = nullptr;
    ng::GameObject* rewardPanel = nullptr;
    ng::GameObject* rewardPanelChild = nullptr;
    ng::GameObject* listBtnRewardPanelChild = nullptr;
    ng::GameObject* rewardItem = nullptr;
    ng::GameObject* rewardSkin = nullptr;
    ng::ui::Image* rewardItemIconImage = nullptr;
    hud::SkeletonPicture* rewardSkinSkeleton = nullptr;
    ng::ui::Text* rewardItemValueText = nullptr;
    ng::ui::Text* noThanksValueText = nullptr;
    ng::ui::Image* iconRewardNoThanks = nullptr;
    PopupAnimatorController* animator = nullptr;

    float timeRemaining = 0;
    bool isFreeSpin = false;
    RewardConfig itemReward;
    int pieceIndex = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleSafeChoice() override;

    void SpinButtonClick(bool isAds);
    void GetItRewardButtonClick();
    void GetX2RewardButtonClick();
    void CloseClick();

    // The wheel's entries from the remote spin table (a skin entry offers IdSkinSpin, or 1000 coins).
    static std::vector<RewardConfig> BuildEntries();
    // IdSkinSpin = a uniformly chosen locked skin, or -1 when every skin is owned (saved).
    static void ChooseNewWheelSkin();
    // Seconds until the next free spin (0: free now), by the game clock.
    static float SecondsToFreeSpin();
    // Whether the reward panel is showing a prize (not while it goes away after paying).
    bool rewardShowing() const;

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    // A stamp later than the clock (set back since) becomes now (saved).
    static void RestampIfClockSetBack();
    void CheckTimer();
    void FreeState();
    void RewardSpin(int index);
    void HideRewardPanel();
    void PayItem(int amount);
    void OnUpdateShopSkin(ng::Component*, const std::any&);
    void OnUpdateData(ng::Component*, const std::any&) {}
    ng::Routine CountDown();
    ng::Routine ShowNoThanksLater();
    bool listening_ = false;
    bool rewardClosing_ = false;
};
