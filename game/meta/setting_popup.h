#pragma once
// SettingPopup ("Popup/SettingPopup"): sound, music and vibration switches, the player's name and
// the version. Init's first parameter picks the form: true, the home form (a close button); false,
// the match form, which is the pause menu (resume, and home to abandon the night).
//
// Switches save and apply at once. In the match form the night stands still while the popup is
// open: opening posts PauseGame, closing posts ContinueGame (leaving for home keeps it paused; the
// next scene starts at normal speed).
#include <any>
#include <string>
#include <vector>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace ng::ui
class PopupAnimatorController;

class SettingPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/SettingPopup";
    static constexpr int kNameLimit = 12;  // characters
    static constexpr float kScrollDoneDelay = 2;

    ng::ui::Button* resumeButton = nullptr;
    ng::ui::Button* homeButton = nullptr;
    ng::ui::Button* closeBtn = nullptr;
    ng::ui::Toggle* soundToggle = nullptr;
    ng::ui::Toggle* musicToggle = nullptr;
    ng::ui::Toggle* vibrateToggle = nullptr;
    ng::ui::InputField* inputField = nullptr;
    ng::ui::Text* versionText = nullptr;
    PopupAnimatorController* animator = nullptr;
    bool isSelectModeSetting = true;
    bool scrollDone = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Init(const std::vector<std::any>& initParams) override;
    void HandleSafeChoice() override { CloseClick(); }

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibrate();
    void OnNameChanged(const std::string& text);
    // Resume and close: the close animation, then the popup pops.
    void CloseClick();
    // Leaves the night for home (match form).
    void OnSelectModeClick();
    // Whether this popup holds the night paused now.
    bool pausing() const { return pausing_; }

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void ShowMarks();
    void SetPaused(bool paused);
    void QuitToHome();
    ng::Routine ScrollDoneLater();

    bool pausing_ = false;
    bool quitting_ = false;
    bool showingName_ = false;
};
