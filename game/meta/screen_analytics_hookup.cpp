#include "game/meta/screen_analytics_hookup.h"

#include <functional>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "game/foundation/base_ui_menu.h"
#include "game/foundation/canvas_manager.h"
#include "game/services/screen_analytics.h"

namespace {

using AnalyticID::ButtonID;
using AnalyticID::ScreenID;

const std::map<std::string, ScreenID>& Screens() {
    static const std::map<std::string, ScreenID> table = {
        {"MainUI/HomeMenu", ScreenID::UI_home},
        {"MainUI/GamePlayMenu", ScreenID::UI_Play},
        {"Popup/SettingPopup", ScreenID::Popup_settings},
        {"Popup/OpenSettingPopup", ScreenID::Popup_pause},
        {"Popup/SpinPopup", ScreenID::Popup_spin},
        {"Popup/DailyRewardPopup", ScreenID::Popup_daily_reward},
        {"Popup/RevivePopup", ScreenID::Popup_revive},
        {"Popup/LosePopup", ScreenID::Popup_lose},
        {"Popup/WinPopup", ScreenID::Popup_win},
        {"Popup/ShopBoosterPopup", ScreenID::Popup_skill},
        {"Popup/NewSkinPopup", ScreenID::Popup_newskin},
        {"Popup/SkinPopup", ScreenID::Popup_skin},
        {"Popup/MoreTimePopup", ScreenID::Popup_more_time},
        {"Popup/NotEnoughCoinPopup", ScreenID::Popup_more_coin},
    };
    return table;
}

const std::map<std::string, ButtonID>& Buttons() {
    static const std::map<std::string, ButtonID> table = {
        {"closeButton", ButtonID::Button_close},
        {"btnClose", ButtonID::Button_close},
        {"btnNoThanks", ButtonID::Button_no_thanks},
        {"noThanksButton", ButtonID::Button_no_thanks},
        {"btnSetting", ButtonID::Button_settings},
        {"btnSettings", ButtonID::Button_settings},
        {"btnSpin", ButtonID::Button_spin},
        {"btnShopSkin", ButtonID::Button_shop_skin},
        {"btnHome", ButtonID::Button_home},
        {"btnPlay", ButtonID::Button_play},
        {"btnContinue", ButtonID::Button_continue},
        {"btnRevive", ButtonID::Button_ad_revive},
        {"btnX2", ButtonID::Button_x2_reward},
        {"btnSound", ButtonID::Button_sound},
        {"btnMusic", ButtonID::Button_music},
        {"btnVibration", ButtonID::Button_vibration},
        {"btnResume", ButtonID::Button_resume},
        {"btnTry", ButtonID::Button_try},
        {"btnSelect", ButtonID::Button_select},
        {"btnBuyWithCoin", ButtonID::Button_buyWithCoin},
        {"btnBuyWithDiamond", ButtonID::Button_buyWithDiamond},
    };
    return table;
}

void TagButtons(ng::GameObject& object, ScreenID screen) {
    if (auto it = Buttons().find(object.name());
        it != Buttons().end() && !object.GetComponent<ScreenAnalytics>())
        AddButtonAnalytics(&object, screen, it->second);
    for (ng::GameObject* child : object.children()) TagButtons(*child, screen);
}

}  // namespace

void InstallScreenAnalytics(ng::Engine&) {
    // One listener per run, also when tests install it for each engine.
    static int listener = 0;
    if (listener) CanvasManager::EventOnMenuPushed.RemoveListener(listener);
    listener = CanvasManager::EventOnMenuPushed.AddListener([](BaseUIMenu* menu) {
        if (!menu) return;
        auto it = Screens().find(menu->UIIdentifier);
        if (it == Screens().end()) return;
        ng::GameObject& root = menu->gameObject();
        // A screen is tagged on its first opening; cached screens report again as they are shown.
        if (root.GetComponent<ScreenAnalytics>()) return;
        AddScreenAnalytics(&root, it->second);
        TagButtons(root, it->second);
    });
}
