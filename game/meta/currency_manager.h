#pragma once
// The currency bar and the screens about currency: CurrencyManager (the coin and diamond counters
// with their buttons), NotEnoughtCoinPopup ("Popup/NotEnoughCoinPopup", coin or diamond form), the
// free-currency-by-ad button and the rewarded-video bonus badge.
#include <any>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Text;
}  // namespace ng::ui
class PopupAnimatorController;

// The currency bar: its counters are the reward icons' targets while it shows.
class CurrencyManager : public ng::Component {
  public:
    ng::ui::Button* coinButton = nullptr;
    ng::ui::Button* diamondButton = nullptr;
    ng::ui::Button* settingButton = nullptr;
    ng::GameObject* coinIcon = nullptr;     // where coin icons land
    ng::GameObject* diamondIcon = nullptr;  // where diamond icons land

    void OnStart() override;
    void OnEnable() override;

    void ClickCoin();
    void ClickDiamond();
    void OpenSettingPopup();

    // Builds a bar in `parent`: two counters with their "+" buttons (and a settings button when asked).
    static CurrencyManager* Create(ng::Engine& engine, ng::GameObject* parent, bool withSettings);

  private:
    void RegisterTargets();
};

class NotEnoughtCoinPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/NotEnoughCoinPopup";

    ng::GameObject* moneyContent = nullptr;
    ng::GameObject* diamondContent = nullptr;
    ng::ui::Button* closeButton = nullptr;
    PopupAnimatorController* animator = nullptr;
    bool isMoney = true;

    void OnCreate() override;
    // The first parameter (bool) picks the form: true coins, false diamonds; none: coins.
    void Init(const std::vector<std::any>& initParams) override;
    void HandleSafeChoice() override { CloseButtonClick(); }
    void CloseButtonClick();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);
};

// Offers currency for a rewarded video: "+300" coins or "+5" diamonds from the remote record.
class FreeCurrencyButton : public ng::Component {
  public:
    enum class Kind { coinFree, diamonFree };

    Kind kind = Kind::coinFree;
    ng::ui::Button* button = nullptr;  // defaults to the button on this object
    ng::ui::Text* txtAmountCoin = nullptr;
    ng::ui::Text* txtAmountDiamon = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void Click();
    int Amount() const;
};

// Shows "+N" for the diamonds every rewarded video adds, or hides its parent when there are none.
class BonusCurencyAdsController : public ng::Component {
  public:
    ng::ui::Text* text = nullptr;  // defaults to the text on this object
    void OnEnable() override;
};
