// The tutorial screen's template: the match screen's controls where a player will meet them again
// (stick bottom left, hand button bottom right, mission button above it), the title and the hint
// at the top, the goal strip under them, the machine counter at the top right, and over all of it
// the dark overlay and the completion banner. Controls sit inside the safe area.
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/match/control_button_player.h"
#include "game/match/hud_builder.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/tutorial/tutorial_play_menu.h"

namespace {

using hud::Place;
using ng::Vec2;

// Fractions of the parent's rectangle, with y growing upwards. The builders below use them as
// anchors and mostly as pivots too, so a top left widget at {14, -12} sits 14 in from the left
// edge and 12 down from the top.
constexpr Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCentre{0.5f, 0.5f};

// Sliced drawing keeps the 40-unit borders in shape while the middle stretches, so one sprite
// serves panels of different widths. The pill takes no touches, which leaves whatever lies under
// it reachable.
ng::ui::Image* DarkPill(ng::GameObject* o) {
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "ui/toast";
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {40, 40, 40, 40};
    img->raycastTarget = false;
    return img;
}

// An action button as on the match screen, with a canvas of its own that the highlight lifts
// above the overlay, and its pointing hand (hidden until the highlight).
ng::ui::Button* ActionButton(ng::Engine& e, ng::GameObject* safe, const std::string& name,
                             const std::string& sprite, TYPE_BUTTONCONTROL type, const Place& place,
                             const std::string& handName, ng::GameObject*& hand) {
    ng::GameObject* o = hud::Node(e, safe, name, place);
    o->AddComponent<ng::ui::Canvas>();
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    // Nearly transparent pixels do not count as a hit, so a touch on the empty corners around a
    // round button misses it.
    img->alphaHitTestMinimumThreshold = 0.1f;
    o->AddComponent<ControlButtonPlayer>()->type_buttoncontrol = type;
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = img;
    // The hand comes from the upper left and points at the button's centre.
    ng::ui::Image* pointer =
        hud::Picture(e, o, handName, "tasks/ui/hand", {kCentre, {0.2f, 0.85f}, {-20, 30}, {110, 110}});
    pointer->transform().SetLocalRotation(30);
    // Handed back by reference, so the call fills the menu's own hand field while the button
    // itself is the return value.
    hand = &pointer->gameObject();
    return b;
}

// Children made later are drawn over earlier ones, so the touch zone comes first and stays behind
// the stick and the buttons.
void BuildControls(ng::Engine& e, ng::GameObject* safe, TutorialPlayMenu* m) {
    ng::GameObject* zone = hud::Node(e, safe, "stickZone", {kBottomLeft, kBottomLeft, {}, {640, 372}});
    auto& zoneRect = *zone->GetComponent<ng::ui::RectTransform>();
    // The anchors replace the size given above: the zone now spans the left half of the safe area
    // at any width, and the offsets make it 372 high. On a safe area 1600 wide it is 800 wide, not
    // 640.
    zoneRect.SetAnchors({0, 0}, {0.5f, 0});
    zoneRect.SetOffsetMin({0, 0});
    zoneRect.SetOffsetMax({0, 372});
    auto* zoneImage = zone->AddComponent<ng::ui::Image>();
    // The image is invisible and starts with raycasts off, so the zone does not swallow touches
    // over half the screen.
    zoneImage->color = ng::Color::Clear();
    zoneImage->raycastTarget = false;
    m->stickZone = zone;

    ng::GameObject* stick =
        hud::Node(e, safe, "singleJoyStick", {kBottomLeft, kCentre, {190, 180}, {240, 240}});
    hud::Picture(e, stick, "knob", "ui/stick_knob", {kCentre, kCentre, {}, {110, 110}});
    auto* base = stick->AddComponent<ng::ui::Image>();
    base->sprite = "ui/stick_base";
    m->singleJoyStick = stick->AddComponent<SingleJoystick>();
    m->singleJoyStick->zone = &zoneRect;
    m->singleJoyStick->followSettings = true;
    // The link runs both ways: the stick holds the zone's rectangle, and the zone's touch
    // component holds the stick. It can only be closed here, once both exist.
    zone->AddComponent<JoystickTouchZone>()->stick = m->singleJoyStick;

    // Positions give the button's centre, measured from the bottom right corner. This button
    // reaches from 60 to 240 above the edge, and the mission button, centred at 345 and 136 high,
    // starts at 277, which leaves a gap of 37 between them.
    m->attackHandButton =
        ActionButton(e, safe, "attackHandButton", "ui/button_hand", TYPE_BUTTONCONTROL::HANDSHOOT,
                     {kBottomRight, kCentre, {-150, 150}, {180, 180}}, "handTouchAttack", m->handTouchAttack);
    hud::Picture(e, &m->attackHandButton->gameObject(), "iconAttack", "ui/icon_attack_pipkin",
                 {kCentre, kCentre, {0, 4}, {104, 104}});
    // The hand goes over the icon.
    m->handTouchAttack->transform().SetAsLastSibling();
    // No icon is added to this button, so its hand is already the last child and needs no
    // reordering.
    m->missionButton = ActionButton(
        e, safe, "missionButton", "ui/button_mission", TYPE_BUTTONCONTROL::MISSION,
        {kBottomRight, kCentre, {-150, 345}, {136, 136}}, "handTouchMission", m->handTouchMission);
}

// The rows are stacked by hand from the top edge: title 12 to 76, hint 80 to 124, strip 130 to
// 210. Changing one height means moving the rows below it.
void BuildTopBar(ng::Engine& e, ng::GameObject* safe, TutorialPlayMenu* m) {
    m->settingButton = hud::PressButton(e, safe, "settingButton", "ui/button_round",
                                        "ui/button_round_pressed", {kTopLeft, kTopLeft, {14, -12}, {84, 84}});
    hud::Picture(e, &m->settingButton->gameObject(), "icon", "ui/icon_settings",
                 {kCentre, kCentre, {0, 3}, {50, 50}});

    ng::GameObject* titleBack = hud::Node(e, safe, "titlePanel", {kTop, kTop, {0, -12}, {760, 64}});
    DarkPill(titleBack);
    m->titleText =
        hud::Label(e, titleBack, "titleText", "TUTORIAL", 36, {kCentre, kCentre, {0, 2}, {730, 56}});
    // With wrapping off and best fit on, a long title shrinks from 36 towards 20 to stay on one
    // line instead of breaking into two.
    m->titleText->wrap = false;
    m->titleText->bestFit = true;
    m->titleText->minSize = 20;
    m->titleText->maxSize = 36;
    // Empty until the tutorial script sets the first hint with its first step.
    m->hintText = hud::Label(e, safe, "hintText", "", 28, {kTop, kTop, {0, -80}, {760, 44}});
    m->hintText->color = hud::kDoneYellow;
    m->hintText->bestFit = true;
    m->hintText->minSize = 18;
    m->hintText->maxSize = 28;

    // Made with no width, since the number of slots differs between lessons; BuildStrip takes the
    // width as an argument. The height of 80 equals kStripHeight and just holds the pill's two
    // 40-unit borders.
    ng::GameObject* strip = hud::Node(e, safe, "itemCollectRect", {kTop, kTop, {0, -130}, {0, 80}});
    DarkPill(strip);
    // The group lays out the strip's children in a centred row, so slots need no positions of
    // their own. Padding of 3 above and below leaves 74 of the 80 for them.
    auto* row = strip->AddComponent<ng::ui::HorizontalLayoutGroup>();
    row->padding = {30, 30, 3, 3};  // clear of the pill's round ends
    row->spacing = 40;
    row->childAlignment = ng::ui::TextAnchor::MiddleCenter;
    m->itemCollectRect = strip->GetComponent<ng::ui::RectTransform>();
    // Slots are not part of the template; the menu keeps the function that makes one and can build
    // them at run time.
    m->slotItemIngameTemplate = &SlotItemsIngame::Create;

    m->itemDisplayMissionObj =
        hud::Node(e, safe, "itemDisplayMissionObj", {kTopRight, kTopRight, {-14, -100}, {210, 96}});
    DarkPill(m->itemDisplayMissionObj);
    // The starting text has the same form as kCounterPrefix followed by current/total, so the two
    // should be changed together.
    m->valueMachineDisplayText = hud::Label(e, m->itemDisplayMissionObj, "valueMachineDisplayText",
                                            "TOUCH:\n0/2", 30, {kCentre, kCentre, {0, 0}, {190, 88}});
    m->valueMachineDisplayText->lineSpacing = 0.9f;
}

// Both objects hang from the root and not from the safe area, so the overlay also darkens the
// strips outside it. The ribbon is made after the overlay and is therefore drawn above it.
void BuildOverlayAndBanner(ng::Engine& e, ng::GameObject* root, TutorialPlayMenu* m) {
    ng::GameObject* block = hud::Stretched(e, root, "blockClickImage");
    m->blockClickImage = block->AddComponent<ng::ui::Image>();
    m->blockClickImage->color = ng::Color{0, 0, 0, 0};  // takes every touch while shown

    ng::GameObject* ribbon = hud::Node(e, root, "tutorialComplete", {kCentre, kCentre, {0, 40}, {720, 144}});
    auto* ribbonImage = ribbon->AddComponent<ng::ui::Image>();
    ribbonImage->sprite = "ui/tutorial_ribbon";
    ribbonImage->raycastTarget = false;
    m->tutorialCompleteText = hud::Label(e, ribbon, "tutorialCompleteText", "TUTORIAL COMPLETE!", 54,
                                         {kCentre, kCentre, {0, 4}, {600, 100}});
    m->tutorialCompleteText->wrap = false;
    m->tutorialCompleteText->bestFit = true;
    m->tutorialCompleteText->minSize = 28;
    m->tutorialCompleteText->maxSize = 54;
    // Starts hidden, because the banner belongs only to the end of the lesson.
    ribbon->SetActive(false);
}

}  // namespace

// The menu component is added before the children because the builders store their widgets in its
// fields. The order of the builder calls is also the drawing order: the safe area with its
// controls first, the overlay and banner last. A control added to the root after them would show
// through the overlay and stay touchable.
ng::GameObject* TutorialPlayMenu::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("TutorialPlayMenu");
    ng::ui::EnsureRect(*root).Stretch();
    auto* m = root->AddComponent<TutorialPlayMenu>();
    m->_UILayer = eUILayer::Menu;
    ng::GameObject* safe = hud::Stretched(e, root, "SafeArea");
    safe->AddComponent<ng::ui::SafeAreaFitter>();
    BuildControls(e, safe, m);
    BuildTopBar(e, safe, m);
    BuildOverlayAndBanner(e, root, m);
    return root;
}
