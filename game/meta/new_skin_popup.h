#pragma once
// NewSkinPopup ("Popup/NewSkinPopup"): the offer the victory popup opens every third victory. It
// proposes one locked skin for a single rewarded ad (every locked skin comes up once before any
// repeats), or a diamond gift when every skin is owned. The close button shows after 3 seconds.
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
class PopupAnimatorController;

class NewSkinPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/NewSkinPopup";
    static constexpr float kCloseDelay = 3;

    hud::SkeletonPicture* characterSkeleton = nullptr;
    ng::ui::Button* getAdsButton = nullptr;
    ng::ui::Button* closeButton = nullptr;
    ng::ui::Text* valueItemText = nullptr;
    ng::GameObject* skinRewardObj = nullptr;
    ng::GameObject* itemRewardObj = nullptr;
    ng::GameObject* blockClickObj = nullptr;
    PopupAnimatorController* animator = nullptr;
    int idSkin = -1;
    int valueItem = 0;

    void OnCreate() override;
    void OnEnable() override;
    void HandleSafeChoice() override;

    void GetAdsButtonClick();
    void CloseClick();
    // Keeps the offered skin while it is locked, else picks one not offered yet (saved).
    void ChooseSkin();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    ng::Routine ShowCloseLater();
    ng::Routine WinCycle();
};
