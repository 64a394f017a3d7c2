/*
 * Runs a drink machine puzzle: the player drags a card down a reader's slot a random number of
 * times, then a bottle shakes, falls, and the popup closes. OnFirstStart hooks the card's drag
 * events; each release goes through OnCardEnd, which either sends the card back for another swipe
 * or hands over to CheckSuccess. The shared state is checkCount, the swipes still owed, where zero
 * means paid. Event and tween callbacks hold a handle to the popup and check it first, since they
 * may run after it is gone. BuildTemplate creates the node tree and sets the positions the rest
 * relies on.
 */
#include "game/tasks/beverage_task_popup.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

void BeverageTaskPopup::OnFirstStart() {
    listBottle.clear();
    if (bottlePar)
        for (ng::GameObject* c : bottlePar->children())
            if (auto* r = c->GetComponent<ng::ui::RectTransform>()) listBottle.push_back(r);
    // Drawn here and only counted down afterwards, in OnCardEnd.
    checkCount = engine().random().Range(1, 4);
    if (warning) warning->SetActive(false);
    if (card) {
        ng::Handle<BeverageTaskPopup> self(this);
        card->onBegin.AddListener([self] {
            if (BeverageTaskPopup* p = self.Get())
                EventDispatcherExtension::PostEvent(p, EventID::DoneTutMiniTask);
        });
        card->onMove.AddListener([self](ng::Vec2 to) {
            BeverageTaskPopup* p = self.Get();
            if (!p) return;
            ng::ui::RectTransform& r = p->card->rect();
            // The card cannot go below the slot's end: with an end of -60, a drag to -90 leaves it
            // at -60. OnCardEnd therefore has to accept a card exactly at the end, not just past
            // it.
            r.SetAnchoredPosition({r.anchoredPosition().x, std::max(to.y, p->cardEndPos)});
        });
        card->onEnd.AddListener([self] {
            if (BeverageTaskPopup* p = self.Get()) p->OnCardEnd();
        });
    }
    SetupStart();
}

void BeverageTaskPopup::SetupStart() {
    if (card) {
        card->canCheck = true;
        card->dragging = false;
        card->offset = {};
    }
    ShowNoti(BeverageCardCheckStatus::SwipeSuccess, checkCount);
}

void BeverageTaskPopup::ShowNoti(BeverageCardCheckStatus status, int swipeCount) {
    // Win ignores the count and returns before the swipe sound.
    if (status == BeverageCardCheckStatus::Win) {
        if (notiTxt) notiTxt->text = "ACCEPTED. THANK YOU.";
        return;
    }
    if (notiTxt) notiTxt->text = "SWIPE CARD " + std::to_string(swipeCount) + " TIMES";
    PlaySound("SliderCardComplete");
}

void BeverageTaskPopup::OnCardEnd() {
    // Stays off while the card slides back, and ResetCardPos turns it on again when the slide
    // ends. After the last swipe it stays off.
    card->canCheck = false;
    if (card->rect().anchoredPosition().y <= cardEndPos) {
        // Only a swipe that reached the end counts. Starting from 2, the first one leaves 1 and
        // returns the card, the second leaves 0 and pays.
        --checkCount;
        if (checkCount != 0)
            ResetCardPos(false);
        else
            CheckSuccess();
    } else {
        ResetCardPos(true);  // the swipe stopped short
    }
    card->offset = {};
}

// The drink was paid for: a drop cut off by leaving ends at once when the player is back.
void BeverageTaskPopup::OnReopened() {
    if (checkCount == 0) Close();
}

// The flag controls the warning and the fail sound, not the notice, which is rewritten either way.
// A warning from an earlier failed swipe is cleared first.
void BeverageTaskPopup::ResetCardPos(bool showNoti) {
    if (warning) warning->SetActive(false);
    if (showNoti) {
        if (warning) warning->SetActive(true);
        PlaySound("SliderCardFail");
    }
    ShowNoti(BeverageCardCheckStatus::SwipeSuccess, checkCount);
    if (!card) return;
    ng::ui::RectTransform* r = &card->rect();
    ng::Handle<BeverageTaskPopup> self(this);
    // The count is checked when the slide ends, so a card that has just paid also returns to its
    // start but cannot be swiped again during the drop.
    taskfx::MoveTo(r, {r->anchoredPosition().x, cardStartPos}, kReturnSeconds, ng::Ease::Linear, [self] {
        if (BeverageTaskPopup* p = self.Get(); p && p->checkCount > 0) p->card->canCheck = true;
    });
}

void BeverageTaskPopup::CheckSuccess() {
    // Must come before the Win notice, because it writes the swipe count to the same text and
    // would overwrite it.
    ResetCardPos(false);
    ShowNoti(BeverageCardCheckStatus::Win, 0);
    if (listBottle.empty()) {
        Close();
        return;
    }
    ng::ui::RectTransform* bottle =
        listBottle[static_cast<size_t>(engine().random().Range(0, static_cast<int>(listBottle.size())))];
    if (fakeBottlePos) {
        // Under the drop spot, keeping where it stands on screen.
        const ng::Vec2 world = bottle->WorldCenter();
        // The new parent changes what the anchored position is measured from, so the centre was
        // read before the move and is converted back after it. The fall target is then in the same
        // space as the bottle.
        bottle->transform().SetParent(&fakeBottlePos->transform(), false);
        ng::Vec2 local;
        if (fakeBottlePos->WorldToLocal(world, local)) bottle->SetAnchoredPosition(local);
    }
    StartRoutine(DropBottle(bottle), "DropBottle");
}

// Only the first delay is awaited here. The shake and the fall are chained through callbacks, so
// the routine ends as soon as the shake has started.
ng::Routine BeverageTaskPopup::DropBottle(ng::ui::RectTransform* bottle) {
    co_await ng::WaitSeconds{kShakeDelay};
    // The tweens may outlive this routine (a lost night pops the popup): they report to the popup.
    ng::Handle<BeverageTaskPopup> self(this);
    // The fall time follows the distance, so bottles from both rows drop at the same average
    // speed. From y 40 to -160 it is 200, divided by kUnit.
    const float distance = std::abs(bottle->anchoredPosition().y - bottleFallPos) / TaskDragItem::kUnit;
    const float fall = bottleFallPos;
    taskfx::Shake(bottle, kShakeSeconds, {30, 0}, [self, bottle, distance, fall] {
        // The bottle is a plain pointer into the popup's own tree, so it may only be touched while
        // the popup still exists.
        if (!self.Get()) return;
        taskfx::MoveTo(bottle, {bottle->anchoredPosition().x, fall}, distance / kFallSpeed, ng::Ease::OutQuad,
                       [self] {
                           if (BeverageTaskPopup* p = self.Get()) p->Close();  // or at the next opening
                       });
    });
}

// Absent parts are written as zero, false or empty text, so the set of keys stays the same.
void BeverageTaskPopup::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["checkCount"] = checkCount;
    out["canDrag"] = card && card->canCheck;
    out["cardY"] = card ? card->rect().anchoredPosition().y : 0.0f;
    out["cardEndPos"] = cardEndPos;
    out["notiTxt"] = notiTxt ? notiTxt->text : std::string();
    out["warning"] = warning && warning->activeSelf();
}

ng::GameObject* BeverageTaskPopup::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "BeverageTaskPopup", "BUY A DRINK");
    ng::GameObject* machine = hud::Node(e, f.body, "machine", {kCentre, kCentre, {-170, -40}, {400, 440}});
    hud::Picture(e, machine, "vending", "tasks/ui/vending", {kCentre, kCentre, {0, 0}, {400, 440}})
        ->preserveAspect = false;
    ng::GameObject* bottles = hud::Node(e, machine, "bottlePar", {kCentre, kCentre, {-20, 60}, {300, 220}});
    // Two rows of three, with the three sprites repeated in each. Index 4 gives column 1, so x 0,
    // and the lower row, y -55.
    for (int i = 0; i < 6; ++i)
        hud::Picture(
            e, bottles, "bottle" + std::to_string(i), "tasks/ui/bottle" + std::to_string(i % 3),
            {kCentre, kCentre, {(static_cast<float>(i % 3) - 1) * 90, i < 3 ? 55.0f : -55.0f}, {60, 100}});
    ng::GameObject* fake = hud::Node(e, machine, "fakeBottlePos", {kCentre, kCentre, {0, 0}, {10, 10}});
    ng::GameObject* reader = hud::Node(e, f.body, "reader", {kCentre, kCentre, {240, -40}, {300, 440}});
    hud::Picture(e, reader, "readerImage", "tasks/ui/card_reader", {kCentre, kCentre, {0, -20}, {200, 400}})
        ->preserveAspect = false;
    ng::ui::Text* noti =
        DeviceText(e, reader, "notiTxt", "", 22, {kCentre, kCentre, {0, -140}, {180, 60}}, kLitGreen);
    // The notice changes length, so its size may shrink from 22 down to 12 to fit the box.
    noti->bestFit = true;
    noti->maxSize = 22;
    noti->minSize = 12;
    ng::GameObject* warn = hud::Node(e, reader, "warning", {kCentre, kCentre, {0, 200}, {300, 44}});
    DeviceText(e, warn, "warningText", "SWIPE ALL THE WAY DOWN!", 24, {kCentre, kCentre, {0, 0}, {300, 44}},
               kWrongRed);
    // The reader's slot runs from the card's rest (y 130) to its bottom (y -60).
    hud::Node(e, reader, "cardEnd", {kCentre, kCentre, {0, -60}, {10, 10}});
    ng::GameObject* cardObj = hud::Node(e, reader, "card", {kCentre, kCentre, {0, 130}, {150, 110}});
    auto* cardImg = cardObj->AddComponent<ng::ui::Image>();
    cardImg->sprite = "tasks/ui/card";
    cardImg->preserveAspect = true;
    auto* drag = cardObj->AddComponent<TaskDragItem>();
    drag->lockX = true;
    TaskHand* hand = TapHand(e, f, reader, {20, 110});
    auto* p = f.root->AddComponent<BeverageTaskPopup>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->card = drag;
    // Start and end are heights within the reader and must match the card node's y of 130 and the
    // cardEnd node's -60. Move them together, or the swipe no longer fits the drawn slot.
    p->cardStartPos = 130;
    p->cardEndPos = -60;
    p->notiTxt = noti;
    p->warning = warn;
    p->bottlePar = bottles;
    p->fakeBottlePos = fake->GetComponent<ng::ui::RectTransform>();
    // Measured from fakeBottlePos at the machine's centre. A bottle 100 high then ends with its
    // lower edge at -210, just inside the machine's bottom at -220.
    p->bottleFallPos = -160;
    return f.root;
}
