/*
 * Turns one long press into progress on two clocks at once: a tween widens the bar while the
 * TimeUp routine counts whole seconds and lights the segments. OnFirstStart binds the button's
 * down and up events to MouseDown, which starts both clocks, and MouseUp, which stops both. They
 * share secondMouseDown, which decides on release whether the attempt is wiped or the bar is
 * pinned full. Success is declared from inside TimeUp through DoneMouseDown, while the button is
 * still held, and not by the release.
 */
#include "game/tasks/wifi_manager.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

void WifiManager::OnFirstStart() {
    SetWidthProgress(0);
    if (infoMissionText) infoMissionText->text = Instruction();
    if (powerButton) {
        // The listeners carry a handle instead of a raw pointer and test it on each call, so a
        // button event that arrives after the popup is gone does nothing.
        ng::Handle<WifiManager> self(this);
        powerButton->onDown.AddListener([self] {
            if (WifiManager* w = self.Get()) w->MouseDown();
        });
        powerButton->onUp.AddListener([self] {
            if (WifiManager* w = self.Get()) w->MouseUp();
        });
    }
}

std::string WifiManager::Instruction() const {
    return "HOLD THE BUTTON IN " + std::to_string(maxTimeHoldInButton) + "S";
}

// Only the width changes; the height is read back from the bar, so the template alone decides it.
void WifiManager::SetWidthProgress(float width) {
    if (pointerTranslate) pointerTranslate->SetSizeDelta({width, pointerTranslate->sizeDelta().y});
}

void WifiManager::MouseDown() {
    ShowTut(false);
    // This undoes the error text and its red colour left by a failed attempt. Once check is false
    // the text stays as it is.
    if (check && infoMissionText) {
        infoMissionText->text = Instruction();
        infoMissionText->color = kOffWhite;
    }
    if (buttonImage) buttonImage->sprite = buttonOn;
    if (ng::ui::RectTransform* bar = pointerTranslate) {
        // Two tweens on the bar would both write its width, so an earlier one is stopped before
        // the new one starts.
        engine().tweens().Kill(bar);
        // Linear easing keeps the width proportional to the time held: with 3 seconds and a width
        // of 335, the bar stands near 112 after one second.
        ng::tween::To(
            engine(), [bar] { return bar->sizeDelta().x; },
            [bar](float w) {
                bar->SetSizeDelta({w, bar->sizeDelta().y});
            },
            kBarWidth, static_cast<float>(maxTimeHoldInButton))
            .SetEase(ng::Ease::Linear)
            .SetTarget(bar, bar->Token());
    }
    PlaySound("ClickMiniTaskBtn");
    StartRoutine(TimeUp(), "TimeUp");
    // When check is already false the count is stopped straight after it was started, so a further
    // press lights nothing and cannot call DoneMouseDown again.
    if (!check) StopRoutine("TimeUp");
}

void WifiManager::Light(ng::ui::Image* segment) {
    if (segment) segment->color = kLitGreen;
    PlaySound("WifiProgress");
}

// Counts one step per real second. With the default 3, the steps 1, 2 and 3 light the three
// segments and the last also finishes the task; if the button is still held a second later, check
// turns false and the routine ends. The thirds use integer division, so a time of 5 would light
// them at 1, 3 and 5.
ng::Routine WifiManager::TimeUp() {
    for (;;) {
        co_await ng::WaitRealSeconds{1};
        if (secondMouseDown >= maxTimeHoldInButton) {
            check = false;
            co_return;
        }
        ++secondMouseDown;
        if (secondMouseDown == maxTimeHoldInButton / 3) Light(vach1Image);
        if (secondMouseDown == (2 * maxTimeHoldInButton) / 3) Light(vach2Image);
        if (secondMouseDown == maxTimeHoldInButton) {
            Light(vach3Image);
            DoneMouseDown();
        }
        if (!check) co_return;
    }
}

// Called by TimeUp on the last step, so closing begins without waiting for the finger to lift.
void WifiManager::DoneMouseDown() {
    if (infoMissionText) {
        infoMissionText->text = "成功!!!";
        StartRoutine(Flicker(), "Flicker");
    }
    if (powerImage) powerImage->color = kLitGreen;
    Close();
}

// The success text flickers between green and white.
ng::Routine WifiManager::Flicker() {
    // The loop has no exit of its own. Since green starts false, the first change, after 0.3
    // seconds, is to off-white.
    for (bool green = false;; green = !green) {
        co_await ng::WaitRealSeconds{0.3f};
        if (infoMissionText) infoMissionText->color = green ? kLitGreen : kOffWhite;
    }
}

// White is the unlit state; DumpPuzzle counts a segment as lit only when its colour equals
// kLitGreen exactly.
void WifiManager::resetColorVach() {
    for (ng::ui::Image* s : {vach1Image, vach2Image, vach3Image})
        if (s) s->color = ng::Color::White();
}

void WifiManager::MouseUp() {
    // The whole seconds counted decide the outcome, not the bar's width: letting go at 2.9 of 3
    // seconds still has a count of 2 and loses everything.
    if (secondMouseDown < maxTimeHoldInButton) {
        resetColorVach();
        secondMouseDown = 0;
        if (infoMissionText) {
            infoMissionText->text = "ERORR!!!!";
            infoMissionText->color = kWrongRed;
        }
        SetWidthProgress(0);
    } else {
        SetWidthProgress(kBarWidth);
    }
    // Without this the tween would go on widening the bar after the release and undo the width
    // just set.
    if (pointerTranslate) engine().tweens().Kill(pointerTranslate);
    StopRoutine("TimeUp");
    if (buttonImage) buttonImage->sprite = buttonOff;
}

void WifiManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["maxTimeHoldInButton"] = maxTimeHoldInButton;
    out["secondMouseDown"] = secondMouseDown;
    out["check"] = check;
    out["held"] = powerButton && powerButton->held();
    out["barWidth"] = pointerTranslate ? pointerTranslate->sizeDelta().x : 0.0f;
    std::vector<bool> lit;
    for (const ng::ui::Image* s : {vach1Image, vach2Image, vach3Image})
        lit.push_back(s && s->color == kLitGreen);
    out["segmentsLit"] = lit;
    out["infoMissionText"] = infoMissionText ? infoMissionText->text : std::string();
}

ng::GameObject* WifiManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "RebootWifiPopup", "REBOOT THE WIFI");
    ng::GameObject* router = hud::Node(e, f.body, "router", {kCentre, kCentre, {-180, -20}, {360, 360}});
    hud::Picture(e, router, "routerImage", "tasks/ui/router", {kCentre, kCentre, {0, 0}, {360, 360}});
    ng::GameObject* bars = hud::Node(e, router, "signal", {kCentre, kCentre, {0, 40}, {200, 140}});
    ng::ui::Image* seg[3];
    for (int i = 0; i < 3; ++i) {
        // The bars rise like a signal icon: heights 46, 82 and 118, at x -60, 0 and 60.
        const float h = 46.0f + 36.0f * static_cast<float>(i);
        seg[i] = hud::Picture(e, bars, "vach" + std::to_string(i + 1) + "Image", "tasks/ui/signal_bar",
                              {{0.5f, 0}, {0.5f, 0}, {(static_cast<float>(i) - 1) * 60, 0}, {44, h}});
        seg[i]->preserveAspect = false;
    }
    ng::ui::Image* power =
        hud::Picture(e, router, "powerImage", "tasks/ui/power_led", {kCentre, kCentre, {0, -110}, {60, 60}});
    ng::GameObject* side = hud::Node(e, f.body, "side", {kCentre, kCentre, {220, -20}, {400, 420}});
    ng::ui::Text* info =
        DeviceText(e, side, "infoMissionText", "", 30, {{0.5f, 1}, {0.5f, 1}, {0, -10}, {400, 60}});
    info->effect = ng::ui::Text::Effect::Outline;
    info->effectColor = hud::kInk;
    info->color = kOffWhite;
    hud::Picture(e, side, "barBack", "tasks/ui/bar_back", {{0.5f, 1}, {0.5f, 1}, {0, -90}, {355, 44}})
        ->preserveAspect = false;
    // The pivot on the left edge makes the bar grow rightwards only. Its x of -167.5 is half of
    // kBarWidth, so the full bar is centred, with 10 units of the 355 wide backing left on either
    // side; a change to kBarWidth has to be carried over to both.
    ng::ui::Image* bar = hud::Picture(e, side, "pointerTranslate", "",
                                      {{0.5f, 1}, {0, 1}, {-167.5f, -100}, {0, 24}}, kLitGreen);
    bar->preserveAspect = false;
    ng::GameObject* btn = hud::Node(e, side, "btnPower", {{0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 200}});
    auto* img = btn->AddComponent<ng::ui::Image>();
    img->sprite = "tasks/ui/power_off";
    img->preserveAspect = true;
    auto* hold = btn->AddComponent<HoldButton>();
    hold->targetGraphic = img;
    TaskHand* hand = SkeletonHand(e, f, side, {40, -100});
    auto* p = f.root->AddComponent<WifiManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->pointerTranslate = &bar->rectTransform();
    p->vach1Image = seg[0];
    p->vach2Image = seg[1];
    p->vach3Image = seg[2];
    p->powerImage = power;
    p->infoMissionText = info;
    p->buttonImage = img;
    p->powerButton = hold;
    return f.root;
}
