/*
 * Sends "screen_follow" events from a component's lifecycle. For a screen, OnStart reports the
 * first appearance, and a later OnEnable only sets a flag that the next OnUpdate turns into a
 * report. For a control, OnStart subscribes to the click or toggle event and OnDestroy takes the
 * listener off again. The two Add functions attach the component and fill in its fields, which
 * must be set by the time OnStart reads trackingType.
 */
#include "game/services/screen_analytics.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/services/tracking_manager.h"

namespace {
// Indexed by the numeric value of ScreenID, so the entries must stay in the enum's order.
constexpr const char* kScreenNames[] = {
    "UI_home",         "UI_Play",         "Popup_settings", "Popup_spin",       "Popup_daily_reward",
    "Popup_revive",    "Popup_lose",      "Popup_win",      "Popup_pause",      "Popup_shop",
    "Popup_newskin",   "Popup_skill",     "Popup_skin",     "Popup_selectmode", "Popup_more_diamond",
    "Popup_more_coin", "Popup_more_time",
};
// Indexed by the numeric value of ButtonID, under the same rule of order.
constexpr const char* kButtonNames[] = {
    "Button_play",
    "Button_settings",
    "Button_getmore_gold",
    "Button_getmore_diamond",
    "Button_sound",
    "Button_music",
    "Button_vibration",
    "Button_home",
    "Button_spin",
    "Button_ad_spin",
    "Button_x2_reward",
    "Button_no_thanks",
    "Button_get_it",
    "Button_continue",
    "Button_ad_revive",
    "Button_ads_rewards",
    "Button_close",
    "Button_shop",
    "Button_skip_level",
    "Button_pause",
    "Button_replay",
    "Button_getmore_heart",
    "Button_shop_skin",
    "Button_ability_tree",
    "Button_star_spin",
    "Button_diamond_spin",
    "Button_open",
    "Button_openads",
    "Button_coinads",
    "Button_diamondads",
    "Button_update",
    "Button_coin",
    "Button_diamond",
    "Button_try",
    "Button_select",
    "Button_get",
    "Button_buy",
    "Button_morecoin",
    "Button_morediamond",
    "Button_selectMode1",
    "Button_selectMode2",
    "Button_selectMode3",
    "Button_selectMode4",
    "Button_resume",
    "Button_buyWithDiamond",
    "Button_buyWithCoin",
    "Button_moregame",
};
// These compare lengths only, through the last enumerator. An entry added on one side alone stops
// the build, but two swapped names would still compile and report under each other's name.
static_assert(std::size(kScreenNames) == static_cast<size_t>(AnalyticID::ScreenID::Popup_more_time) + 1);
static_assert(std::size(kButtonNames) == static_cast<size_t>(AnalyticID::ButtonID::Button_moregame) + 1);
}  // namespace

const char* ToString(AnalyticID::ScreenID id) {
    // The cast turns a negative value into a very large one, so the single comparison below covers
    // both ends of the range.
    const auto i = static_cast<size_t>(id);
    return i < std::size(kScreenNames) ? kScreenNames[i] : "?";
}
const char* ToString(AnalyticID::ButtonID id) {
    const auto i = static_cast<size_t>(id);
    return i < std::size(kButtonNames) ? kButtonNames[i] : "?";
}

void ScreenAnalytics::Report(const char* value) const {
    // The screen's name is the parameter key, not a value: a close button on the win popup sends
    // Popup_win = Button_close.
    TrackGameEvent("screen_follow", {{ToString(screenID), std::string(value)}});
}

void ScreenAnalytics::OnEnable() {
    // Before OnStart has run, enabling is ignored, because OnStart reports the first appearance
    // itself and it would otherwise count twice.
    if (started_ && trackingType == TrackingType::Screen) appearPending_ = true;
}

void ScreenAnalytics::OnUpdate() {
    if (!appearPending_) return;
    appearPending_ = false;
    Report("screen_appear");
}

void ScreenAnalytics::OnStart() {
    started_ = true;
    if (trackingType == TrackingType::Screen) {
        Report("screen_appear");
        return;
    }
    // A button with neither a button nor a toggle reports nothing.
    if (auto* button = gameObject().GetComponent<ng::ui::Button>()) {
        // The listener captures this, so it has to be removed before the component goes away. The
        // names are looked up at click time, so a later change of screenID or buttonID takes
        // effect.
        clickListener_ = button->onClick.AddListener([this] { Report(ToString(buttonID)); });
    } else if (auto* toggle = gameObject().GetComponent<ng::ui::Toggle>()) {
        // The new state is dropped: switching on and switching off send the same event.
        toggleListener_ = toggle->onValueChanged.AddListener([this](bool) { Report(ToString(buttonID)); });
    }
}

void ScreenAnalytics::OnDestroy() {
    // An id of 0 means that OnStart added no listener here.
    if (auto* button = gameObject().GetComponent<ng::ui::Button>(); button && clickListener_)
        button->onClick.RemoveListener(clickListener_);
    if (auto* toggle = gameObject().GetComponent<ng::ui::Toggle>(); toggle && toggleListener_)
        toggle->onValueChanged.RemoveListener(toggleListener_);
}

ScreenAnalytics* AddScreenAnalytics(ng::GameObject* screen, AnalyticID::ScreenID id) {
    if (!screen) return nullptr;
    auto* a = screen->AddComponent<ScreenAnalytics>();
    a->screenID = id;
    // Needed because the field starts as Button, which would make OnStart look for a control
    // instead of reporting the screen.
    a->trackingType = ScreenAnalytics::TrackingType::Screen;
    return a;
}

ScreenAnalytics* AddButtonAnalytics(ng::GameObject* control, AnalyticID::ScreenID screen,
                                    AnalyticID::ButtonID button) {
    if (!control) return nullptr;
    auto* a = control->AddComponent<ScreenAnalytics>();
    a->screenID = screen;
    a->buttonID = button;
    a->trackingType = ScreenAnalytics::TrackingType::Button;
    return a;
}
