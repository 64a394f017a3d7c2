#pragma once
// The revive offer ("Popup/RevivePopup"): a caught survivor may come back for a rewarded video.
// It counts 5, 4, ... 0 on game time (one second each) and then declines by itself; the no-thanks
// button appears after 2 s. A video not granted resumes the count where it stopped. Declined, the
// night is lost: the menus close and the defeat popup opens. A popup of the match scene.
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui
class PopupAnimatorController;

class RevivePopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/RevivePopup";
    static constexpr float kNoThanksDelay = 2;

    ng::ui::Button* btnRevive = nullptr;
    ng::ui::Button* btnNoThanks = nullptr;
    ng::ui::Text* waitTimeReviveText = nullptr;
    PopupAnimatorController* animator = nullptr;
    float timeWaitRevive = 5;
    float currentTimeWaitRevive = 0;
    bool isRevive = false;

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

    void OnCreate() override;
    void OnEnable() override;
    void HandleSafeChoice() override;

    void ReviveClick();
    // The close road: stop counting, hide the banner, close; the end of the close decides.
    void CloseButtonClick();
    bool waitingForAd() const { return waitingForAd_; }

  private:
    void OnCloseEnded();
    ng::Routine CountDown();
    ng::Routine ShowNoThanksLater();
    bool closing_ = false;
    bool waitingForAd_ = false;
};
