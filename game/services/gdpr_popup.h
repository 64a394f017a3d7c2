#pragma once
// The consent panel of the splash scene (GDPRPopup) and the tracking-consent pre-prompt (ATTPopup).
//
// GDPRPopup::Build makes the panel, hidden, on a canvas of its own in the current scene; the splash
// shows it on the first launch when the ad settings ask for consent. An answer is saved (GDPRShowed,
// GDPR), hides the panel, loads "HomeScene" directly (no curtain) and starts the ads back end.
// Widgets: "btnAcceptGDPR", "btnDeclineGDPR", "btnPolicyGDPR". Main thread only.
#include <functional>
#include <string>

#include "engine/core/component.h"

class GDPRPopup : public ng::Component {
  public:
    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr const char* kPolicyFile = "legal/privacy.txt";  // under the content folder

    ng::GameObject* panel = nullptr;

    static GDPRPopup* Build(ng::Engine& engine);
    void Show();
    bool showing() const;
    void ButtonGDPR(bool isAccept);
    // Opens the policy in the system's viewer (not in headless runs: logged only).
    void OpenLink(const std::string& link);
    // The address of the bundled policy text.
    static std::string PolicyLink();
};

// The operating system's tracking-consent question does not exist on this platform, so the
// pre-prompt never has to be shown: CheckATTReadly answers false (the caller goes on itself),
// as it does when "ShowedATT" is 1.
class ATTPopup : public ng::Component {
  public:
    ng::GameObject* attPreObject = nullptr;
    std::function<void()> nextAction;
    static inline bool osAsksTrackingConsent = false;

    bool CheckATTReadly(std::function<void()> callBack);
    void NextClick();
};
