#pragma once
// The more-time offer ("Popup/MoreTimePopup"): when the clock runs out, a rewarded video adds the
// remote MoreTimeLoseNormal seconds; the close button appears after 3 s. Granted, every living
// character and every monster takes the extra time at once and the clock restarts when the popup
// has closed; declined, the menus close and the defeat popup opens. A popup of the match scene.
#include <cstdint>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui
class PopupAnimatorController;

class MoreTimePopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/MoreTimePopup";
    static constexpr float kCloseDelay = 3;

    ng::ui::Button* closeButton = nullptr;
    ng::ui::Button* getAdsButton = nullptr;
    ng::ui::Text* valueRewardText = nullptr;
    ng::GameObject* blockClickObj = nullptr;
    PopupAnimatorController* animator = nullptr;
    int32_t valueReward = 0;
    bool isGetMoreTime = false;

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

    void OnCreate() override;
    void OnEnable() override;
    void HandleSafeChoice() override;

    void GetAdsButtonClick();
    void CloseButtonClick();
    void EventEndAnimClose();

  private:
    ng::Routine ShowCloseLater();
    bool closing_ = false;
};
