/*
 * Builds the pieces the task popup templates have in common and connects them to the popup. A
 * template starts with BuildFrame, adds its own controls with KeyButton and DeviceText, may add
 * one of the two hands, then adds its popup component and calls Attach. The frame carries the
 * root, panel, animator and leave button between these steps.
 */
#include "game/tasks/task_layout.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/tasks/task_hand.h"
#include "game/tasks/task_popup.h"

namespace tasklayout {

Frame BuildFrame(ng::Engine& e, const std::string& name, const std::string& title, ng::Vec2 size) {
    Frame f;
    f.root = e.CreateObject(name);
    ng::ui::EnsureRect(*f.root).Stretch();
    f.root->AddComponent<ng::ui::Image>()->color = hud::kShade;  // dims the match and takes its touches
    f.animator = f.root->AddComponent<PopupAnimatorController>();
    f.body = hud::Node(e, f.root, "Main", {kCentre, kCentre, {0, -10}, size});
    auto* panel = f.body->AddComponent<ng::ui::Image>();
    panel->sprite = "tasks/ui/panel";
    panel->type = ng::ui::Image::Type::Sliced;
    panel->border = {70, 70, 120, 70};
    // The width leaves room for the leave button: a 940-unit panel gives a 680-unit title. Longer
    // text shrinks from size 40 down to 20 to fit.
    f.title =
        hud::Label(e, f.body, "titleText", title, 40, {{0.5f, 1}, {0.5f, 1}, {-40, -14}, {size.x - 260, 80}});
    f.title->bestFit = true;
    f.title->maxSize = 40;
    f.title->minSize = 20;
    f.leave = KeyButton(e, f.body, "btnLeave", "tasks/ui/leave",
                        {{1, 1}, kCentre, {-40, -46}, {kMinTouch, kMinTouch}});
    return f;
}

namespace {

ng::GameObject* HandObject(ng::Engine& e, ng::GameObject* parent, ng::Vec2 pos) {
    // Above the controls, but never in the way of a touch.
    return hud::Node(e, parent, "handTut", {kCentre, {0.3f, 0.9f}, pos, {110, 110}});
}

}  // namespace

TaskHand* TapHand(ng::Engine& e, const Frame& f, ng::GameObject* parent, ng::Vec2 pos) {
    ng::GameObject* o = HandObject(e, parent, pos);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "tasks/ui/hand";
    img->preserveAspect = true;
    // The hand lies over the control it points at, so it must let touches through or that control
    // could not be pressed.
    img->raycastTarget = false;
    // The driver sits on the root because Show deactivates the hand object, and a component there
    // would be disabled and lose its loop.
    auto* hand = f.root->AddComponent<TaskHand>();
    hand->style = TaskHand::Style::Tap;
    hand->handObject = o;
    return hand;
}

TaskHand* SkeletonHand(ng::Engine& e, const Frame& f, ng::GameObject* parent, ng::Vec2 pos) {
    ng::GameObject* o = HandObject(e, parent, pos);
    auto* pic = o->AddComponent<hud::SkeletonPicture>();
    auto* hand = f.root->AddComponent<TaskHand>();
    hand->style = TaskHand::Style::Skeleton;
    hand->handObject = o;
    // The picture makes its skeleton at creation; the hand finds it when it first plays.
    hand->skeleton = o->AddComponent<ng::anim::SkeletonGraphic>();
    pic->skeleton = hand->skeleton;
    // Game time keeps the animations in step with the hold in TaskHand::EndHold, which also waits
    // in game time.
    hand->skeleton->useUnscaledTime = false;
    hand->skeleton->anchor = {0.5f, 0.0f};
    hand->skeleton->fill = 1.0f;
    return hand;
}

ng::ui::Button* KeyButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                          const std::string& sprite, const hud::Place& place) {
    ng::GameObject* o = hud::Node(e, parent, name, place);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    // The picture is stretched to the full place, so a button given kMinTouch on each side also
    // looks that large.
    img->preserveAspect = false;
    auto* b = o->AddComponent<ng::ui::Button>();
    // The pressed tint is applied to this graphic, so it has to be set for pressedColor to show.
    b->targetGraphic = img;
    b->pressedColor = ng::Color::Hex(0xd8d2e6);
    return b;
}

ng::ui::Text* DeviceText(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                         const std::string& text, int size, const hud::Place& place, ng::Color color) {
    ng::ui::Text* t = hud::Label(e, parent, name, text, size, place);
    t->effect = ng::ui::Text::Effect::None;
    t->color = color;
    return t;
}

// Must run before the popup's OnStart, which reads these fields once to register its callbacks. A
// null hand is allowed: the popup then goes straight to OnOpened when its opening ends.
void Attach(TaskPopup* popup, const Frame& f, TaskHand* hand) {
    popup->_UILayer = eUILayer::Popup;
    popup->popupAnimatorController = f.animator;
    popup->btnLeave = f.leave;
    popup->hand = hand;
    popup->handTut = hand ? hand->handObject : nullptr;
}

}  // namespace tasklayout
