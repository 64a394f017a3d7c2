/*
 * Runs a laundry popup as a fixed sequence: open the door, drag the clothes into the drum, close
 * the door, then press water, timer and start. Progress lives in listButtonOff, where each
 * finished step sets the entry that the next one tests, and a control pressed too early only makes
 * the instruction line blink. Dragging tests the clothes against the drum zone, which is active
 * only while the door is open, and a touch loads them. That clears clothesActive, which lets the
 * next door press finish the door step, and the start button finally closes the popup.
 */
#include "game/tasks/washing_machine_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {

// The world rectangle a UI rectangle covers (unrotated layouts).
ng::ui::Rect WorldBox(const ng::ui::RectTransform& r) {
    ng::Vec3 c[4];
    r.GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    // Taking the smallest and largest coordinates makes the result independent of the corner order
    // and keeps the width and height from going negative.
    for (const ng::Vec3& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Two boxes touch when their spans meet on both axes. The comparisons include equality, so spans
// of 0 to 10 and 10 to 20 count as touching.
bool Touch(const ng::ui::Rect& a, const ng::ui::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

// The name must match the zone node made in BuildTemplate. The item is switched off before the
// manager is told, so a repeated call stops at the active test and the clothes load only once.
void ClothesItem::OnTriggerEnter(ng::GameObject& other) {
    if (other.name() != "Zone" || !gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    if (manager) manager->OnClothesLoaded();
}

void WashingMachineManager::OnCreate() {
    TaskPopup::OnCreate();
    clothesActive = true;  // this machine's clothes are still in the basket
    ShowDoor();
    // The zone has to agree with the door from the start, because DragClothes accepts clothes
    // whenever the zone is active.
    if (zoneObject) zoneObject->SetActive(openOrClose);
    Notify("Open the door washing machine");
}

void WashingMachineManager::OnDisable() {
    TaskPopup::OnDisable();
    // Clothes that are still active have not been loaded. A popup hidden in the middle of a drag
    // or of the return movement puts them straight back in the basket; the tween is killed first
    // so that it cannot move them afterwards.
    if (clothesRct && clothesRct->gameObject().activeSelf()) {
        clothesRct->engine().tweens().Kill(clothesRct);
        clothesRct->SetAnchoredPosition(clothesRest);
    }
}

void WashingMachineManager::OnFirstStart() {
    ng::Handle<WashingMachineManager> self(this);
    // The closing test sits in this shared wrapper, so none of the button handlers needs its own.
    // Both door pictures lead to the same handler, as only the visible one can be pressed.
    auto wire = [&](ng::ui::Button* b, void (WashingMachineManager::*fn)()) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (WashingMachineManager* p = self.Get(); p && !p->closing()) (p->*fn)();
            });
    };
    for (ng::ui::Button* door : buttonManager) wire(door, &WashingMachineManager::OnClickOpenOrCloseDoor);
    wire(waterBtn, &WashingMachineManager::OnClidkWateraBTN);
    wire(timerBtn, &WashingMachineManager::OnClidkTimeraBTN);
    wire(startBtn, &WashingMachineManager::OnlickStartBTN);
    if (!clothesDrag) return;
    clothesDrag->onMove.AddListener([self](ng::Vec2 to) {
        // The clothes sit under the finger itself, not at the offset of the grab.
        if (WashingMachineManager* p = self.Get()) p->DragClothes(to + p->clothesDrag->offset);
    });
    clothesDrag->onEnd.AddListener([self] {
        if (WashingMachineManager* p = self.Get()) p->OnClothesReleased();
    });
}

// Entry 0 is the open door and entry 1 the closed one. Setting them to opposite states keeps
// exactly one showing, and with fewer than two entries nothing is changed.
void WashingMachineManager::ShowDoor() {
    if (buttonManager.size() < 2) return;
    if (buttonManager[0]) buttonManager[0]->gameObject().SetActive(openOrClose);
    if (buttonManager[1]) buttonManager[1]->gameObject().SetActive(!openOrClose);
}

void WashingMachineManager::Notify(const std::string& text) {
    if (notifyText) notifyText->text = text;
}

void WashingMachineManager::Blink() {
    ng::ui::Text* t = notifyText;
    if (!t) return;
    // Repeated early presses would otherwise leave several tweens setting the same colour. The
    // kill finds the earlier one through the target set below.
    t->engine().tweens().Kill(t);
    ng::tween::Value(
        engine(), 0, 1, kBlinkSeconds,
        [t](float k) { t->color = ng::Color::Lerp(kWrongRed, kLitGreen, k < 0.6f ? 0 : (k - 0.6f) / 0.4f); })
        .SetEase(ng::Ease::Linear)
        .SetTarget(t, t->Token());
}

void WashingMachineManager::Pressed(ng::ui::Button* control) {
    if (!control) return;
    if (auto* img = control->gameObject().GetComponent<ng::ui::Image>()) img->sprite = buttonDown;
}

// The door toggles until entry 2 is set, which happens on the first press after the clothes are
// loaded. Loading needs an open door, so that press closes it and moves on to the water step.
// Closing it with the clothes still outside leaves entry 2 unset, hides the zone and blinks a
// warning, and the next press opens the door again.
void WashingMachineManager::OnClickOpenOrCloseDoor() {
    // Tested before entry 2 is set below, so the press that finishes the door step still closes
    // the door, while later presses leave it shut.
    if (!listButtonOff[2]) openOrClose = !openOrClose;
    ShowDoor();
    if (!clothesActive) {
        listButtonOff[2] = true;
        Notify("Select water level");
        ShowDoor();
    }
    if (openOrClose) {
        if (zoneObject) zoneObject->SetActive(true);
        Notify("Put clothes in the washing machine");
    } else {
        if (zoneObject) zoneObject->SetActive(false);
        if (!listButtonOff[2]) {
            Notify("Don't close the door");
            Blink();
        }
    }
}

void WashingMachineManager::OnClidkWateraBTN() {
    // Entry 2 means the door step is done. This handler sets entry 3 for the timer, and the timer
    // sets entry 4 for start, so the three controls work only in that order.
    if (!listButtonOff[2]) return Blink();
    Pressed(waterBtn);
    if (waterLevelText) waterLevelText->text = "1200ML";
    listButtonOff[3] = true;
    Notify("Choose time");
}

void WashingMachineManager::OnClidkTimeraBTN() {
    if (!listButtonOff[3]) return Blink();
    Pressed(timerBtn);
    if (timeSetText) timeSetText->text = "05:00";
    listButtonOff[4] = true;
    Notify("Choose Start and Complete Task!!");
}

void WashingMachineManager::OnlickStartBTN() {
    if (!listButtonOff[4]) return Blink();
    Pressed(startBtn);
    Close();
}

// Loading happens during the drag, as soon as the boxes touch, without waiting for the finger to
// lift. The position is set first so that the test uses the new place. Once loaded the clothes are
// inactive, and the remaining moves of the same drag are dropped by the first test.
void WashingMachineManager::DragClothes(ng::Vec2 to) {
    if (!clothesRct || !clothesRct->gameObject().activeSelf()) return;
    clothesRct->SetAnchoredPosition(to);
    auto* zone = zoneObject ? zoneObject->GetComponent<ng::ui::RectTransform>() : nullptr;
    // activeInHierarchy is what ties loading to the door: with the door closed the zone is off,
    // and clothes dragged over it are not accepted.
    if (zone && zoneObject->activeInHierarchy() && Touch(WorldBox(*clothesRct), WorldBox(*zone)))
        if (auto* item = clothesRct->gameObject().GetComponent<ClothesItem>())
            item->OnTriggerEnter(*zoneObject);
}

void WashingMachineManager::OnClothesLoaded() {
    clothesActive = false;
    // Both pictures are switched on together, but each is a child of the zone or of the closed
    // door, so the one seen is the one whose parent is showing.
    for (ng::GameObject* o : loadedLooks) o->SetActive(true);
}

// The release that ends a successful drag also arrives here; the clothes are inactive by then, so
// they are not sent back.
void WashingMachineManager::OnClothesReleased() {
    // Not in the drum: back into the basket.
    if (clothesRct && clothesRct->gameObject().activeSelf())
        taskfx::MoveTo(clothesRct, clothesRest, kClothesBackSeconds, ng::Ease::OutQuad);
}

void WashingMachineManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["openOrClose"] = openOrClose;
    out["clothesActive"] = clothesActive;
    // The entries show how far the player is: 2 for the door, 3 for water and 4 for the timer.
    out["listButtonOff"] = listButtonOff;
    // The door control that shows now (press it to open or close the door).
    out["door"] = openOrClose ? "buttonManager0" : "buttonManager1";
    out["zoneShown"] = zoneObject && zoneObject->activeSelf();
    out["clothesShown"] = clothesRct && clothesRct->gameObject().activeSelf();
    out["notifyText"] = notifyText ? notifyText->text : std::string();
    out["waterLevelText"] = waterLevelText ? waterLevelText->text : std::string();
    out["timeSetText"] = timeSetText ? timeSetText->text : std::string();
}

ng::GameObject* WashingMachineManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "WashingMachinePopup", "DO THE LAUNDRY", {980, 660});
    // Added early because the steps below store their nodes straight into its fields; Attach comes
    // last, when the layout is complete.
    auto* p = f.root->AddComponent<WashingMachineManager>();
    // The instruction line.
    ng::ui::Image* strip = hud::Picture(e, f.body, "notifyPanel", "tasks/ui/wash_readout",
                                        {kCentre, kCentre, {0, 160}, {760, 60}});
    strip->type = ng::ui::Image::Type::Sliced;
    strip->border = {16, 16, 16, 16};
    p->notifyText = DeviceText(e, &strip->gameObject(), "notifyText", "", 30,
                               {kCentre, kCentre, {0, 0}, {720, 50}}, kLitGreen);
    // Instructions differ in length, so the text may shrink from 30 down to 16 to stay inside the
    // strip.
    p->notifyText->bestFit = true;
    p->notifyText->maxSize = 30;
    p->notifyText->minSize = 16;
    // The machine: drum zone behind the doors, readouts on its top.
    const ng::Vec2 drum{-250, -145};
    hud::Picture(e, f.body, "washer", "tasks/ui/washer", {kCentre, kCentre, {-250, -100}, {360, 396}});
    p->waterLevelText = DeviceText(e, f.body, "waterLevelText", "0ML", 20,
                                   {kCentre, kCentre, {-369, 46}, {64, 30}}, kLitGreen);
    p->timeSetText = DeviceText(e, f.body, "timeSetText", "00:00", 20,
                                {kCentre, kCentre, {-302, 46}, {64, 30}}, kLitGreen);
    for (ng::ui::Text* t : {p->waterLevelText, p->timeSetText}) {
        t->bestFit = true;
        t->maxSize = 20;
        t->minSize = 10;
    }
    p->zoneObject =
        &hud::Picture(e, f.body, "Zone", "tasks/ui/washer_drum", {kCentre, kCentre, drum, {216, 216}})
             ->gameObject();
    // The open door stands to the left of the drum: its right edge is at drum.x - 113.5 and the
    // zone's left edge at drum.x - 108, so it does not cover the zone. The closed door is 234 wide
    // and hides the 216-wide zone completely.
    ng::ui::Button* open = KeyButton(e, f.body, "buttonManager0", "tasks/ui/washer_door_open",
                                     {kCentre, kCentre, {drum.x - 172, drum.y}, {117, 234}});
    ng::ui::Button* closed = KeyButton(e, f.body, "buttonManager1", "tasks/ui/washer_door_closed",
                                       {kCentre, kCentre, drum, {234, 234}});
    p->buttonManager = {open, closed};
    // The loaded clothes, seen in the open drum and through the closed door's glass.
    for (ng::GameObject* holder : {p->zoneObject, &closed->gameObject()}) {
        ng::ui::Image* in = hud::Picture(e, holder, "loadedClothes", "tasks/ui/clothes",
                                         {kCentre, kCentre, {0, -20}, {150, 106}});
        // Opaque in the open drum and faint on the closed door, to look as if seen through glass.
        // Both stay hidden until OnClothesLoaded.
        in->color.a = holder == p->zoneObject ? 1.0f : 0.55f;
        in->gameObject().SetActive(false);
        p->loadedLooks.push_back(&in->gameObject());
    }
    // The controls, in the order they are used.
    struct Control {
        const char* name;
        const char* icon;
        const char* caption;
        // Points at the manager's own field, so the loop can store each finished button where
        // OnFirstStart will look for it.
        ng::ui::Button** field;
    };
    const Control controls[] = {{"waterBtn", "tasks/ui/wash_icon_water", "WATER", &p->waterBtn},
                                {"timerBtn", "tasks/ui/wash_icon_timer", "TIMER", &p->timerBtn},
                                {"startBtn", "tasks/ui/wash_icon_start", "START", &p->startBtn}};
    for (int i = 0; i < 3; ++i) {
        // Gives rows at 40, -80 and -200, which leaves 10 units between the 110-unit buttons.
        const float y = 40.0f - 120.0f * static_cast<float>(i);
        ng::ui::Button* b = KeyButton(e, f.body, controls[i].name, "tasks/ui/wash_btn",
                                      {kCentre, kCentre, {40, y}, {110, 110}});
        hud::Picture(e, &b->gameObject(), "icon", controls[i].icon, {kCentre, kCentre, {0, 4}, {56, 56}});
        DeviceText(e, f.body, std::string(controls[i].name) + "Label", controls[i].caption, 26,
                   {kCentre, kCentre, {150, y}, {120, 40}});
        *controls[i].field = b;
    }
    // The laundry basket and, over everything, the clothes.
    hud::Picture(e, f.body, "basket", "tasks/ui/basket", {kCentre, kCentre, {350, -150}, {220, 180}});
    ng::GameObject* laundry = hud::Stretched(e, f.body, "laundry");
    // One value serves as both the starting place and the place OnDisable and OnClothesReleased
    // return to, so the clothes come back exactly where they began.
    p->clothesRest = {350, -110};
    ng::GameObject* clothes =
        hud::Node(e, laundry, "clothesRct", {kCentre, kCentre, p->clothesRest, {170, 120}});
    auto* img = clothes->AddComponent<ng::ui::Image>();
    img->sprite = "tasks/ui/clothes";
    img->preserveAspect = true;
    clothes->AddComponent<ClothesItem>()->manager = p;
    p->clothesRct = clothes->GetComponent<ng::ui::RectTransform>();
    p->clothesDrag = clothes->AddComponent<TaskDragItem>();
    Attach(p, f, nullptr);
    return f.root;
}
