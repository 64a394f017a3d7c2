#pragma once
// DailyRewardPopup ("Popup/DailyRewardPopup"): the seven-day calendar. Each claim pays the next
// calendar day (coins, diamonds, or a skin on days 3, 5 and 7), optionally doubled by a rewarded
// ad, and moves the calendar on; after day 7 it starts again at day 1. Days are those of the game
// clock (GameClock).
//
// One claim a calendar day: the claim buttons show only while today is later than the day of the
// last claim. A clock set back before that day offers nothing (the popup shows the calendar and
// a close button) until the clock passes it again.
#include <array>
#include <string>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
class PopupAnimatorController;

class DailyRewardPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/DailyRewardPopup";
    static constexpr int kDays = 7;
    static constexpr float kNoThanksDelay = 2;
    static constexpr const char* kClaimToast = "成功奖励";

    std::array<ng::ui::Text*, kDays> dayTxts{};
    std::array<ng::ui::Text*, kDays> valueReward{};
    ng::ui::Text* valueDiamondDay7 = nullptr;
    ng::ui::Button* claim = nullptr;
    ng::ui::Button* claimX2 = nullptr;
    ng::ui::Button* noThanks = nullptr;
    ng::ui::Button* closeButton = nullptr;  // shown only when nothing can be claimed today
    std::array<ng::GameObject*, kDays> canGets{};
    std::array<ng::GameObject*, kDays> claimeds{};
    hud::SkeletonPicture* skinDay3 = nullptr;
    hud::SkeletonPicture* skinDay5 = nullptr;
    hud::SkeletonPicture* skinDay7 = nullptr;
    ng::GameObject* coinDay3 = nullptr;
    ng::GameObject* coinDay5 = nullptr;
    ng::GameObject* coinDay7 = nullptr;
    PopupAnimatorController* animator = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void HandleSafeChoice() override;

    void ClickClaimButton();
    void ClickClaimX2Button();
    void ClickNoThanksButton() { ClickClaimButton(); }
    void CloseButtonClick();
    // Folds a finished week back to day 1, then refreshes. (The stack's Init with parameters stays.)
    using BaseUIMenu::Init;
    void Init();
    void Refresh();
    // Pays day indexOfDayDaily times x and advances.
    void ClaimReward(int x);

    // Whether the calendar can pay today (a later day than the last claim's).
    static bool CanClaimToday();
    static bool CanClaimOn(int today);
    // The home scene's rule for opening the calendar by itself; `today` is a day of the year
    // (default: the game clock's).
    static bool ShouldOpenOnHome();
    static bool ShouldOpenOnHome(int today);
    // The saved calendar day to claim next, 0..6 (7 reads as a new week).
    static int CurrentDayIndex();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void ShowButtons();
    ng::Routine ShowNoThanksLater();
    bool claiming_ = false;
};
