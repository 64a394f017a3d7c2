/*
 * Builds the home screen in code and opens popups from its buttons. BuildTemplate lays out the
 * backdrop, currency bar, buttons and the sideways list of night cards, then hands the pointers to
 * HomeMenu. OnCreate ties three of those buttons to methods that push a popup by its identifier.
 * The cards follow the map list in GameData, with a fixed number standing in when there is no
 * list. HomeSetting is a separate component that opens the same settings popup.
 */
#include "game/meta/home_menu.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/global_ui_info.h"
#include "game/match/hud_builder.h"
#include "game/meta/backdrop.h"
#include "game/meta/currency_manager.h"
#include "game/meta/item_select_mode_controller.h"
#include "game/meta/optional_screen.h"
#include "game/services/canvas_detech_banner.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};

// Ties a button to a HomeMenu method. A null button is skipped, so a layout may leave one out, and
// the handle turns a click that comes after the menu is gone into nothing.
template <class F>
void Wire(HomeMenu* owner, ng::ui::Button* b, F f) {
    if (!b) return;
    ng::Handle<HomeMenu> self(owner);
    b->onClick.AddListener([self, f] {
        if (HomeMenu* m = self.Get()) (m->*f)();
    });
}

// A big round button of the side column with its picture and caption.
ng::ui::Button* SideButton(ng::Engine& e, ng::GameObject* column, const std::string& name, const char* icon,
                           const char* caption, float y) {
    // The button hangs from the top of the column, so y is zero or negative. At -180 the second
    // one starts 180 below the first; with buttons 118 high that leaves a gap of 62, and the
    // caption, which reaches 15 below its button, fits in it.
    ng::ui::Button* b = hud::PressButton(e, column, name, "ui/button_round", "ui/button_round_pressed",
                                         {{0.5f, 1}, {0.5f, 1}, {0, y}, {118, 118}});
    hud::Picture(e, &b->gameObject(), "icon", icon, {kCentre, kCentre, {0, 6}, {80, 80}});
    hud::Label(e, &b->gameObject(), "caption", caption, 24, {{0.5f, 0}, kCentre, {0, 2}, {150, 34}});
    return b;
}

}  // namespace

void HomeMenu::OnCreate() {
    Wire(this, skinShopButton, &HomeMenu::OpenSKinPopup);
    Wire(this, spinButton, &HomeMenu::OpenSpinPopup);
    Wire(this, settingButton, &HomeMenu::OpenSettingPopup);
}

void HomeMenu::Init(const std::vector<std::any>& initParams) {
    BaseUIMenu::Init(initParams);
}

void HomeMenu::OpenSKinPopup() {
    PushIfRegistered(GlobalUIInfo::SkinPopup, {true});
}

void HomeMenu::OpenSpinPopup() {
    PushIfRegistered(GlobalUIInfo::SpinPopup, {true});
}

void HomeMenu::OpenSettingPopup() {
    PushIfRegistered(GlobalUIInfo::SettingPopup, {true});
}

void HomeSetting::SettingClick() {
    // The sound is optional: with no AudioManager the settings still open.
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("button");
    // The home screen here is one page; the settings open as their popup instead of a page.
    PushIfRegistered(GlobalUIInfo::SettingPopup, {true});
}

ng::GameObject* HomeMenu::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("HomeMenu");
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = ng::Color::Hex(0x2a2250);
    AddBackdrop(e, root, "home/home_bg");

    hud::Picture(e, root, "logo", "home/logo", {{0.5f, 1}, {0.5f, 1}, {40, -8}, {300, 118}});
    CurrencyManager* currency = CurrencyManager::Create(e, root, false);
    ng::ui::Button* settings =
        hud::PressButton(e, root, "settingButton", "ui/button_round", "ui/button_round_pressed",
                         {{1, 1}, {1, 1}, {-22, -18}, {84, 84}});
    hud::Picture(e, &settings->gameObject(), "icon", "ui/icon_settings",
                 {kCentre, kCentre, {0, 4}, {52, 52}});

    ng::GameObject* column = hud::Node(e, root, "sideButtons", {{0, 0.5f}, {0, 0.5f}, {26, -10}, {130, 340}});
    ng::ui::Button* skins = SideButton(e, column, "skinShopButton", "ui/icon_skin", "SKINS", 0);
    ng::ui::Button* spin = SideButton(e, column, "spinButton", "home/icon_spin", "SPIN", -180);

    ng::ui::Text* header = hud::Label(e, root, "selectTitle", "CHOOSE YOUR NIGHT", 34,
                                      {{0.5f, 1}, {0.5f, 1}, {80, -128}, {600, 48}});
    header->color = hud::kDoneYellow;

    // The night select: a sideways list of cards, lifted above the banner while one shows.
    ng::GameObject* room = hud::Stretched(e, root, "bannerRoom");
    // The list hangs in this room and not directly under the root, so making way for the banner
    // moves the list alone while the title and side buttons stay put.
    auto* detech = room->AddComponent<CanvasDetechBanner>();
    detech->bottom = CanvasDetechBanner::kBannerRoom;
    detech->keepPosition = true;
    ng::GameObject* viewport = hud::Node(e, room, "nightList", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100}});
    auto& vr = ng::ui::EnsureRect(*viewport);
    // Replaces the box given to Node. With the anchors in opposite corners the offsets act as
    // margins: 176 left, 40 below, 16 right, 178 above. The left one clears the side column, which
    // ends at 26 + 130 = 156, and the top one clears the title, which ends at 128 + 48 = 176.
    vr.SetAnchorMin({0, 0});
    vr.SetAnchorMax({1, 1});
    vr.SetOffsetMin({176, 40});
    vr.SetOffsetMax({-16, -178});
    viewport->AddComponent<ng::ui::Image>()->color = ng::Color{0, 0, 0, 0};  // catches drags between cards
    // Cuts off cards that are scrolled past the edge; without it they would be drawn over the side
    // buttons.
    viewport->AddComponent<ng::ui::RectMask>();
    auto* scroll = viewport->AddComponent<ng::ui::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // Anchor and pivot sit on the left edge, so as fitWidth widens the row for its cards it grows
    // to the right and the first card stays at the start of the list.
    ng::GameObject* content = hud::Node(e, viewport, "content", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 400}});
    auto* row = content->AddComponent<ng::ui::HorizontalLayoutGroup>();
    row->spacing = 22;
    row->padding = {12, 12, 10, 10};
    row->childAlignment = ng::ui::TextAnchor::MiddleLeft;
    row->fitWidth = true;
    scroll->content = &ng::ui::EnsureRect(*content);
    scroll->viewport = &vr;

    std::vector<ItemSelectModeController*> cards;
    GameData* data = GameData::I();
    // With no GameData, or with an empty map list, the screen still shows ten cards.
    const size_t nights = data && !data->mapModeResourceData.ListInfoMap.empty()
                              ? data->mapModeResourceData.ListInfoMap.size()
                              : 10;
    for (size_t i = 0; i < nights; ++i) {
        // With a list, each card takes the night of its entry, so the list's order is the order on
        // screen and need not follow the enum. Without one, the index is the night: card 3 gets
        // value 3.
        const ModeGameType night = data && i < data->mapModeResourceData.ListInfoMap.size()
                                       ? data->mapModeResourceData.ListInfoMap[i].modeGameType
                                       : static_cast<ModeGameType>(i);
        cards.push_back(ItemSelectModeController::Create(e, content, night));
    }

    auto* menu = root->AddComponent<HomeMenu>();
    menu->_UILayer = eUILayer::Menu;
    // Wire passes over a null button silently, so a button added to the layout but not assigned
    // here would show and never open its popup.
    menu->settingButton = settings;
    menu->skinShopButton = skins;
    menu->spinButton = spin;
    menu->currency = currency;
    menu->nightList = scroll;
    menu->cards = cards;
    return root;
}
