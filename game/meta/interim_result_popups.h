#pragma once
// The end-of-match popups in their first form: victory ("Popup/WinPopup"), defeat
// ("Popup/LosePopup"), the revive offer ("Popup/RevivePopup") and the extra-time offer
// ("Popup/MoreTimePopup"). Each names the outcome and offers a replay of the night. The two offers
// can only be declined for now (no rewarded video yet): declining, or letting the revive countdown
// run out, leads to the defeat popup as the full offers will.
// Popup screens of the match scene, cached by the UI stack; timings on game time unless noted.
#include <cstdint>
#include <string>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}
class PopupAnimatorController;

class ResultPopupBase : public BaseUIMenu {
public:
    ng::ui::Text* titleText = nullptr;
    ng::ui::Text* messageText = nullptr;
    ng::ui::Button* replayButton = nullptr;
    PopupAnimatorController* animator = nullptr;

    void OnCreate() override;
    void OnEnable() override;

    // Plays the night again: the UI stack is cleared and the match scene reloads.
    void ReplayClick();

protected:
    // Fills the texts for the match as it ended; called on every opening.
    virtual void Describe() = 0;
    virtual void OnOpened() {}
    // At the end of the close animation.
    virtual void OnCloseEnded() { Pop(); }
    // Closes every menu and opens the final defeat popup (the end of a declined offer).
    void HandOverToDefeat();

    // The shared look: a dimmed screen, a framed body with a title, a message and the replay button.
    template <class P>
    static P* Build(ng::Engine& engine, const std::string& name);
};

class WinPopup : public ResultPopupBase {
public:
    static constexpr const char* kIdentifier = "Popup/WinPopup";
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

protected:
    void Describe() override;
    void OnOpened() override;
};

class LosePopup : public ResultPopupBase {
public:
    static constexpr const char* kIdentifier = "Popup/LosePopup";
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

protected:
    void Describe() override;
    void OnOpened() override;
};

class RevivePopup : public ResultPopupBase {
public:
    static constexpr const char* kIdentifier = "Popup/RevivePopup";
    static constexpr float kNoThanksDelay = 2;

    ng::ui::Button* btnNoThanks = nullptr;
    ng::ui::Text* waitTimeReviveText = nullptr;
    float timeWaitRevive = 5;
    float currentTimeWaitRevive = 0;
    bool isRevive = false;

    // The close road: stop counting, close, and hand over to the defeat popup.
    void CloseButtonClick();
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

protected:
    void Describe() override;
    void OnOpened() override;
    void OnCloseEnded() override;

private:
    ng::Routine CountDown();
    ng::Routine ShowNoThanksLater();
    bool closing_ = false;
};

class MoreTimePopup : public ResultPopupBase {
public:
    static constexpr const char* kIdentifier = "Popup/MoreTimePopup";
    static constexpr float kCloseDelay = 3;

    ng::ui::Button* closeButton = nullptr;
    ng::ui::Text* valueRewardText = nullptr;
    int32_t valueReward = 0;
    bool isGetMoreTime = false;

    void CloseButtonClick();
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

protected:
    void Describe() override;
    void OnOpened() override;
    void OnCloseEnded() override;

private:
    ng::Routine ShowCloseLater();
};
