/*
 * Drives what the tutorial shows on screen: the title, the strip of goals, the machine counter,
 * the closing banner, the player's controls and the highlight that forces one button press.
 * Callers trigger single effects, and most of these are tweens whose completion starts the next
 * step, such as filling the strip once it has grown. Progress flows outwards to
 * TutorialSceneManager when a goal is ticked or the last one is met. The goal slots live in two
 * vectors used with the same index, and a goal can be ticked only after its slot has been added.
 * Effects that can be repeated stop the tweens on their object before they start again.
 */
#include "game/tutorial/tutorial_play_menu.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/control_button_player.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/tutorial/tutorial_scene_manager.h"

namespace {

constexpr float kTitleFade = 0.3f, kTitleScaleDelay = 1.0f, kTitleScale = 0.5f;
constexpr float kStripGrow = 1.0f;
constexpr float kSlotPop = 0.25f, kSlotFirstDelay = 0.2f, kSlotStagger = 0.1f;
constexpr float kTickUp = 0.15f, kTickScale = 1.2f, kTickApart = 0.5f;
constexpr float kOverlayFade = 0.25f, kCompleteOverlayFade = 0.4f;
constexpr float kPanelPop = 0.5f;
constexpr float kBannerSeconds = 0.5f;
constexpr float kHandBob = 14, kHandBobSeconds = 0.4f;

void PlaySound(const char* name) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(name);
}

// A null object is accepted, so callers need no test of their own.
void SetScale(ng::GameObject* o, float s) {
    if (o) o->transform().SetLocalScale({s, s, 1});
}

// The tween is targeted at the text's object, so stopping that object's tweens stops the fade as
// well. The text must not be null.
ng::Tween& FadeText(ng::Engine& e, ng::ui::Text* t, float alpha, float seconds) {
    return ng::tween::To(
               e, [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, alpha, seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(&t->gameObject(), t->Token());
}

}  // namespace

void TutorialPlayMenu::OnCreate() {
    if (settingButton)
        settingButton->onClick.AddListener(
            [] { CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(false)}); });
    if (blockClickImage) blockClickImage->gameObject().SetActive(false);
    if (tutorialCompleteText) tutorialCompleteText->gameObject().SetActive(false);
    if (itemDisplayMissionObj) itemDisplayMissionObj->SetActive(false);
    if (itemCollectRect) itemCollectRect->gameObject().SetActive(false);
    for (ng::GameObject* hand : {handTouchAttack, handTouchMission})
        if (hand) hand->SetActive(false);
    // The resting places are read here, before Bob has moved either hand, and Bob starts from them
    // each time.
    if (handTouchAttack)
        handAttackHome_ = handTouchAttack->GetComponent<ng::ui::RectTransform>()->anchoredPosition();
    if (handTouchMission)
        handMissionHome_ = handTouchMission->GetComponent<ng::ui::RectTransform>()->anchoredPosition();
    // The stick starts hidden; each script shows it when the player may walk.
    ActiveJoyStick(false);
    ActiveAttackHandButton(false);
    ActiveMissionButton(false);
}

void TutorialPlayMenu::OnStart() {
    TitleEffect();
    if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->SetJoyStick(singleJoyStick);
}

void TutorialPlayMenu::OnDestroy() {
    engine().tweens().Kill(&gameObject());
}

void TutorialPlayMenu::TitleEffect() {
    if (!titleText) return;
    ng::GameObject* o = &titleText->gameObject();
    // Stopping the earlier run lets the effect start over at any moment. The title appears at
    // double size within 0.3 seconds, holds until 1 second has passed and then shrinks, so it is
    // settled after 1.5 seconds.
    engine().tweens().Kill(o);
    SetScale(o, 2);
    titleText->color = ng::Color{1, 1, 1, 0};
    FadeText(engine(), titleText, 1, kTitleFade);
    ng::tween::Scale(o->transform(), 1, kTitleScale).SetDelay(kTitleScaleDelay).SetEase(ng::Ease::InOutQuad);
}

// --- goal strip ------------------------------------------------------------------------------------

void TutorialPlayMenu::BuildStrip(float width, std::function<void()> fill) {
    // Without a strip the callback is dropped and no slots are ever added.
    if (!itemCollectRect) return;
    ng::ui::RectTransform* r = itemCollectRect;
    engine().tweens().Kill(&r->gameObject());
    // The width is zeroed before the strip is activated, so it does not appear at its old size.
    // The fill callback runs only when the growth is finished, one second later, and until then
    // the slot list is not extended.
    r->SetSizeDelta({0, kStripHeight});
    r->gameObject().SetActive(true);
    ng::tween::To(
        engine(), [r] { return r->sizeDelta(); }, [r](ng::Vec2 v) { r->SetSizeDelta(v); },
        ng::Vec2{width, kStripHeight}, kStripGrow)
        .SetEase(ng::Ease::Linear)
        .SetTarget(&r->gameObject(), r->Token())
        .OnComplete(std::move(fill));
}

SlotItemsIngame* TutorialPlayMenu::AddSlot(float delay) {
    if (!slotItemIngameTemplate || !itemCollectRect) return nullptr;
    SlotItemsIngame* slot = slotItemIngameTemplate(engine(), &itemCollectRect->gameObject());
    if (!slot) return nullptr;
    // Both vectors grow together, and only for a slot that was really made, so an index into one
    // is valid in the other and no entry is null when added.
    listSlotItemIngame.push_back(slot);
    slotsDone_.push_back(false);
    // The slot must be at zero scale from the start, or it would stand at full size until its
    // delay is over.
    SetScale(&slot->gameObject(), 0);
    ng::tween::Scale(slot->transform(), 1, kSlotPop).SetDelay(delay).SetEase(ng::Ease::InOutBack);
    return slot;
}

void TutorialPlayMenu::ShowEffectItemCollectIngameTutorial1() {
    ng::Handle<TutorialPlayMenu> self(this);
    BuildStrip(kStripWidthCollect, [self] {
        TutorialPlayMenu* m = self.Get();
        GameData* data = GameData::I();
        // A second has gone by since the strip began to grow, so the menu and the data are looked
        // up again instead of being captured.
        if (!m || !data || data->itemsIngameData.listItemIngame.empty()) return;
        const auto n = static_cast<int32_t>(data->itemsIngameData.listItemIngame[0].items.size());
        // The delays are staggered: slots 0, 1 and 2 pop in after 0.2, 0.3 and 0.4 seconds.
        for (int32_t i = 0; i < n; ++i)
            if (SlotItemsIngame* s = m->AddSlot(kSlotFirstDelay + kSlotStagger * static_cast<float>(i)))
                s->InitData(0, i);
    });
}

// Swells the slot, runs the callback at the peak and then shrinks it again, so the change of
// content falls on the largest size. An index that has no slot yet is ignored and its callback
// does not run.
void TutorialPlayMenu::TickSlot(size_t index, float delay, std::function<void()> then) {
    if (index >= listSlotItemIngame.size()) return;
    SlotItemsIngame* slot = listSlotItemIngame[index];
    ng::GameObject* o = &slot->gameObject();
    // A pop-in that is still running would fight over the same scale.
    engine().tweens().Kill(o);
    ng::Handle<SlotItemsIngame> h(slot);
    ng::Handle<TutorialPlayMenu> self(this);
    ng::tween::Scale(o->transform(), kTickScale, kTickUp)
        .SetDelay(delay)
        .SetEase(ng::Ease::InQuad)
        .OnComplete([h, self, index, then] {
            SlotItemsIngame* s = h.Get();
            // If the slot has been destroyed in the meantime, neither the done mark nor the
            // callback is carried out.
            if (!s) return;
            // The mark is set before the callback, so code called from there already sees this
            // goal as done.
            if (TutorialPlayMenu* m = self.Get(); m && index < m->slotsDone_.size())
                m->slotsDone_[index] = true;
            if (then) then();
            ng::tween::Scale(s->transform(), 1, kTickUp).SetEase(ng::Ease::OutQuad);
            PlaySound("Pop");
        });
}

void TutorialPlayMenu::ShowEffectItemCollectIngameTutorial1_1() {
    if (listSlotItemIngame.empty()) return;
    // The last slot is left out on purpose of the loop bound: with four slots, 0, 1 and 2 are
    // ticked, starting at 0, 0.5 and 1 second. Adding to i instead of subtracting from the size
    // also avoids unsigned wraparound.
    for (size_t i = 0; i + 1 < listSlotItemIngame.size(); ++i) {
        ng::Handle<SlotItemsIngame> h(listSlotItemIngame[i]);
        TickSlot(i, kTickApart * static_cast<float>(i), [h, i] {
            if (SlotItemsIngame* s = h.Get()) s->InitDataCollect(0, static_cast<int32_t>(i));
            if (TutorialSceneManager::Exists())
                TutorialSceneManager::Instance()->UpdateTargetKeyLevel(static_cast<int32_t>(i));
        });
    }
}

void TutorialPlayMenu::EffectCollectItem(int32_t id) {
    // The id is used directly as a slot index. The negative test has to come first, because the
    // cast would turn -1 into a huge number.
    if (id < 0 || static_cast<size_t>(id) >= listSlotItemIngame.size()) return;
    ng::Handle<SlotItemsIngame> h(listSlotItemIngame[static_cast<size_t>(id)]);
    TickSlot(static_cast<size_t>(id), 0, [h, id] {
        if (SlotItemsIngame* s = h.Get()) s->InitDataCollect(0, id);
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->UpdateTargetKeyLevel(id);
    });
}

void TutorialPlayMenu::ShowEffectItemCollectIngameTutorial2() {
    ng::Handle<TutorialPlayMenu> self(this);
    BuildStrip(kStripWidthMission, [self] {
        TutorialPlayMenu* m = self.Get();
        if (!m) return;
        // The kind is read when the strip is complete, not when the effect was asked for, and
        // falls back to ReplaceWaterJug if there is no scene manager.
        const MissionIngameName kind = TutorialSceneManager::Exists()
                                           ? TutorialSceneManager::Instance()->missionIngameName
                                           : MissionIngameName::ReplaceWaterJug;
        if (SlotItemsIngame* s = m->AddSlot(kSlotFirstDelay)) s->InitData(1, static_cast<int32_t>(kind));
    });
}

void TutorialPlayMenu::UpdateStateMission(int32_t id) {
    for (size_t i = 0; i < listSlotItemIngame.size(); ++i) {
        // Here the id is compared with the slot's idSlot and is not a position in the list, unlike
        // in EffectCollectItem. Only the first match is updated, and an unknown id changes
        // nothing.
        if (listSlotItemIngame[i]->idSlot != id) continue;
        listSlotItemIngame[i]->UpdateStateMission();
        slotsDone_[i] = true;
        // A strip with a single goal is finished by it, so the controls are taken away before the
        // tutorial is reported complete. With more slots the goal is only marked.
        if (listSlotItemIngame.size() == 1) {
            if (singleJoyStick) singleJoyStick->SetPointerUp();
            ActiveJoyStick(false);
            ActiveMissionButton(false);
            if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->CompleteTutorial();
        }
        PlaySound("Pop");
        return;
    }
}

// --- machine counter -------------------------------------------------------------------------------

void TutorialPlayMenu::ShowEffectMissionTutorial3() {
    if (!itemDisplayMissionObj || !valueMachineDisplayText) return;
    ng::GameObject* panel = itemDisplayMissionObj;
    ng::GameObject* counter = &valueMachineDisplayText->gameObject();
    panel->SetActive(true);
    engine().tweens().Kill(panel);
    SetScale(panel, 0);
    // The counter is zeroed along with the panel, so it stays unseen while the panel opens and
    // pops in afterwards; the two steps take 0.5 seconds each.
    SetScale(counter, 0);
    ng::Handle<ng::GameObject> c(counter);
    ng::tween::Scale(panel->transform(), 1, kPanelPop).SetEase(ng::Ease::InOutBack).OnComplete([c] {
        if (ng::GameObject* o = c.Get())
            ng::tween::Scale(o->transform(), 1, kPanelPop).SetEase(ng::Ease::InOutBack);
    });
}

void TutorialPlayMenu::SetItemDisplayText(const std::string& currentValue, const std::string& totalValue) {
    // The whole string is replaced, so the strike-through tags added by EffectMachineDone
    // disappear with the next update.
    if (valueMachineDisplayText)
        valueMachineDisplayText->text = kCounterPrefix + currentValue + "/" + totalValue;
}

void TutorialPlayMenu::EffectMachineDone() {
    if (!valueMachineDisplayText) return;
    ng::Handle<ng::ui::Text> t(valueMachineDisplayText);
    // Two yoyo loops are one swing out to 1.5 and one back. The text is read when they end, so the
    // strike-through wraps whatever the counter shows by then. Each further call would add another
    // pair of tags.
    ng::tween::Scale(valueMachineDisplayText->transform(), 1.5f, kPanelPop)
        .SetEase(ng::Ease::InOutBack)
        .SetLoops(2, ng::LoopType::Yoyo)
        .OnComplete([t] {
            if (ng::ui::Text* text = t.Get()) text->text = "<s>" + text->text + "</s>";
        });
}

// --- completion banner -----------------------------------------------------------------------------

void TutorialPlayMenu::EffectTutorialComplete(const std::function<void()>& completion) {
    ShowOverlay(kCompleteOverlayAlpha, kCompleteOverlayFade);
    if (!tutorialCompleteText) {
        // With no banner to animate, the caller's next step still has to run, so it is called at
        // once.
        if (completion) completion();
        return;
    }
    ng::GameObject* banner = &tutorialCompleteText->gameObject();
    // The ribbon behind the words is the label's parent.
    ng::GameObject* shown =
        banner->transform().parent() ? &banner->transform().parent()->gameObject() : banner;
    // The label is activated as well as its parent, because OnCreate switched the label itself
    // off. The scale goes on the parent so that ribbon and words move together, while the fade
    // touches only the words.
    shown->SetActive(true);
    banner->SetActive(true);
    tutorialCompleteText->color = ng::Color{1, 1, 1, 0};
    SetScale(shown, 2);
    FadeText(engine(), tutorialCompleteText, 1, kBannerSeconds);
    ng::tween::Scale(shown->transform(), 1, kBannerSeconds)
        .SetEase(ng::Ease::InOutQuad)
        .OnComplete([completion] {
            // The callback runs when the banner has reached its normal size, ahead of the
            // vibration and the sound. It was captured by value, as the caller's reference may be
            // long gone by then.
            if (completion) completion();
            if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
            PlaySound("Achievement");
        });
}

bool TutorialPlayMenu::completeShown() const {
    // Asks for the state in the hierarchy, so a hidden parent counts as not shown even when the
    // label itself is on.
    return tutorialCompleteText && tutorialCompleteText->gameObject().activeInHierarchy();
}

// --- controls --------------------------------------------------------------------------------------

void TutorialPlayMenu::ActiveJoyStick(bool shown) {
    // The stick is released while it is still active; a finger resting on it as it is hidden would
    // otherwise leave its last direction in force.
    if (!shown && singleJoyStick) singleJoyStick->SetPointerUp();
    if (singleJoyStick) {
        singleJoyStick->away = !shown;
        singleJoyStick->gameObject().SetActive(shown);
    }
    if (stickZone) stickZone->SetActive(shown);
}

void TutorialPlayMenu::ActiveAttackHandButton(bool shown) {
    if (attackHandButton) attackHandButton->gameObject().SetActive(shown);
}

void TutorialPlayMenu::ActiveMissionButton(bool shown) {
    if (missionButton) missionButton->gameObject().SetActive(shown);
}

bool TutorialPlayMenu::IsMissionButtonActive() const {
    return missionButton && missionButton->gameObject().activeInHierarchy();
}

void TutorialPlayMenu::SetTileText(const std::string& text) {
    if (titleText) titleText->text = text;
}

void TutorialPlayMenu::SetHint(const std::string& text) {
    if (hintText) hintText->text = text;
}

// --- highlight -------------------------------------------------------------------------------------

void TutorialPlayMenu::ShowOverlay(float alpha, float seconds) {
    if (!blockClickImage) return;
    ng::ui::Image* img = blockClickImage;
    // The fade always begins at clear black, even when the overlay is already up, so a second call
    // darkens the screen anew instead of continuing.
    img->gameObject().SetActive(true);
    engine().tweens().Kill(&img->gameObject());
    img->color = ng::Color{0, 0, 0, 0};
    ng::tween::To(
        engine(), [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, alpha, seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(&img->gameObject(), img->Token());
}

void TutorialPlayMenu::HideOverlay() {
    if (!blockClickImage) return;
    // A fade still in progress would write its alpha back over the cleared colour, so it is
    // stopped first.
    engine().tweens().Kill(&blockClickImage->gameObject());
    blockClickImage->color = ng::Color{0, 0, 0, 0};
    blockClickImage->gameObject().SetActive(false);
}

void TutorialPlayMenu::Bob(ng::GameObject* hand) {
    auto* r = hand->GetComponent<ng::ui::RectTransform>();
    if (!r) return;
    engine().tweens().Kill(hand);
    // A hand other than the mission one is given the attack hand's home.
    const ng::Vec2 home = hand == handTouchMission ? handMissionHome_ : handAttackHome_;
    // Starting from the stored home and not from the current place keeps repeated calls from
    // shifting the hand, since an interrupted bob may stop anywhere in its 14 units.
    r->SetAnchoredPosition(home);
    ng::tween::To(
        engine(), [r] { return r->anchoredPosition(); }, [r](ng::Vec2 v) { r->SetAnchoredPosition(v); },
        home + ng::Vec2{0, -kHandBob}, kHandBobSeconds)
        .SetEase(ng::Ease::InOutSine)
        .SetLoops(-1, ng::LoopType::Yoyo)
        .SetTarget(hand, r->Token());
}

void TutorialPlayMenu::Highlight(ng::ui::Button* button, ng::GameObject* hand,
                                 const std::function<void()>& extra) {
    if (!button) return;
    auto* control = button->gameObject().GetComponent<ControlButtonPlayer>();
    auto* lift = button->gameObject().GetComponent<ng::ui::Canvas>();
    // The press event on this component is what takes the overlay away again, so without it the
    // method leaves before anything is shown.
    if (!control) return;
    ShowOverlay(kOverlayAlpha, kOverlayFade);
    if (hand) {
        hand->SetActive(true);
        Bob(hand);
    }
    // Above the overlay, on a canvas of its own: the one thing a finger can reach.
    if (lift) {
        lift->overrideSorting = true;
        lift->sortingLayerName = "UI";
        lift->sortingOrder = 1;
    }
    highlighted_ = button->gameObject().name();
    ng::Handle<TutorialPlayMenu> self(this);
    ng::Handle<ng::ui::Canvas> liftH(lift);
    ng::Handle<ng::GameObject> handH(hand);
    ng::Handle<ControlButtonPlayer> controlH(control);
    // The listener has to remove itself, but its id is known only once AddListener returns. The
    // shared integer is captured first and filled afterwards; a plain int captured by value would
    // stay 0.
    auto id = std::make_shared<int>(0);
    *id = control->onPress.AddListener([self, liftH, handH, controlH, id, extra] {
        TutorialPlayMenu* m = self.Get();
        if (!m) return;
        // The press undoes the highlight step by step: overlay gone, button back in its normal
        // sorting, stick shown, hand stopped and hidden.
        m->HideOverlay();
        if (ng::ui::Canvas* c = liftH.Get()) c->overrideSorting = false;
        m->ActiveJoyStick(true);
        if (ng::GameObject* h = handH.Get()) {
            m->engine().tweens().Kill(h);
            h->SetActive(false);
        }
        m->highlighted_.clear();
        // Removing the listener makes it work once only; later presses of the same button no
        // longer run the extra step.
        if (ControlButtonPlayer* c = controlH.Get()) c->onPress.RemoveListener(*id);
        if (extra) extra();
    });
}

void TutorialPlayMenu::SetCanvasForHandButton() {
    Highlight(attackHandButton, handTouchAttack, [] {
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->ActiveTargetKeyWaypoint();
    });
}

// Uses the same button and hand as SetCanvasForHandButton; only what follows the press differs,
// here the guide line instead of the key waypoint.
void TutorialPlayMenu::SetCanvasForHandButton3() {
    Highlight(attackHandButton, handTouchAttack, [] {
        if (TutorialSceneManager::Exists()) TutorialSceneManager::Instance()->ShowLineTutorial();
    });
}

void TutorialPlayMenu::SetCanvasForMissionButton() {
    // The empty braces make an empty function, which the listener tests for before calling it.
    Highlight(missionButton, handTouchMission, {});
}
