/*
 * Shows the player's coins and diamonds and offers more of either for a rewarded video. A "+" on
 * the bar pushes the not-enough popup with a bool that picks its coin or diamond form, and each
 * form carries a FreeCurrencyButton that plays the ad and pays through AddItemEffectManager. The
 * bar also lends its icons to that manager as landing points for the reward effect. Amounts come
 * from FirebaseRemote and are read again whenever a button or badge is enabled.
 */
#include "game/meta/currency_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/feedback/text_data.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/hud_builder.h"
#include "game/meta/optional_screen.h"
#include "game/services/api.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};

// Gives null both for a null object and for one without a rect, so callers need a single test.
ng::ui::RectTransform* RectOf(ng::GameObject* o) {
    return o ? o->GetComponent<ng::ui::RectTransform>() : nullptr;
}

// Connects a button to a method of its owner through a handle, so a click that comes after the
// owner is gone does nothing. A null button is skipped, which lets optional ones such as
// settingButton be passed unchecked.
template <class T, class F>
void Wire(T* owner, ng::ui::Button* b, F f) {
    if (!b) return;
    ng::Handle<T> self(owner);
    b->onClick.AddListener([self, f] {
        if (T* t = self.Get()) (t->*f)();
    });
}

// A counter: a dark pill with the currency's icon, its balance and a "+" button.
ng::ui::Button* Counter(ng::Engine& e, ng::GameObject* bar, const std::string& name, const char* icon,
                        TextData::TextType type, float x, ng::GameObject** iconOut) {
    // The pieces are laid out to fit 210 units: the icon spans -15 to 55 and so overhangs the left
    // end, the balance runs from 60 to 160, and the "+" button from 160 to 216. A wider balance
    // label would run under the button.
    ng::GameObject* pill = hud::Node(e, bar, name, {{0, 0.5f}, {0, 0.5f}, {x, 0}, {210, 62}});
    auto* back = pill->AddComponent<ng::ui::Image>();
    back->sprite = "home/currency_pill";
    back->type = ng::ui::Image::Type::Sliced;
    back->border = {31, 31, 31, 31};
    back->raycastTarget = false;
    *iconOut =
        &hud::Picture(e, pill, name + "Icon", icon, {{0, 0.5f}, kCentre, {20, 2}, {70, 70}})->gameObject();
    ng::ui::Text* value =
        hud::Label(e, pill, name + "Text", "0", 30, {{0, 0.5f}, {0, 0.5f}, {60, 1}, {100, 50}},
                   ng::ui::TextAnchor::MiddleLeft);
    // The "0" above is only the starting text; this component is what ties the label to one
    // currency.
    value->gameObject().AddComponent<TextData>()->textType = type;
    ng::ui::Button* plus =
        hud::PressButton(e, pill, name + "Button", "ui/button_round_green", "ui/button_round_green_pressed",
                         {{1, 0.5f}, kCentre, {-22, 0}, {56, 56}});
    hud::Label(e, &plus->gameObject(), "plus", "+", 40, {kCentre, kCentre, {0, 3}, {56, 56}});
    return plus;
}

}  // namespace

// --- currency bar ---------------------------------------------------------------------------------

void CurrencyManager::OnStart() {
    Wire(this, coinButton, &CurrencyManager::ClickCoin);
    Wire(this, diamondButton, &CurrencyManager::ClickDiamond);
    Wire(this, settingButton, &CurrencyManager::OpenSettingPopup);
    // OnEnable registers too, but an enable that comes before Create has stored the icons, or
    // before the effect manager exists, changes nothing. This second call covers that case.
    RegisterTargets();
}

void CurrencyManager::OnEnable() {
    RegisterTargets();
}

// The targets live in the shared effect manager, so with several bars the one registered last
// receives the icons. They are kept as handles because a bar can go away before the manager does.
// A missing icon leaves the previous target in place.
void CurrencyManager::RegisterTargets() {
    if (!AddItemEffectManager::Exists()) return;
    AddItemEffectManager* fx = AddItemEffectManager::Instance();
    if (ng::ui::RectTransform* r = RectOf(coinIcon)) fx->posCoinUI = ng::Handle<ng::ui::RectTransform>(r);
    if (ng::ui::RectTransform* r = RectOf(diamondIcon))
        fx->posDiamondUI = ng::Handle<ng::ui::RectTransform>(r);
}

// The bool reaches NotEnoughtCoinPopup::Init as its first parameter: true here for coins, false in
// ClickDiamond.
void CurrencyManager::ClickCoin() {
    CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, {true});
}

void CurrencyManager::ClickDiamond() {
    CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, {false});
}

void CurrencyManager::OpenSettingPopup() {
    PushIfRegistered(GlobalUIInfo::SettingPopup, {true});
}

// The second counter starts at 236, which leaves 26 units after the first one's 210 for its
// overhanging icon, and ends at 446 within the bar's 460. The settings button is centred 40 past
// the right edge, so it lies outside the bar, from 5 to 75 units beyond it.
CurrencyManager* CurrencyManager::Create(ng::Engine& e, ng::GameObject* parent, bool withSettings) {
    ng::GameObject* bar = hud::Node(e, parent, "CurrencyBar", {{0, 1}, {0, 1}, {24, -22}, {460, 70}});
    auto* c = bar->AddComponent<CurrencyManager>();
    c->coinButton = Counter(e, bar, "coin", "ui/icon_coin", TextData::TextType::Coin, 0, &c->coinIcon);
    c->diamondButton =
        Counter(e, bar, "diamond", "ui/icon_diamond", TextData::TextType::Diamond, 236, &c->diamondIcon);
    if (withSettings) {
        c->settingButton =
            hud::PressButton(e, bar, "settingButton", "ui/button_round", "ui/button_round_pressed",
                             {{1, 0.5f}, kCentre, {40, 0}, {70, 70}});
        // The gear is a child of the button and raised by 3 units, like the "+" signs on the
        // counters.
        hud::Picture(e, &c->settingButton->gameObject(), "icon", "ui/icon_settings",
                     {kCentre, kCentre, {0, 3}, {44, 44}});
    }
    return c;
}

// --- not enough ---------------------------------------------------------------------------------

void NotEnoughtCoinPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<NotEnoughtCoinPopup> self(this);
    // CloseAnimator only starts the closing; the popup leaves the stack from this callback, once
    // the animation has ended.
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (NotEnoughtCoinPopup* p = self.Get()) p->Pop();
        });
    Wire(this, closeButton, &NotEnoughtCoinPopup::CloseButtonClick);
}

// Picks the form and then plays the opening animation, so the right content is in place before
// anything moves. The pointer form of any_cast gives null on a type mismatch, so a first parameter
// that is not a bool falls back to coins instead of throwing.
void NotEnoughtCoinPopup::Init(const std::vector<std::any>& initParams) {
    isMoney = true;
    if (!initParams.empty())
        if (const bool* money = std::any_cast<bool>(&initParams.front())) isMoney = *money;
    if (moneyContent) moneyContent->SetActive(isMoney);
    if (diamondContent) diamondContent->SetActive(!isMoney);
    if (animator) animator->OpenAnimator();
}

// The back key comes here as well, through HandleSafeChoice. While the closing animation runs
// further presses are dropped, so it is not started twice; without an animator there is no end
// callback, so the popup is popped directly.
void NotEnoughtCoinPopup::CloseButtonClick() {
    if (animator && animator->isCloseAnimRuning) return;
    if (animator) {
        animator->CloseAnimator();
    } else {
        Pop();
    }
}

namespace {

// Builds one of the popup's two forms, stretched over the same body. Both exist from the start and
// Init shows one of them, so they may overlap freely.
ng::GameObject* Form(ng::Engine& e, ng::GameObject* body, const char* name, const char* title,
                     const char* message, const char* icon, FreeCurrencyButton::Kind kind) {
    ng::GameObject* form = hud::Stretched(e, body, name);
    ng::ui::Text* titleText =
        hud::Label(e, form, "title", title, 42, {{0.5f, 1}, kCentre, {-24, -50}, {490, 60}});
    titleText->bestFit = true;
    titleText->minSize = 24;
    titleText->maxSize = 42;
    hud::Picture(e, form, "icon", icon, {kCentre, kCentre, {0, 62}, {130, 130}});
    ng::ui::Text* text = hud::Label(e, form, "message", message, 26, {kCentre, kCentre, {0, -30}, {520, 70}});
    text->color = hud::kInk;
    text->effect = ng::ui::Text::Effect::None;
    const bool coins = kind == FreeCurrencyButton::Kind::coinFree;
    ng::ui::Button* free =
        hud::PressButton(e, form, coins ? "btnFreeCoin" : "btnFreeDiamond", "ui/button_pill_yellow",
                         "ui/button_pill_yellow_pressed", {{0.5f, 0}, kCentre, {0, 76}, {300, 90}});
    // Relies on PressButton having put an Image on the button's own object. The sliced type with
    // these borders lets the pill widen to 300 by 90 without stretching its rounded ends, which
    // needs the aspect lock off.
    auto* img = free->gameObject().GetComponent<ng::ui::Image>();
    img->preserveAspect = false;
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {44, 44, 40, 40};
    hud::Picture(e, &free->gameObject(), "video", "home/icon_video", {{0, 0.5f}, kCentre, {50, 4}, {60, 60}});
    hud::Picture(e, &free->gameObject(), "currency", icon, {{0, 0.5f}, kCentre, {118, 4}, {52, 52}});
    ng::ui::Text* amount =
        hud::Label(e, &free->gameObject(), coins ? "txtAmountCoin" : "txtAmountDiamon", "", 34,
                   {{0, 0.5f}, {0, 0.5f}, {150, 4}, {130, 60}}, ng::ui::TextAnchor::MiddleLeft);
    // The rewarded video's diamond bonus, as a badge on the corner.
    ng::GameObject* badge =
        hud::Node(e, &free->gameObject(), "bonusBadge", {{1, 1}, kCentre, {-10, -4}, {108, 40}});
    auto* badgeBack = badge->AddComponent<ng::ui::Image>();
    badgeBack->sprite = "ui/button_pill_red";
    badgeBack->raycastTarget = false;
    ng::ui::Text* bonus = hud::Label(e, badge, "bonusText", "", 22, {kCentre, kCentre, {-12, 3}, {60, 36}});
    hud::Picture(e, badge, "bonusIcon", "ui/icon_diamond", {kCentre, kCentre, {26, 3}, {30, 30}});
    // The controller switches its parent on and off, so this label has to stay a direct child of
    // the badge. One level deeper, the red pill would remain visible without a bonus.
    bonus->gameObject().AddComponent<BonusCurencyAdsController>();
    auto* button = free->gameObject().AddComponent<FreeCurrencyButton>();
    button->kind = kind;
    button->button = free;
    (coins ? button->txtAmountCoin : button->txtAmountDiamon) = amount;
    return form;
}

}  // namespace

ng::GameObject* NotEnoughtCoinPopup::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("NotEnoughCoinPopup");
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = hud::kShade;
    auto* anim = root->AddComponent<PopupAnimatorController>();
    ng::GameObject* body = hud::Node(e, root, "Main", {kCentre, kCentre, {0, 0}, {640, 460}});
    auto* frame = body->AddComponent<ng::ui::Image>();
    frame->sprite = "ui/popup_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {60, 60, 140, 70};
    ng::GameObject* money =
        Form(e, body, "moneyContent", "NOT ENOUGH COINS", "Watch a video to get free coins!", "ui/icon_coin",
             FreeCurrencyButton::Kind::coinFree);
    ng::GameObject* diamonds =
        Form(e, body, "diamondContent", "NOT ENOUGH DIAMONDS", "Watch a video to get free diamonds!",
             "ui/icon_diamond", FreeCurrencyButton::Kind::diamonFree);
    ng::ui::Button* close =
        hud::PressButton(e, body, "closeButton", "ui/button_round", "ui/button_round_pressed",
                         {{1, 1}, kCentre, {-30, -34}, {76, 76}});
    hud::Picture(e, &close->gameObject(), "icon", "ui/icon_close", {kCentre, kCentre, {0, 3}, {40, 40}});
    // The members below are filled in after the component is added. Since animator is set here,
    // the lookup in OnCreate is only a fallback for a popup that comes without one.
    auto* popup = root->AddComponent<NotEnoughtCoinPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = anim;
    popup->moneyContent = money;
    popup->diamondContent = diamonds;
    popup->closeButton = close;
    popup->SetBackButton(close);
    return root;
}

// --- free currency ------------------------------------------------------------------------------

void FreeCurrencyButton::OnCreate() {
    if (!button) button = gameObject().GetComponent<ng::ui::Button>();
    Wire(this, button, &FreeCurrencyButton::Click);
}

// Gives 0 when there is no remote record, which the label then shows as "+0".
int FreeCurrencyButton::Amount() const {
    FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
    if (!remote) return 0;
    const IAPConfig& config = remote->GetIAPConfig();
    return kind == Kind::coinFree ? config.coinAdsAmount : config.diamondAdsAmount;
}

// Reading the amount at each enable lets a changed remote record show the next time the form
// opens. Only the label that belongs to this kind is written.
void FreeCurrencyButton::OnEnable() {
    const std::string text = "+" + std::to_string(Amount());
    if (kind == Kind::coinFree && txtAmountCoin) txtAmountCoin->text = text;
    if (kind == Kind::diamonFree && txtAmountDiamon) txtAmountDiamon->text = text;
}

// Kind and amount are copied before the ad starts. The callback therefore never touches the
// button, which may be gone by the time the video ends, and it pays what was on offer at the
// click: if the record said 300 then, 300 is paid even if it has changed since.
void FreeCurrencyButton::Click() {
    if (!API::Exists()) return;
    const Kind k = kind;
    const int amount = Amount();
    API::Instance()->ShowReward(
        [k, amount](bool earned) {
            // A video that was not earned gives no currency and logs no event.
            if (!earned) return;
            const ItemResourceType type =
                k == Kind::coinFree ? ItemResourceType::Coin : ItemResourceType::Diamond;
            AddItemEffectManager::Instance()->ShowReward(type, amount);
            LogAnalyticsEvent(k == Kind::coinFree ? "coin_earn" : "diamond_earn",
                              {{"value", std::to_string(amount)}, {"placement", "ads_shop"}});
        },
        kind == Kind::coinFree ? AnalyticID::RewardPlaceID::GetCoinAds
                               : AnalyticID::RewardPlaceID::GetDiamondAds);
}

// With a bonus of 5 the label reads "+5" and the badge shows. With 0, or without a remote record,
// the whole parent is hidden, not just the text.
void BonusCurencyAdsController::OnEnable() {
    if (!text) text = gameObject().GetComponent<ng::ui::Text>();
    FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
    const int bonus = remote ? remote->GetGameRemote().BonusDiamondRewardAds : 0;
    ng::Transform* parent = transform().parent();
    if (parent) parent->gameObject().SetActive(bonus > 0);
    if (bonus > 0 && text) text->text = "+" + std::to_string(bonus);
}
