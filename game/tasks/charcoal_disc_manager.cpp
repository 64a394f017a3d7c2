/*
 * Runs a task in which a lever is held down while a record plays. Pressing starts the sound, the
 * spinning disc, the tone arm's turn and the TimeUp routine, which counts whole seconds in
 * secondMouseDown. Letting go stops the routine and, if the count is not yet full, clears it. A
 * full count lets TimeUp close the popup, and Close also silences the music.
 */
#include "game/tasks/charcoal_disc_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/ui_small_components.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

void CharcoalDiscManager::StopShot() {
    if (AudioManager::Exists()) AudioManager::Instance()->StopShot();
}

void CharcoalDiscManager::OnFirstStart() {
    if (!repareButton) return;
    ng::Handle<CharcoalDiscManager> self(this);
    // Press and release are heard separately because the length of the hold is what counts.
    repareButton->onDown.AddListener([self] {
        if (CharcoalDiscManager* c = self.Get()) c->MouseDown();
    });
    repareButton->onUp.AddListener([self] {
        if (CharcoalDiscManager* c = self.Get()) c->MouseUp();
    });
}

void CharcoalDiscManager::SetInfo(const char* text, ng::Color color) {
    if (!infoText) return;
    infoText->text = text;
    infoText->color = color;
}

void CharcoalDiscManager::MouseDown() {
    ShowTut(false);
    PlaySound("ClickMiniTaskBtn");
    SetInfo(kHeldInfo, kScreenInk);
    if (leverRotate) {
        leverRotate->SetAnchoredPosition(kLeverHeld);
        leverRotate->transform().SetLocalRotation(kLeverHeldAngle);
    }
    if (ng::ui::RectTransform* arm = pointerRotate) {
        // A release after the count is full leaves the arm's tween running, so it is ended here
        // before another starts to write the same rotation.
        engine().tweens().Kill(arm);
        // The shortest way to the angle 240 degrees on is 120 degrees clockwise.
        float turn = std::remainder(kPointerTurn, 360.0f);
        // The turn is added to the present angle, since MouseUp stops the arm without setting it
        // back: an arm stopped at -30 heads for -150 next. The tween is given 3 seconds more than
        // maxTimeRepare.
        const float from = arm->transform().localRotation();
        ng::tween::To(
            engine(), [arm] { return arm->transform().localRotation(); },
            [arm](float a) { arm->transform().SetLocalRotation(a); }, from + turn,
            static_cast<float>(maxTimeRepare + 3))
            .SetEase(ng::Ease::Linear)
            .SetTarget(arm, arm->Token());
    }
    PlaySound("MusicPlayer");
    if (discSpin) discSpin->speed = kDiscSpeed;
    StartRoutine(TimeUp(), "TimeUp");
    // Once TimeUp has cleared check, a further press leaves no count running.
    if (!check) StopRoutine("TimeUp");
}

// Each tick is one second of real time. The tick that fills the count does not close; the one
// after it does. If maxTimeRepare were 5, ticks one to five would count and the sixth would close.
ng::Routine CharcoalDiscManager::TimeUp() {
    for (;;) {
        co_await ng::WaitRealSeconds{1};
        if (secondMouseDown < maxTimeRepare) {
            ++secondMouseDown;
            if (!check) co_return;
            continue;
        }
        // Cleared before Close, so that a later press cannot begin a new count.
        check = false;
        Close();
        co_return;
    }
}

void CharcoalDiscManager::MouseUp() {
    StopShot();
    if (discSpin) discSpin->speed = 0;
    // A release with the count already full keeps it, and the lever and text stay as they are; the
    // next press then needs only one tick to close.
    if (secondMouseDown < maxTimeRepare) {
        secondMouseDown = 0;
        SetInfo(kTooSoonInfo, kWrongRed);
        if (pointerRotate) engine().tweens().Kill(pointerRotate);
        if (leverRotate) {
            leverRotate->SetAnchoredPosition(kLeverHome);
            leverRotate->transform().SetLocalRotation(0);
        }
    }
    // Without this the ticks would go on after the release and could close the popup with nobody
    // holding the lever.
    StopRoutine("TimeUp");
}

// The popup can close while the lever is still held, before MouseUp has run, so the music is
// stopped here as well.
void CharcoalDiscManager::Close() {
    StopShot();
    TaskPopup::Close();
}

void CharcoalDiscManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["maxTimeRepare"] = maxTimeRepare;
    out["secondMouseDown"] = secondMouseDown;
    out["check"] = check;
    out["held"] = repareButton && repareButton->held();
    out["pointerAngle"] = pointerRotate ? pointerRotate->transform().localRotation() : 0.0f;
}

ng::GameObject* CharcoalDiscManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "CharcoalDisc", "PLAY THE RECORD");
    // The record player: a deck 560 x 380; the lever's resting place is (271, 12) from its centre.
    ng::GameObject* deck = hud::Node(e, f.body, "deck", {kCentre, kCentre, {-40, -15}, {560, 380}});
    hud::Picture(e, deck, "deckImage", "tasks/ui/turntable", {kCentre, kCentre, {0, 0}, {560, 380}})
        ->preserveAspect = false;
    ng::GameObject* disc = hud::Node(e, deck, "disc", {kCentre, kCentre, {-60, 0}, {300, 300}});
    auto* discImg = disc->AddComponent<ng::ui::Image>();
    discImg->sprite = "tasks/ui/disc";
    discImg->raycastTarget = false;
    auto* spin = disc->AddComponent<RotateImg>();
    spin->speed = 0;
    // The pivot is nine tenths of the way up the 240-high arm, so it swings about a point 216
    // above its lower end.
    ng::GameObject* arm = hud::Node(e, deck, "pointerRotate", {kCentre, {0.5f, 0.9f}, {150, 140}, {60, 240}});
    auto* armImg = arm->AddComponent<ng::ui::Image>();
    armImg->sprite = "tasks/ui/tone_arm";
    armImg->raycastTarget = false;
    // The lever: a big handle to hold down.
    ng::GameObject* lever = hud::Node(e, deck, "leverRotate", {kCentre, kCentre, kLeverHome, {120, 150}});
    auto* leverImg = lever->AddComponent<ng::ui::Image>();
    leverImg->sprite = "tasks/ui/lever";
    leverImg->preserveAspect = true;
    auto* hold = lever->AddComponent<HoldButton>();
    hold->targetGraphic = leverImg;
    // The lever and the button are one object: leverRotate and repareButton both refer to it, so
    // the pressed handle itself moves and tilts.
    lever->SetName("repareButton");
    ng::ui::Text* info =
        DeviceText(e, f.body, "infoText", kInfo, 28, {{0.5f, 0}, kCentre, {0, 52}, {820, 50}});
    // This is 52 below the lever's resting centre, still on its 150-high picture.
    TaskHand* hand = SkeletonHand(e, f, deck, {271, -40});
    auto* p = f.root->AddComponent<CharcoalDiscManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->pointerRotate = &arm->GetComponent<ng::ui::Image>()->rectTransform();
    p->leverRotate = lever->GetComponent<ng::ui::RectTransform>();
    p->repareButton = hold;
    p->discSpin = spin;
    p->infoText = info;
    return f.root;
}
