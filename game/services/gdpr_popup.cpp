/*
 * Builds the consent panel in code, stores the player's answer and lets the ads start; a second
 * popup handles the step before the system's tracking question. Build creates the whole tree
 * hidden, Show reveals it, and ButtonGDPR closes it, loads the home scene and calls API::InitAds.
 * ATTPopup holds a continuation between CheckATTReadly and NextClick.
 */
#include "game/services/gdpr_popup.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/services/api.h"

namespace {

constexpr ng::Color kInk = ng::Color::Hex(0x2b2340);

// Position and size are relative to the given anchor, with the pivot in the middle, so pos places
// the centre of the box.
ng::GameObject* Node(ng::Engine& e, ng::GameObject* parent, const std::string& name, ng::Vec2 anchor,
                     ng::Vec2 pos, ng::Vec2 size) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Place(anchor, {0.5f, 0.5f}, pos, size);
    return o;
}

ng::ui::Text* Words(ng::Engine& e, ng::GameObject* parent, const std::string& name, const std::string& text,
                    int size, ng::Vec2 pos, ng::Vec2 box, ng::Color colour = kInk) {
    auto* t = Node(e, parent, name, {0.5f, 0.5f}, pos, box)->AddComponent<ng::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    // The size passed in is the upper limit: longer text may shrink to fit its box, down to 12.
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = 12;
    // Captions lie on top of their buttons, so text must not catch the taps.
    t->raycastTarget = false;
    return t;
}

// The colour is part of the sprite name: "green" gives ui/button_pill_green and
// ui/button_pill_green_pressed, and both must exist in the content.
ng::ui::Button* Pill(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                     const std::string& colour, const std::string& caption, ng::Vec2 pos, ng::Vec2 size) {
    ng::GameObject* o = Node(e, parent, name, {0.5f, 0.5f}, pos, size);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "ui/button_pill_" + colour;
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {44, 44, 40, 40};
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = img;
    b->transition = ng::ui::Selectable::Transition::SpriteSwap;
    b->pressedSprite = "ui/button_pill_" + colour + "_pressed";
    ng::ui::Text* t = Words(e, o, "caption", caption, 30, {0, 4}, size, ng::Color::Hex(0xfffaf0));
    t->bold = true;
    t->effect = ng::ui::Text::Effect::Outline;
    t->effectColor = kInk;
    return b;
}

// SDL returns null when no video driver is initialised, which counts as headless just like the
// offscreen and dummy drivers.
bool Headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

GDPRPopup* GDPRPopup::Build(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("GDPRPanel");
    auto* canvas = root->AddComponent<ng::ui::Canvas>();
    canvas->sortingOrder = 500;
    root->AddComponent<ng::ui::CanvasScaler>();
    auto* popup = root->AddComponent<GDPRPopup>();

    ng::GameObject* panel = e.CreateObject("Panel", root);
    ng::ui::EnsureRect(*panel).Stretch();
    auto* dim = panel->AddComponent<ng::ui::Image>();
    dim->color = ng::Color::Hex(0x140f22, 0.7f);
    ng::GameObject* body = Node(e, panel, "Main", {0.5f, 0.5f}, {0, 0}, {760, 500});
    auto* frame = body->AddComponent<ng::ui::Image>();
    frame->sprite = "ui/popup_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {60, 60, 140, 70};
    ng::ui::Text* title =
        Words(e, body, "title", "YOUR PRIVACY", 40, {0, 200}, {600, 56}, ng::Color::Hex(0xfffaf0));
    title->bold = true;
    title->effect = ng::ui::Text::Effect::Outline;
    title->effectColor = kInk;
    Words(e, body, "message",
          "Nightgrab shows ads to stay free. May we use your play data to pick ads you would like? "
          "You can play either way.",
          28, {0, 50}, {640, 150});
    Pill(e, body, "btnPolicyGDPR", "yellow", "PRIVACY POLICY", {0, -70}, {320, 64})
        ->onClick.AddListener([popup] { popup->OpenLink(PolicyLink()); });
    ng::Handle<GDPRPopup> self(popup);
    Pill(e, body, "btnDeclineGDPR", "blue", "NO, THANKS", {-160, -170}, {280, 84})
        ->onClick.AddListener([self] {
            if (GDPRPopup* p = self.Get()) p->ButtonGDPR(false);
        });
    Pill(e, body, "btnAcceptGDPR", "green", "ACCEPT", {160, -170}, {280, 84})->onClick.AddListener([self] {
        if (GDPRPopup* p = self.Get()) p->ButtonGDPR(true);
    });
    popup->panel = panel;
    // Only the child panel is switched off. The root with the GDPRPopup component stays active,
    // and showing() reads the panel's own flag.
    panel->SetActive(false);
    return popup;
}

void GDPRPopup::Show() {
    if (panel) panel->SetActive(true);
}

bool GDPRPopup::showing() const {
    return panel && panel->activeSelf();
}

void GDPRPopup::ButtonGDPR(bool isAccept) {
    if (!showing()) return;  // a second tap while the home scene loads
    if (GameData* data = GameData::I()) {
        // Both answers set this flag, since it records that the question was answered. It must be
        // stored before InitAds, which returns early without it while consent is required; the
        // answer itself is kept separately in GDPR.
        data->SetGDPRShowed(true);
        data->SetGDPR(isAccept);
    }
    if (panel) panel->SetActive(false);
    engine().LoadScene(kHomeScene);
    // Accepting and declining both start the ads. If they are already running, InitAds returns at
    // once.
    if (API::Exists()) API::Instance()->InitAds();
}

std::string GDPRPopup::PolicyLink() {
    return "file://" + ng::content::Path(kPolicyFile);
}

// Without a real display the link is only logged, so automated runs do not open a browser.
void GDPRPopup::OpenLink(const std::string& link) {
    if (Headless()) {
        ng::log::Info("consent panel: would open " + link);
        return;
    }
    // SDL_OpenURL returns 0 on success; a failure is only reported and the panel stays usable.
    if (SDL_OpenURL(link.c_str()) != 0)
        ng::log::Warning("consent panel: cannot open " + link + ": " + SDL_GetError());
}

// True means the popup has taken over and NextClick will run callBack later. False means callBack
// was neither kept nor run, so the caller has to carry on by itself.
bool ATTPopup::CheckATTReadly(std::function<void()> callBack) {
    if (!osAsksTrackingConsent || ng::platform::KeyValueStore::GetInt("ShowedATT") == 1) return false;
    nextAction = std::move(callBack);
    if (attPreObject) attPreObject->SetActive(true);
    return true;
}

void ATTPopup::NextClick() {
    if (attPreObject) attPreObject->SetActive(false);
    // Stored before the continuation runs, so a check made from inside it already finds the step
    // done.
    ng::platform::KeyValueStore::SetInt("ShowedATT", 1);
    // Moved out and cleared first, so the continuation can set a new nextAction without it being
    // wiped afterwards.
    std::function<void()> next = std::move(nextAction);
    nextAction = nullptr;
    if (next) next();
}
