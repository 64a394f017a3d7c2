// The match screen's template: every widget of GamePlayMenu laid out for landscape phones and
// tablets. The screen fills the canvas (1280 x 720 reference, the whole area always visible: wider
// phones get more room at the sides, tablets more at the top and bottom); the controls sit inside
// the safe area, anchored to its corners and edges so notches and rounded corners never cover them.
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/match/control_button_player.h"
#include "game/match/game_play_menu.h"
#include "game/match/hud_builder.h"
#include "game/match/single_joystick.h"

namespace {

using hud::Place;
using ng::Vec2;

constexpr Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCentre{0.5f, 0.5f};

// The dark translucent pill behind the clock, the goals and the machine counter.
ng::ui::Image* DarkPill(ng::GameObject* o) {
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "ui/toast";
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {40, 40, 40, 40};
    img->raycastTarget = false;
    return img;
}

void BuildTopBar(ng::Engine& e, ng::GameObject* safe, GamePlayMenu* m) {
    ng::GameObject* timer = hud::Node(e, safe, "TimerPanel", {kTop, kTop, {0, -12}, {236, 80}});
    DarkPill(timer);
    hud::Picture(e, timer, "clock", "ui/icon_clock", {{0, 0.5f}, {0, 0.5f}, {16, 0}, {54, 54}});
    m->txtTimeGame = hud::Label(e, timer, "txtTimeGame", "00:45", 46, {kCentre, kCentre, {30, 2}, {160, 66}});
    m->txtTimeGame->wrap = false;  // "TIME UP!!!" shrinks onto one line
    m->txtTimeGame->bestFit = true;
    m->txtTimeGame->minSize = 24;
    m->txtTimeGame->maxSize = 46;

    // Goals hang under the avatars, clear of the task list on the left.
    m->ItemCollectPanel =
        hud::Node(e, safe, "ItemCollectPanel", {kTopRight, kTopRight, {-14, -100}, {120, 91}});
    DarkPill(m->ItemCollectPanel);
    auto* row = m->ItemCollectPanel->AddComponent<ng::ui::HorizontalLayoutGroup>();
    row->padding = {10, 10, 8, 8};
    row->spacing = 10;
    row->childAlignment = ng::ui::TextAnchor::MiddleRight;
    row->fitWidth = true;
    m->ItemCollectPanel->SetActive(false);

    m->itemDisplayIngame =
        hud::Node(e, safe, "itemDisplayIngame", {kTopRight, kTopRight, {-14, -100}, {210, 96}});
    DarkPill(m->itemDisplayIngame);
    m->txtItemDisplay = hud::Label(e, m->itemDisplayIngame, "txtItemDisplay", "TOUCH:\n0/9", 30,
                                   {kCentre, kCentre, {0, 0}, {190, 88}});
    m->txtItemDisplay->lineSpacing = 0.9f;
    m->itemDisplayIngame->SetActive(false);

    m->alivePanel = hud::Node(e, safe, "alivePanel", {kTopRight, kTopRight, {-14, -14}, {480, 78}});
    auto* avatars = m->alivePanel->AddComponent<ng::ui::HorizontalLayoutGroup>();
    avatars->spacing = 4;
    avatars->childAlignment = ng::ui::TextAnchor::UpperRight;
    m->alivePanel->SetActive(false);

    m->settingButton = hud::PressButton(e, safe, "settingButton", "ui/button_round",
                                        "ui/button_round_pressed", {kTopLeft, kTopLeft, {14, -12}, {84, 84}});
    hud::Picture(e, &m->settingButton->gameObject(), "icon", "ui/icon_settings",
                 {kCentre, kCentre, {0, 3}, {50, 50}});
}

void BuildTaskList(ng::Engine& e, ng::GameObject* safe, GamePlayMenu* m) {
    // Slid out by 500 units the rows leave the screen and the tab stays in reach at the left edge.
    ng::GameObject* panel = hud::Node(e, safe, "taskPanel", {kTopLeft, kTopLeft, {0, -112}, {570, 232}});
    m->taskPanel = panel->GetComponent<ng::ui::RectTransform>();
    // Seven mini-tasks do not fit above the stick: the rows scroll inside their view.
    ng::GameObject* view = hud::Node(e, panel, "taskView", {kTopLeft, kTopLeft, {14, 0}, {480, 232}});
    view->AddComponent<ng::ui::Image>()->color = ng::Color::Clear();  // takes the drags
    view->AddComponent<ng::ui::RectMask>();
    auto* scroll = view->AddComponent<ng::ui::ScrollRect>();
    m->scrollTask = hud::Node(e, view, "scrollTask", {kTopLeft, kTopLeft, {0, 0}, {480, 232}});
    auto* column = m->scrollTask->AddComponent<ng::ui::VerticalLayoutGroup>();
    column->spacing = 5;
    column->fitHeight = true;
    scroll->content = m->scrollTask->GetComponent<ng::ui::RectTransform>();
    scroll->vertical = true;
    scroll->horizontal = false;
    m->btnTaskClick =
        hud::PressButton(e, panel, "btnTaskClick", "ui/button_round_green", "ui/button_round_green_pressed",
                         {kTopLeft, kTopLeft, {498, 0}, {84, 84}});  // a thumb's size
    m->txtTaskClick =
        hud::Label(e, &m->btnTaskClick->gameObject(), "label", "<", 44, {kCentre, kCentre, {0, 5}, {78, 78}});
    panel->SetActive(false);
}

ng::ui::Button* ActionButton(ng::Engine& e, ng::GameObject* safe, const std::string& name,
                             const std::string& sprite, TYPE_BUTTONCONTROL type, const Place& place) {
    ng::GameObject* o = hud::Node(e, safe, name, place);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->alphaHitTestMinimumThreshold = 0.1f;
    // The control acts on press, so it comes before the button on the object.
    o->AddComponent<ControlButtonPlayer>()->type_buttoncontrol = type;
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = img;
    return b;
}

void BuildControls(ng::Engine& e, ng::GameObject* safe, GamePlayMenu* m) {
    // The left half of the screen below the task list: where a floating stick's thumb lands and
    // how far a following stick may wander (never onto the buttons on the right). First, so every
    // control is drawn and hit above it.
    ng::GameObject* zone = hud::Node(e, safe, "stickZone", {kBottomLeft, kBottomLeft, {}, {640, 372}});
    auto& zoneRect = *zone->GetComponent<ng::ui::RectTransform>();
    zoneRect.SetAnchors({0, 0}, {0.5f, 0});
    zoneRect.SetOffsetMin({0, 0});
    zoneRect.SetOffsetMax({0, 372});
    auto* zoneImage = zone->AddComponent<ng::ui::Image>();
    zoneImage->color = ng::Color::Clear();
    zoneImage->raycastTarget = false;  // the stick turns it on while it floats

    ng::GameObject* stick = hud::Node(e, safe, "joystick", {kBottomLeft, kCentre, {190, 180}, {240, 240}});
    // The knob is the stick's first child (the stick finds it there).
    hud::Picture(e, stick, "knob", "ui/stick_knob", {kCentre, kCentre, {}, {110, 110}});
    auto* base = stick->AddComponent<ng::ui::Image>();
    base->sprite = "ui/stick_base";
    m->joystick = stick->AddComponent<SingleJoystick>();
    m->joystick->zone = &zoneRect;
    m->joystick->followSettings = true;
    zone->AddComponent<JoystickTouchZone>()->stick = m->joystick;

    m->attackHandBtn = ActionButton(e, safe, "attackHandBtn", "ui/button_hand", TYPE_BUTTONCONTROL::HANDSHOOT,
                                    {kBottomRight, kCentre, {-150, 150}, {180, 180}});
    m->iconAttack = hud::Picture(e, &m->attackHandBtn->gameObject(), "iconAttack", m->iconPipkin,
                                 {kCentre, kCentre, {0, 4}, {104, 104}});
    m->cabinetHideBtn = ActionButton(e, safe, "cabinetHideBtn", "ui/button_hide", TYPE_BUTTONCONTROL::CABINET,
                                     {kBottomRight, kCentre, {-335, 100}, {124, 124}});
    m->missionButton =
        ActionButton(e, safe, "missionButton", "ui/button_mission", TYPE_BUTTONCONTROL::MISSION,
                     {kBottomRight, kCentre, {-150, 345}, {136, 136}});
    m->missionButtonImage = m->missionButton->gameObject().GetComponent<ng::ui::Image>();
}

ng::ui::Button* ChoiceCard(ng::Engine& e, ng::GameObject* frame, const std::string& name, float x,
                           const std::string& caption) {
    ng::ui::Button* card =
        hud::PressButton(e, frame, name, "ui/panel", "", {kCentre, kCentre, {x, -36}, {330, 290}});
    auto* img = card->gameObject().GetComponent<ng::ui::Image>();
    img->type = ng::ui::Image::Type::Sliced;
    img->preserveAspect = false;
    img->border = {40, 40, 40, 40};
    img->color = ng::Color::Hex(0x5a4a80);
    ng::GameObject* tag =
        hud::Node(e, &card->gameObject(), "caption", {{0.5f, 0}, {0.5f, 0.5f}, {0, 34}, {250, 60}});
    auto* pill = tag->AddComponent<ng::ui::Image>();
    pill->sprite = name == "btnChoosePipkin" ? "ui/button_pill_green" : "ui/button_pill_red";
    pill->type = ng::ui::Image::Type::Sliced;
    pill->border = {44, 44, 40, 40};
    pill->raycastTarget = false;
    hud::Label(e, tag, "text", caption, 30, {kCentre, kCentre, {0, 3}, {230, 50}});
    return card;
}

void BuildChoicePanel(ng::Engine& e, ng::GameObject* root, GamePlayMenu* m) {
    m->chooseCharacterPopup = hud::Stretched(e, root, "chooseCharacterPopup");
    auto* dim = m->chooseCharacterPopup->AddComponent<ng::ui::Image>();
    dim->color = ng::Color::Hex(0x140f22, 0.78f);  // takes every touch under the panel
    ng::GameObject* frame =
        hud::Node(e, m->chooseCharacterPopup, "Frame", {kCentre, kCentre, {0, 0}, {820, 480}});
    auto* frameImg = frame->AddComponent<ng::ui::Image>();
    frameImg->sprite = "ui/popup_frame";
    frameImg->type = ng::ui::Image::Type::Sliced;
    frameImg->border = {60, 60, 140, 70};
    hud::Label(e, frame, "title", "CHOOSE YOUR SIDE", 40, {kTop, kCentre, {0, -48}, {700, 60}});

    m->btnChoosePipkin = ChoiceCard(e, frame, "btnChoosePipkin", -185, "SURVIVOR");
    ng::GameObject* card = &m->btnChoosePipkin->gameObject();
    hud::Picture(e, card, "halo", "ui/button_round", {kCentre, kCentre, {0, 40}, {180, 180}},
                 ng::Color::Hex(0xffffff, 0.35f));
    m->characterPortrait = hud::Picture(e, card, "characterPortrait", "portraits/skin_0",
                                        {kCentre, kCentre, {0, 34}, {190, 190}});
    m->characterPipkin = hud::Node(e, card, "characterPipkin", {kCentre, kCentre, {0, 30}, {200, 210}})
                             ->AddComponent<hud::SkeletonPicture>();

    m->btnChooseGrabboMonster = ChoiceCard(e, frame, "btnChooseGrabboMonster", 185, "MONSTER");
    ng::GameObject* monsters = &m->btnChooseGrabboMonster->gameObject();
    hud::Picture(e, monsters, "stilta", m->iconStilta, {kCentre, kCentre, {-88, 44}, {110, 110}});
    hud::Picture(e, monsters, "clanko", m->iconClanko, {kCentre, kCentre, {88, 44}, {110, 110}});
    hud::Picture(e, monsters, "grabbo", m->iconGrabbo, {kCentre, kCentre, {0, 34}, {160, 160}});
}

}  // namespace

ng::GameObject* GamePlayMenu::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("GamePlayMenu");
    ng::ui::EnsureRect(*root).Stretch();
    auto* m = root->AddComponent<GamePlayMenu>();
    m->_UILayer = eUILayer::Menu;
    ng::GameObject* safe = hud::Stretched(e, root, "SafeArea");
    safe->AddComponent<ng::ui::SafeAreaFitter>();
    BuildControls(e, safe, m);
    BuildTaskList(e, safe, m);
    BuildTopBar(e, safe, m);
    BuildChoicePanel(e, root, m);
    return root;
}
