/*
 * Freezes the game behind a popup until the connection is back, and builds a separate retry panel
 * for a parent menu. The popup asks InternetChecker on each update and shows either its waiting or
 * its connected widgets, while a routine cycles the dots. Leaving it restarts time and clears the
 * checker's open-popup flag. RegisterConnectivityScreens ties the popup's path to its builder,
 * whereas NetworkManager::Build makes its panel directly and hands back the manager.
 */
#include "game/meta/connectivity_screens.h"

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/global_ui_info.h"
#include "game/match/hud_builder.h"
#include "game/meta/meta_popup_kit.h"
#include "game/services/internet_checker.h"

namespace {
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
constexpr ng::Vec2 kCard{620, 460};

void Icon(ng::Engine& e, ng::GameObject* body) {
    hud::Picture(e, body, "icon", "ui/icon_wifi_off", {{0.5f, 1}, kCentre, {0, -180}, {120, 120}});
}
}  // namespace

// --- InternetPopUp ------------------------------------------------------------------------------

void InternetPopUp::OnCreate() {
    if (continueButton) continueButton->onClick.AddListener([this] { ExitPopUp(); });
}

// The connected look set here is only a starting state: the next OnUpdate overwrites it with the
// checker's answer.
void InternetPopUp::OnEnable() {
    if (textConnecting) textConnecting->gameObject().SetActive(false);
    if (textConnected) textConnected->gameObject().SetActive(true);
    if (continueButton) continueButton->gameObject().SetActive(true);
    // Scaled time stands still at zero, which is why Dots waits in real seconds.
    engine().time().timeScale = 0;
    StartRoutine(Dots(), "dots");
}

// The state is polled, not latched: if the connection drops again before the player continues, the
// button hides and the dots return.
void InternetPopUp::OnUpdate() {
    const bool connected = InternetChecker::Connected();
    if (textConnecting) textConnecting->gameObject().SetActive(!connected);
    if (textDots) textDots->gameObject().SetActive(!connected);
    if (textConnected) textConnected->gameObject().SetActive(connected);
    if (continueButton) continueButton->gameObject().SetActive(connected);
}

// From the template's "." the text becomes ".." after one second, "..." after two and "." again
// after three. The null test comes after the wait, so a missing label still suspends on each turn
// instead of spinning.
ng::Routine InternetPopUp::Dots() {
    while (true) {
        co_await ng::WaitRealSeconds{1.0f};
        if (!textDots) continue;
        std::string& t = textDots->text;
        if (t == ".")
            t = "..";
        else if (t == "..")
            t = "...";
        else if (t == "...")
            t = ".";
    }
}

// Sets the scale to 1 outright, not to a value remembered from OnEnable. Nothing after Pop touches
// a member of this popup.
void InternetPopUp::ExitPopUp() {
    engine().time().timeScale = 1;
    Pop();
    if (InternetChecker::Exists()) InternetChecker::Instance()->SetOpenInternetPopup(false);
}

ng::GameObject* InternetPopUp::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "InternetPopUp", kCard, "NO INTERNET");
    Icon(e, f.body);
    auto* popup = f.root->AddComponent<InternetPopUp>();
    popup->_UILayer = eUILayer::AlwaysOnTop;
    popup->textConnecting = kit::InkLabel(e, f.body, "textConnecting", "Connecting", 36,
                                          {kCentre, kCentre, {-16, -40}, {300, 60}});
    // The dots are a label of their own, pinned by the left edge, so growing from one to three
    // does not shift the word beside them.
    popup->textDots = kit::InkLabel(e, f.body, "textDots", ".", 36, {kCentre, {0, 0.5f}, {98, -40}, {70, 60}},
                                    ng::ui::TextAnchor::MiddleLeft);
    popup->textConnected =
        kit::InkLabel(e, f.body, "textConnected", "Connected!", 36, {kCentre, kCentre, {0, -40}, {460, 60}});
    popup->continueButton = hud::PillButton(e, f.body, "continueButton", "green", "CONTINUE",
                                            {{0.5f, 0}, kCentre, {0, 90}, {300, 96}});
    return f.root;
}

// --- NetworkManager -----------------------------------------------------------------------------

void NetworkManager::OnCreate() {
    CheckInstance();
}

void NetworkManager::ShowPanel() {
    if (panel) panel->SetActive(true);
}

// The panel hides before the callback runs, so an onRetry that fails at once can call ShowPanel
// and the panel stays up.
void NetworkManager::RetryButtonClick() {
    if (panel) panel->SetActive(false);
    if (onRetry) onRetry();
}

NetworkManager* NetworkManager::Build(ng::Engine& e, ng::GameObject* parent) {
    kit::PopupFrame f = kit::Frame(e, "panel", kCard, "NO INTERNET");
    f.root->transform().SetParent(&parent->transform(), false);
    Icon(e, f.body);
    kit::InkLabel(e, f.body, "message", "Check your connection and try again.", 30,
                  {kCentre, kCentre, {0, -40}, {520, 60}});
    ng::ui::Button* retry =
        hud::PillButton(e, f.body, "retryButton", "green", "RETRY", {{0.5f, 0}, kCentre, {0, 90}, {300, 96}});
    auto* manager = f.root->AddComponent<NetworkManager>();
    manager->panel = f.root;
    manager->retryButton = retry;
    retry->onClick.AddListener([manager] { manager->RetryButtonClick(); });
    f.root->SetActive(false);
    return manager;
}

void RegisterConnectivityScreens(ng::Engine& engine) {
    engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + InternetPopUp::kIdentifier,
                            &InternetPopUp::BuildTemplate);
}
