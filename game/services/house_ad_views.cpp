/*
 * Builds every house-ad widget once, hidden, on a canvas that outlives scene changes; after that
 * the show and hide methods only fill in and toggle what is already there. Ensure is the way in:
 * it creates the root and runs Build, and later calls return the same tree, so the public widget
 * pointers keep their targets. Overlap is settled by sibling order, and the card and the loading
 * cover each move to the front when shown. Button behaviour is left to the ad back end, which adds
 * the click listeners.
 */
#include "game/services/house_ad_views.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

constexpr ng::Color kInk = ng::Color::Hex(0x2b2340);
constexpr ng::Color kWarmWhite = ng::Color::Hex(0xfffaf0);
constexpr ng::Color kGold = ng::Color::Hex(0xffc93c);
constexpr float kRateScale = 0.65f;  // the rate prompt beside a centred card

// Offsets run from the anchor point in the parent to the node's own pivot. With anchor {1, 1},
// negative offsets therefore move a widget inward from the top-right corner.
ng::GameObject* Node(ng::Engine& e, ng::GameObject* parent, const std::string& name, ng::Vec2 anchor,
                     ng::Vec2 pivot, ng::Vec2 pos, ng::Vec2 size) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Place(anchor, pivot, pos, size);
    return o;
}

ng::GameObject* Full(ng::Engine& e, ng::GameObject* parent, const std::string& name) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Stretch();
    return o;
}

// Touches are off unless asked for, so that decorations do not swallow taps meant for the button
// under them. Backgrounds that must fill their rectangle switch preserveAspect off again after
// this call.
ng::ui::Image* Picture(ng::GameObject* o, const std::string& sprite, bool touches = false) {
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    img->preserveAspect = !sprite.empty();
    img->raycastTarget = touches;
    return img;
}

// The given size is the upper limit: best fit shrinks a long text down to 12 at the least to keep
// it inside the box. Labels ignore touches, so a caption does not block its button.
ng::ui::Text* Label(ng::Engine& e, ng::GameObject* parent, const std::string& name, const std::string& text,
                    int size, ng::Vec2 anchor, ng::Vec2 pos, ng::Vec2 box, ng::Color colour = kWarmWhite) {
    auto* t = Node(e, parent, name, anchor, {0.5f, 0.5f}, pos, box)->AddComponent<ng::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = colour;
    t->effect = ng::ui::Text::Effect::Outline;
    t->effectColor = kInk;
    t->effectDistance = 2;
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = 12;
    t->raycastTarget = false;
    return t;
}

// The colour selects both sprites: "green" gives ui/button_pill_green and
// ui/button_pill_green_pressed, so a new colour needs the two pictures. Slicing keeps the rounded
// ends unstretched at different widths.
ng::ui::Button* Pill(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                     const std::string& colour, const std::string& caption, ng::Vec2 anchor, ng::Vec2 pos,
                     ng::Vec2 size) {
    ng::GameObject* o = Node(e, parent, name, anchor, {0.5f, 0.5f}, pos, size);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "ui/button_pill_" + colour;
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {44, 44, 40, 40};
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = img;
    b->transition = ng::ui::Selectable::Transition::SpriteSwap;
    b->pressedSprite = "ui/button_pill_" + colour + "_pressed";
    Label(e, o, "caption", caption, 30, {0.5f, 0.5f}, {0, 4}, size);
    return b;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. ShowCard takes its
// index modulo the size, which means entries can be added freely but the list must not become
// empty.
const std::vector<HouseAdViews::CardContent>& HouseAdViews::Rotation() {
    static const std::vector<CardContent> rotation{
        {"portraits/skin_5", "NEW LOOKS EVERY WEEK", "Dress your survivor in the skin shop"},
        {"nights/night_2", "NIGHT 2 IS WAITING", "Solve five tasks before the clock runs out"},
        {"ads/card_grabbo", "GRABBO IS HUNGRY", "Hide in a cabinet, hold your breath"},
        {"nights/night_3", "NIGHT 3 IS WAITING", "Start three machines, then run for the exit"},
        {"ads/card_stilta", "STILTA SEES FAR", "Stay out of the long shadow"},
        {"ads/card_clanko", "CLANKO NEVER SLEEPS", "Play as the monster tonight"},
    };
    return rotation;
}

// An instance that belongs to another engine, or whose destruction has been requested, counts as
// absent.
HouseAdViews* HouseAdViews::Find(const ng::Engine& engine) {
    HouseAdViews* v = instance();
    return v && &v->engine() == &engine && !v->IsDestroyRequested() ? v : nullptr;
}

HouseAdViews* HouseAdViews::Ensure(ng::Engine& engine) {
    if (auto* found = engine.FindObjectOfType<HouseAdViews>(true)) return found;
    ng::GameObject* root = engine.CreateObject("HouseAds");
    engine.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<ng::ui::Canvas>();
    canvas->sortingLayerName = "Top";
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<ng::ui::CanvasScaler>();
    auto* views = root->AddComponent<HouseAdViews>();
    views->Build();
    return views;
}

// Call once per object, since a second run would add a second set of widgets. Each top-level
// widget is switched off after it is filled, so nothing appears until a show method asks for it.
void HouseAdViews::Build() {
    ng::Engine& e = engine();
    ng::GameObject* root = &gameObject();

    // The banner sits in the bottom safe area, the size of a standard banner.
    ng::GameObject* safe = Full(e, root, "SafeArea");
    safe->AddComponent<ng::ui::SafeAreaFitter>();
    banner = Node(e, safe, "HouseBanner", {0.5f, 0}, {0.5f, 0}, {0, 0}, {468, 64});
    auto* strip = Picture(banner, "ads/banner_strip", true);
    strip->preserveAspect = false;
    bannerButton = banner->AddComponent<ng::ui::Button>();
    bannerButton->targetGraphic = strip;
    Picture(Node(e, banner, "icon", {0, 0.5f}, {0, 0.5f}, {10, 0}, {52, 52}), "ads/house_icon");
    // Shifted right to clear the icon. On the 468-wide strip the icon ends at 62, this box spans
    // 82 to 442 and the "AD" tag starts at 442.
    bannerText = Label(e, banner, "bannerText", "", 24, {0.5f, 0.5f}, {28, 2}, {360, 44});
    Label(e, banner, "adTag", "AD", 14, {1, 1}, {-14, -10}, {24, 16}, kGold);
    banner->SetActive(false);

    // A full-screen card: the ad itself.
    card = Full(e, root, "HouseAdCard");
    // The background takes touches so that taps beside the buttons do not reach the screen under
    // the card.
    auto* back = Picture(card, "ads/card_back", true);
    back->preserveAspect = false;
    cardBadge = Label(e, card, "adBadge", "AD", 26, {0, 1}, {120, -44}, {220, 40}, kGold);
    ng::GameObject* art = Node(e, card, "btnAdArt", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {520, 390});
    cardPicture = Picture(art, "", true);
    artButton = art->AddComponent<ng::ui::Button>();
    artButton->targetGraphic = cardPicture;
    cardHeadline = Label(e, card, "adHeadline", "", 48, {0.5f, 0.5f}, {0, -180}, {900, 64});
    cardCaption = Label(e, card, "adCaption", "", 28, {0.5f, 0.5f}, {0, -232}, {900, 40});
    ng::GameObject* timer = Node(e, card, "adTimer", {0.5f, 0}, {0.5f, 0}, {0, 26}, {560, 22});
    Picture(timer, "ads/progress_back")->preserveAspect = false;
    progressFill = Picture(Full(e, timer, "fill"), "ads/progress_fill");
    progressFill->preserveAspect = false;
    // A filled image is cut by fillAmount, so the countdowns move the bar by setting a value from
    // 0 to 1.
    progressFill->type = ng::ui::Image::Type::Filled;
    // The box ends 120 units from the right edge and the close button begins 98 units from it, so
    // the two do not overlap.
    countdownText = Label(e, card, "adCountdownText", "", 30, {1, 1}, {-250, -50}, {260, 48});
    ng::GameObject* close = Node(e, card, "btnCloseAd", {1, 1}, {0.5f, 0.5f}, {-60, -50}, {76, 76});
    auto* closeImg = Picture(close, "ui/icon_close", true);
    closeButton = close->AddComponent<ng::ui::Button>();
    closeButton->targetGraphic = closeImg;
    card->SetActive(false);

    // The loading cover before a full-screen ad.
    loadingCover = Full(e, root, "AdsLoading");
    auto* dim = Picture(loadingCover, "", true);
    dim->color = ng::Color::Hex(0x140f22, 0.75f);
    Picture(Node(e, loadingCover, "spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {96, 96}),
            "ads/loading_ring");
    Label(e, loadingCover, "loadingText", "Loading...", 32, {0.5f, 0.5f}, {0, -50}, {400, 44});
    loadingCover->SetActive(false);

    // A small prompt in the top-right corner; it does not block the screen under it. Drawn at two
    // thirds so it stays beside a centred popup card (and the victory ribbon's tips) at every shape.
    rateUs = Node(e, root, "RateUsPopup", {1, 1}, {1, 1}, {-16, -96}, {360, 210});
    // Scaling works about the pivot, here the top-right corner, so the prompt shrinks towards that
    // corner and keeps its margins: 360 by 210 is drawn as 234 by 136.5.
    rateUs->transform().SetLocalScale({kRateScale, kRateScale, 1});
    auto* panel = Picture(rateUs, "ads/rate_panel", true);
    panel->preserveAspect = false;
    // The title is already in the ink colour, so the ink outline that Label adds would only
    // thicken the letters.
    Label(e, rateUs, "rateTitle", "Enjoying Nightgrab?", 28, {0.5f, 1}, {0, -36}, {320, 40}, kInk)->effect =
        ng::ui::Text::Effect::None;
    Picture(Node(e, rateUs, "stars", {0.5f, 1}, {0.5f, 0.5f}, {0, -86}, {250, 48}), "ads/rate_stars");
    rateButton = Pill(e, rateUs, "btnRateUs", "green", "RATE", {0.5f, 0}, {80, 44}, {150, 64});
    laterButton = Pill(e, rateUs, "btnRateLater", "blue", "LATER", {0.5f, 0}, {-80, 44}, {150, 64});
    rateUs->SetActive(false);
}

// Resets whatever the previous card's countdown changed: caption, timer text, bar and close
// button. Callers must hide the close button or add listeners after this call, not before it.
HouseAdViews::CardContent HouseAdViews::ShowCard(CardKind kind) {
    // Six entries: the first card shows index 0, the sixth index 5 and the seventh index 0 again.
    const CardContent content = Rotation()[next_++ % Rotation().size()];
    if (cardBadge)
        cardBadge->text = kind == CardKind::Rewarded  ? "REWARDED VIDEO"
                          : kind == CardKind::AppOpen ? "WELCOME"
                                                      : "AD";
    if (cardPicture) cardPicture->sprite = content.picture;
    if (artButton) artButton->onClick.RemoveAllListeners();
    if (cardHeadline) cardHeadline->text = content.headline;
    if (cardCaption) cardCaption->text = content.caption;
    if (countdownText) countdownText->text.clear();
    if (progressFill) progressFill->fillAmount = 0;
    if (closeButton) closeButton->gameObject().SetActive(true);
    if (card) {
        card->SetActive(true);
        // Brings the card in front of its siblings, including a loading cover that moved itself to
        // the front earlier.
        card->transform().SetAsLastSibling();
    }
    return content;
}

// Only hides: texts and listeners stay as they are until the back end or the next ShowCard
// replaces them.
void HouseAdViews::HideCard() {
    if (card) card->SetActive(false);
}

bool HouseAdViews::cardShowing() const {
    return card && card->activeSelf();
}

void HouseAdViews::ShowBanner(const std::string& text) {
    if (bannerText) bannerText->text = text;
    if (banner) banner->SetActive(true);
}

void HouseAdViews::HideBanner() {
    if (banner) banner->SetActive(false);
}

bool HouseAdViews::bannerShowing() const {
    return banner && banner->activeSelf();
}

// Moved to the front only when switched on; hiding leaves the order alone.
void HouseAdViews::ShowLoading(bool on) {
    if (!loadingCover) return;
    loadingCover->SetActive(on);
    if (on) loadingCover->transform().SetAsLastSibling();
}

void HouseAdViews::ShowRateUs(bool on) {
    if (rateUs) rateUs->SetActive(on);
}
