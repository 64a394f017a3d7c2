#pragma once
// ScreenAnalytics: placed on a screen or on one of its buttons or toggles, it reports the screen's
// appearance or the control's use as "screen_follow" (screen name -> "screen_appear" or the
// button's name) through the tracking front.
//
//   AddScreenAnalytics(popupRoot, AnalyticID::ScreenID::Popup_win);
//   AddButtonAnalytics(closeButtonObject, AnalyticID::ScreenID::Popup_win,
//   AnalyticID::ButtonID::Button_close);
#include "engine/core/component.h"

namespace AnalyticID {
enum class ScreenID {
    UI_home,
    UI_Play,
    Popup_settings,
    Popup_spin,
    Popup_daily_reward,
    Popup_revive,
    Popup_lose,
    Popup_win,
    Popup_pause,
    Popup_shop,
    Popup_newskin,
    Popup_skill,
    Popup_skin,
    Popup_selectmode,
    Popup_more_diamond,
    Popup_more_coin,
    Popup_more_time,
};
enum class ButtonID {
    Button_play,
    Button_settings,
    Button_getmore_gold,
    Button_getmore_diamond,
    Button_sound,
    Button_music,
    Button_vibration,
    Button_home,
    Button_spin,
    Button_ad_spin,
    Button_x2_reward,
    Button_no_thanks,
    Button_get_it,
    Button_continue,
    Button_ad_revive,
    Button_ads_rewards,
    Button_close,
    Button_shop,
    Button_skip_level,
    Button_pause,
    Button_replay,
    Button_getmore_heart,
    Button_shop_skin,
    Button_ability_tree,
    Button_star_spin,
    Button_diamond_spin,
    Button_open,
    Button_openads,
    Button_coinads,
    Button_diamondads,
    Button_update,
    Button_coin,
    Button_diamond,
    Button_try,
    Button_select,
    Button_get,
    Button_buy,
    Button_morecoin,
    Button_morediamond,
    Button_selectMode1,
    Button_selectMode2,
    Button_selectMode3,
    Button_selectMode4,
    Button_resume,
    Button_buyWithDiamond,
    Button_buyWithCoin,
    Button_moregame,
};
}  // namespace AnalyticID

const char* ToString(AnalyticID::ScreenID id);
const char* ToString(AnalyticID::ButtonID id);

class ScreenAnalytics : public ng::Component {
  public:
    enum class TrackingType { Screen = 0, Button = 1 };

    AnalyticID::ScreenID screenID = AnalyticID::ScreenID::UI_home;
    AnalyticID::ButtonID buttonID = AnalyticID::ButtonID::Button_play;
    TrackingType trackingType = TrackingType::Button;

    // A screen reports when it starts and each time it is shown again (cached popups are shown
    // again without a new start). A second showing reports on the next frame, so whoever opened the
    // screen can first say which form it shows (screenID).
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    void Report(const char* value) const;
    int clickListener_ = 0;
    int toggleListener_ = 0;
    bool started_ = false;
    bool appearPending_ = false;
};

ScreenAnalytics* AddScreenAnalytics(ng::GameObject* screen, AnalyticID::ScreenID id);
ScreenAnalytics* AddButtonAnalytics(ng::GameObject* control, AnalyticID::ScreenID screen,
                                    AnalyticID::ButtonID button);
