#pragma once
// FirstEditProfilePopup ("Popup/FirstEditProfilePopup"): asks a new player for a name on the first
// home visit. Its first start stamps the first day (from the game clock) and FirstPlay; OK saves a
// non-empty name at the end of the close animation. An emptied field is refilled with the saved
// name when editing ends.
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class InputField;
}  // namespace ng::ui
class PopupAnimatorController;
namespace hud {
class SkeletonPicture;
}

class FirstEditProfilePopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/FirstEditProfilePopup";

    ng::ui::InputField* inputField = nullptr;
    ng::ui::Button* okButton = nullptr;
    PopupAnimatorController* animator = nullptr;
    hud::SkeletonPicture* figure = nullptr;  // the player in the equipped skin

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void HandleSafeChoice() override { OkButtonClick(); }

    void OkButtonClick();
    void OnEndEditInputField();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void OnClosed();
};
