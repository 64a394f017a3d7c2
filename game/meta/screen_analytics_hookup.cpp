#include "game/meta/screen_analytics_hookup.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "game/foundation/base_ui_menu.h"
#include "game/foundation/canvas_manager.h"
#include "game/meta/currency_manager.h"
#include "game/meta/setting_popup.h"
#include "game/services/screen_analytics.h"

namespace {

using AnalyticID::ButtonID;
using AnalyticID::ScreenID;

// The screen a menu reports as; popups with two forms report the form they were opened in.
std::optional<ScreenID> ScreenOf(BaseUIMenu& menu) {
    static const std::map<std::string, ScreenID> table = {
        {"MainUI/HomeMenu", ScreenID::UI_home},
        {"MainUI/GamePlayMenu", ScreenID::UI_Play},
        {"Popup/SpinPopup", ScreenID::Popup_spin},
        {"Popup/DailyRewardPopup", ScreenID::Popup_daily_reward},
        {"Popup/RevivePopup", ScreenID::Popup_revive},
        {"Popup/LosePopup", ScreenID::Popup_lose},
        {"Popup/WinPopup", ScreenID::Popup_win},
        {"Popup/ShopBoosterPopup", ScreenID::Popup_skill},
        {"Popup/NewSkinPopup", ScreenID::Popup_newskin},
        {"Popup/SkinPopup", ScreenID::Popup_skin},
        {"Popup/MoreTimePopup", ScreenID::Popup_more_time},
    };
    if (auto* settings = dynamic_cast<SettingPopup*>(&menu))
        return settings->isSelectModeSetting ? ScreenID::Popup_settings : ScreenID::Popup_pause;
    if (auto* notEnough = dynamic_cast<NotEnoughtCoinPopup*>(&menu))
        return notEnough->isMoney ? ScreenID::Popup_more_coin : ScreenID::Popup_more_diamond;
    auto it = table.find(menu.UIIdentifier);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// Buttons and toggles by the names the templates give their objects; a screen may read a name its
// own way (the match screen's settings button pauses the night).
std::optional<ButtonID> ButtonOf(const std::string& screen, const std::string& widget) {
    static const std::map<std::pair<std::string, std::string>, ButtonID> perScreen = {
        {{"MainUI/GamePlayMenu", "settingButton"}, ButtonID::Button_pause},
        {{"Popup/SkinPopup", "randomButton"}, ButtonID::Button_buyWithCoin},
        {{"Popup/SkinPopup", "randomDiamondButton"}, ButtonID::Button_buyWithDiamond},
        {{"Popup/SkinPopup", "unlockDiamondButton"}, ButtonID::Button_buyWithDiamond},
        {{"Popup/SkinPopup", "adsGetButton"}, ButtonID::Button_openads},
        {{"Popup/WinPopup", "rewardCoinButton"}, ButtonID::Button_x2_reward},
    };
    static const std::map<std::string, ButtonID> anywhere = {
        {"settingButton", ButtonID::Button_settings},
        {"skinShopButton", ButtonID::Button_shop_skin},
        {"spinButton", ButtonID::Button_spin},
        {"spinAdsButton", ButtonID::Button_ad_spin},
        {"coinButton", ButtonID::Button_getmore_gold},
        {"diamondButton", ButtonID::Button_getmore_diamond},
        {"btnFreeCoin", ButtonID::Button_coinads},
        {"btnFreeDiamond", ButtonID::Button_diamondads},
        {"cardNight1", ButtonID::Button_selectMode1},
        {"cardNight2", ButtonID::Button_selectMode2},
        {"cardNight3", ButtonID::Button_selectMode3},
        {"cardNight4", ButtonID::Button_selectMode4},
        {"closeButton", ButtonID::Button_close},
        {"closeBtn", ButtonID::Button_close},
        {"noThanksButton", ButtonID::Button_no_thanks},
        {"btnNoThanks", ButtonID::Button_no_thanks},
        {"noThanks", ButtonID::Button_no_thanks},
        {"claim", ButtonID::Button_get_it},
        {"getItRewardButton", ButtonID::Button_get_it},
        {"claimX2", ButtonID::Button_x2_reward},
        {"getX2RewardButton", ButtonID::Button_x2_reward},
        {"btnRevive", ButtonID::Button_ad_revive},
        {"getAdsButton", ButtonID::Button_ads_rewards},
        {"continueButton", ButtonID::Button_continue},
        {"soundToggle", ButtonID::Button_sound},
        {"musicToggle", ButtonID::Button_music},
        {"vibrateToggle", ButtonID::Button_vibration},
        {"resumeButton", ButtonID::Button_resume},
        {"homeButton", ButtonID::Button_home},
        {"tryButton", ButtonID::Button_try},
        {"buyButton", ButtonID::Button_buy},
        {"equipButton", ButtonID::Button_select},
    };
    if (auto it = perScreen.find({screen, widget}); it != perScreen.end()) return it->second;
    if (auto it = anywhere.find(widget); it != anywhere.end()) return it->second;
    // The skin shop's cells (item0, item1, ...).
    if (screen == "Popup/SkinPopup" && widget.rfind("item", 0) == 0) return ButtonID::Button_select;
    return std::nullopt;
}

// Tags the named controls under `object` that are not tagged yet, and keeps every tag's screen
// name current.
void TagControls(ng::GameObject& object, const std::string& identifier, ScreenID screen) {
    if (auto* tag = object.GetComponent<ScreenAnalytics>()) {
        tag->screenID = screen;
    } else if (auto button = ButtonOf(identifier, object.name())) {
        AddButtonAnalytics(&object, screen, *button);
    }
    for (ng::GameObject* child : object.children()) TagControls(*child, identifier, screen);
}

}  // namespace

void InstallScreenAnalytics(ng::Engine&) {
    // One listener per run, also when tests install it for each engine.
    static int listener = 0;
    if (listener) CanvasManager::EventOnMenuPushed.RemoveListener(listener);
    listener = CanvasManager::EventOnMenuPushed.AddListener([](BaseUIMenu* menu) {
        if (!menu) return;
        const std::optional<ScreenID> screen = ScreenOf(*menu);
        if (!screen) return;
        ng::GameObject& root = menu->gameObject();
        // The screen reports on its first opening when its tag starts, and later openings as they
        // show (its tag already exists and is only renamed to the form opened now).
        if (!root.GetComponent<ScreenAnalytics>()) AddScreenAnalytics(&root, *screen);
        TagControls(root, menu->UIIdentifier, *screen);
    });
}
