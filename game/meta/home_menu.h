#pragma once
// HomeMenu ("MainUI/HomeMenu"): the first screen of the home scene. The currency bar, the skin
// shop, spin and settings buttons, and the night select: one card per night in a sideways list.
#include <any>
#include <vector>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class ScrollRect;
}  // namespace ng::ui
class CurrencyManager;
class ItemSelectModeController;

class HomeMenu : public SingletonUI<HomeMenu> {
  public:
    static constexpr const char* kIdentifier = "MainUI/HomeMenu";

    ng::ui::Button* settingButton = nullptr;
    ng::ui::Button* skinShopButton = nullptr;
    ng::ui::Button* spinButton = nullptr;
    CurrencyManager* currency = nullptr;
    ng::ui::ScrollRect* nightList = nullptr;
    std::vector<ItemSelectModeController*> cards;

    void OnCreate() override;
    void Init(const std::vector<std::any>& initParams) override;

    void OpenSKinPopup();
    void OpenSpinPopup();
    void OpenSettingPopup();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);
};

// A settings button of a page-based home layout: plays "button" and shows the settings page.
class HomeSetting : public ng::Component {
  public:
    void SettingClick();
};
