#pragma once
// The no-internet screens:
//  - InternetPopUp ("Popup/InternetPopUp", always on top): pauses the game (time scale 0) while
//    it shows; "Connecting" with cycling dots until a probe of the InternetChecker succeeds, then
//    "Connected" and the continue button, which resumes the game.
//  - NetworkManager: the splash scene's no-internet panel; retry hides it and asks the splash to
//    try again.
#include <functional>

#include "game/foundation/base_ui_menu.h"
#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui

class InternetPopUp : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/InternetPopUp";

    ng::ui::Button* continueButton = nullptr;
    ng::ui::Text* textConnecting = nullptr;
    ng::ui::Text* textConnected = nullptr;
    ng::ui::Text* textDots = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void ExitPopUp();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    ng::Routine Dots();
};

class NetworkManager : public SceneSingleton<NetworkManager> {
  public:
    ng::GameObject* panel = nullptr;
    ng::ui::Button* retryButton = nullptr;
    std::function<void()> onRetry;  // the splash's CheckRetry

    void OnCreate() override;
    void ShowPanel();
    void RetryButtonClick();

    // The panel, built under `parent` (the splash menu), hidden.
    static NetworkManager* Build(ng::Engine& engine, ng::GameObject* parent);
};

void RegisterConnectivityScreens(ng::Engine& engine);
