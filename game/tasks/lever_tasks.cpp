/*
 * Runs the pull-the-lever popups: one shared base handles the lever, and two layouts build their
 * scenes around it. A drag released low enough or a press of the button both end in CheckSuccess,
 * which slides the lever to its final height, calls the OnSwitched hook, shakes the scene and
 * closes the popup. BuildLever supplies the pointers and heights that the base reads later, so a
 * layout has to call it while building its template. The garbage layout also drops leaves in at
 * first start and throws them out through the hook.
 */
#include "game/tasks/lever_tasks.h"

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

// --- the lever ------------------------------------------------------------------------------------

void LeverTaskPopup::OnFirstStart() {
    // The listeners capture a handle instead of the raw pointer and test it on each call, so one
    // that fires after the popup is gone does nothing.
    ng::Handle<LeverTaskPopup> self(this);
    if (switchBtn)
        switchBtn->onClick.AddListener([self] {
            if (LeverTaskPopup* p = self.Get()) p->CheckSuccess();
        });
    // The rest position is read from the layout before any drag can move the part, because a short
    // pull has to return to it.
    if (switch2) originPos = switch2->anchoredPosition();
    if (!lever) return;
    lever->onBegin.AddListener([self] {
        if (LeverTaskPopup* p = self.Get()) EventDispatcherExtension::PostEvent(p, EventID::DoneTutMiniTask);
    });
    // Only the height of the drag is applied; the part keeps its own x, so it stays in its slot.
    lever->onMove.AddListener([self](ng::Vec2 to) {
        if (LeverTaskPopup* p = self.Get(); p && p->switch2)
            p->switch2->SetAnchoredPosition({p->switch2->anchoredPosition().x, to.y});
    });
    // Heights grow upward, so reaching the mark means y is at or below switchFake2. With the
    // heights set in BuildLever, a release at -80 completes the task, while one at -60 goes back
    // to 130. Dragging is switched off in both cases, which gives the player a single pull.
    lever->onEnd.AddListener([self] {
        LeverTaskPopup* p = self.Get();
        if (!p || !p->switch2) return;
        p->lever->canCheck = false;
        p->lever->offset = {};
        if (p->switch2->anchoredPosition().y <= p->switchFake2) {
            p->CheckSuccess();
        } else {
            // A short pull: back to the rest, and the lever no longer drags (the button still works).
            p->switch2->SetAnchoredPosition(p->originPos);
        }
    });
}

void LeverTaskPopup::CheckSuccess() {
    if (switched) return;
    // Set before the slide begins, so a button press during the slide cannot start a second sound,
    // shake and close.
    switched = true;
    ShowTut(false);
    PlaySound("SwitchLevelButton");
    if (ng::ui::RectTransform* top = switch1) {
        // The y scale runs from its current value through 0 to -1, which turns the picture upside
        // down. x and z are read again at each step, so the tween changes nothing but the height.
        ng::tween::Value(engine(), top->transform().localScale().y, -1, kSwitchSeconds,
                         [top](float y) {
                             const ng::Vec3 s = top->transform().localScale();
                             top->transform().SetLocalScale({s.x, y, s.z});
                         })
            .SetEase(ng::Ease::Linear)
            .SetTarget(top, top->Token());
    }
    ng::Handle<LeverTaskPopup> self(this);
    // Runs once the lever is down. The hook comes before the shake so that its effects play during
    // it, and Close waits for the shake to end: 0.25 s of slide plus 2 s of shake, about 2.25 s in
    // all.
    auto landed = [self] {
        LeverTaskPopup* p = self.Get();
        if (!p) return;
        p->OnSwitched();
        taskfx::Shake(p->content, kShakeSeconds, {30, 30}, [self] {
            if (LeverTaskPopup* q = self.Get()) q->Close();
        });
    };
    // Without a moving part there is no slide to wait for, so the ending is called directly and
    // the popup still closes.
    if (switch2)
        taskfx::MoveTo(switch2, {switch2->anchoredPosition().x, pos}, kSwitchSeconds, ng::Ease::Linear,
                       landed);
    else
        landed();
}

void LeverTaskPopup::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["switched"] = switched;
    out["leverY"] = switch2 ? switch2->anchoredPosition().y : 0.0f;
    out["switchFake2"] = switchFake2;
    // Turns false after the first release, even if the popup is not yet completed.
    out["canDrag"] = lever && lever->canCheck;
}

// The point passed in is the centre of the slot; the light sits 230 above it and the button 250
// below. Heights inside the slot are relative to that centre: the knob rests at 130.
void LeverTaskPopup::BuildLever(ng::Engine& e, ng::GameObject* parent, LeverTaskPopup* p, ng::Vec2 at) {
    ng::GameObject* track = hud::Node(e, parent, "leverTrack", {kCentre, kCentre, at, {140, 360}});
    hud::Picture(e, track, "slot", "tasks/ui/lever_slot", {kCentre, kCentre, {0, 0}, {60, 340}})
        ->preserveAspect = false;
    // The mark the lever must reach, low on the slot.
    hud::Picture(e, track, "switchMark", "tasks/ui/slider_mark", {kCentre, kCentre, {0, -70}, {120, 32}})
        ->preserveAspect = false;
    ng::GameObject* handle =
        hud::Node(e, track, "switch2", {kCentre, kCentre, {0, 130}, {kMinTouch + 24, kMinTouch + 24}});
    auto* img = handle->AddComponent<ng::ui::Image>();
    img->sprite = "tasks/ui/lever_knob";
    img->preserveAspect = true;
    auto* drag = handle->AddComponent<TaskDragItem>();
    drag->lockX = true;
    ng::ui::Image* top = hud::Picture(e, parent, "switch1", "tasks/ui/switch_light",
                                      {kCentre, kCentre, {at.x, at.y + 230}, {90, 60}});
    p->switch2 = &img->rectTransform();
    p->switch1 = &top->rectTransform();
    p->lever = drag;
    // Has to equal the y of the switchMark picture above, or the lever would trigger away from the
    // mark the player sees. The final height of -130 lies below it, so a pull that just passes the
    // mark still slides the rest of the way.
    p->switchFake2 = -70;
    p->pos = -130;
    p->switchBtn = hud::PillButton(e, parent, "switchBtn", "yellow", "PULL",
                                   {kCentre, kCentre, {at.x, at.y - 250}, {200, kMinTouch}});
}

// --- garbage --------------------------------------------------------------------------------------

void EmptyGarbageTaskPopup::OnFirstStart() {
    // The base has to run as well, since it wires the lever and the button.
    LeverTaskPopup::OnFirstStart();
    // The resting spots come from the template's child nodes, so the layout decides how many
    // leaves there are.
    listLeavesPos.clear();
    if (leavesPosPar)
        for (ng::GameObject* c : leavesPosPar->children())
            if (auto* r = c->GetComponent<ng::ui::RectTransform>()) listLeavesPos.push_back(r);
    SpawnLeaves();
}

void EmptyGarbageTaskPopup::SpawnLeaves() {
    listLeaves.clear();
    ng::Engine& e = engine();
    for (size_t i = 0; i < listLeavesPos.size(); ++i) {
        // Each leaf is a child of its spot, so moving it to {0, 0} lands it exactly there,
        // whatever the spot's own position.
        ng::GameObject* leaf = hud::Node(e, &listLeavesPos[i]->gameObject(), "leaf" + std::to_string(i),
                                         {kCentre, kCentre, {}, {70, 70}});
        auto* img = leaf->AddComponent<ng::ui::Image>();
        // The upper bound is exclusive, so the sprite is leaf0, leaf1 or leaf2.
        img->sprite = "tasks/ui/leaf" + std::to_string(e.random().Range(0, 3));
        img->raycastTarget = false;
        auto* r = leaf->GetComponent<ng::ui::RectTransform>();
        r->SetAnchoredPosition({static_cast<float>(e.random().Range(-30, 30)), 600});
        leaf->transform().SetRotation(static_cast<float>(e.random().Range(0, 360)));
        // Whole tenths from 10 to 19 give 1.0 to 1.9 s, so the leaves land at different moments.
        // The fall and the turn share this time and stop together.
        const float d = static_cast<float>(e.random().Range(10, 20)) / 10.0f;
        taskfx::MoveTo(r, {0, 0}, d, ng::Ease::OutCubic);
        ng::tween::LocalRotate(
            leaf->transform(),
            leaf->transform().localRotation() + static_cast<float>(e.random().Range(-30, 30)), d);
        listLeaves.push_back(r);
    }
}

void EmptyGarbageTaskPopup::OnSwitched() {
    ng::Engine& e = engine();
    for (ng::ui::RectTransform* r : listLeaves) {
        const ng::Vec2 from = r->anchoredPosition(), to{from.x, from.y - 800};
        // Between 1.0 and 1.6 s, shorter than the 2 s shake, so the leaves finish their jump
        // before the popup closes.
        const float d = static_cast<float>(e.random().Range(10, 17)) / 10.0f;
        ng::tween::Value(
            e, 0, 1, d,
            [r, from, to](float t) {
                // A straight drop of 800 plus a parabola that is 0 at both ends and 500 at the
                // middle. At t = 0.5 the leaf is 500 - 400 = 100 above its start, the top is 180
                // at t = 0.3, and at t = 1 it is 800 below.
                r->SetAnchoredPosition(ng::Vec2::Lerp(from, to, t) + ng::Vec2{0, 500 * 4 * t * (1 - t)});
            })
            .SetEase(ng::Ease::Linear)
            .SetTarget(r, r->Token());
        ng::tween::LocalRotate(r->transform(),
                               r->transform().localRotation() + static_cast<float>(e.random().Range(-90, 90)),
                               d);
    }
}

ng::GameObject* EmptyGarbageTaskPopup::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "EmptyGarbageTaskPopup", "EMPTY THE GARBAGE");
    ng::GameObject* content = hud::Node(e, f.body, "content", {kCentre, kCentre, {-120, -40}, {420, 420}});
    hud::Picture(e, content, "bin", "tasks/ui/bin", {kCentre, kCentre, {0, -20}, {320, 380}});
    ng::GameObject* leaves = hud::Node(e, content, "leavesPosPar", {kCentre, kCentre, {0, 0}, {260, 260}});
    const ng::Vec2 spots[] = {{-70, -60}, {0, -80}, {70, -50}, {-40, 0},
                              {40, 10},   {0, 60},  {-80, 50}, {80, 70}};
    // The 8 has to match the number of entries in spots; each node made here receives one leaf.
    for (size_t i = 0; i < 8; ++i)
        hud::Node(e, leaves, "leafPos" + std::to_string(i), {kCentre, kCentre, spots[i], {10, 10}});
    auto* p = f.root->AddComponent<EmptyGarbageTaskPopup>();
    // The lever hangs on the frame's body and not on content, so the shake moves the bin and its
    // leaves but not the lever.
    BuildLever(e, f.body, p, {250, -10});
    DeviceText(e, f.body, "infoText", "PULL THE LEVER DOWN", 28, {{0.5f, 0}, kCentre, {-120, 50}, {500, 44}});
    TaskHand* hand = TapHand(e, f, f.body, {260, 110});
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->content = content->GetComponent<ng::ui::RectTransform>();
    p->leavesPosPar = leaves;
    return f.root;
}

// --- conveyor belt --------------------------------------------------------------------------------

ng::GameObject* ConveyorBeltPopup::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "ConveyorBeltTaskPopup", "START THE CONVEYOR BELT");
    ng::GameObject* content = hud::Node(e, f.body, "content", {kCentre, kCentre, {-120, -40}, {520, 360}});
    hud::Picture(e, content, "belt", "tasks/ui/conveyor", {kCentre, kCentre, {0, -40}, {520, 200}})
        ->preserveAspect = false;
    // The parcels stand at x = -160, 0 and 160.
    for (int i = 0; i < 3; ++i)
        hud::Picture(e, content, "parcel" + std::to_string(i), "tasks/ui/box",
                     {kCentre, kCentre, {-160.0f + 160 * i, 80}, {110, 100}});
    auto* p = f.root->AddComponent<ConveyorBeltPopup>();
    // This layout keeps the base's empty OnSwitched, so pulling the lever only shakes the belt and
    // its parcels.
    BuildLever(e, f.body, p, {270, -10});
    DeviceText(e, f.body, "infoText", "PULL THE SWITCH LEVER DOWN", 28,
               {{0.5f, 0}, kCentre, {-120, 50}, {560, 44}});
    TaskHand* hand = TapHand(e, f, f.body, {280, 110});
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->content = content->GetComponent<ng::ui::RectTransform>();
    return f.root;
}
