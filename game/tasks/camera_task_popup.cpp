/*
 * Runs a puzzle in which shuffled number buttons must be pressed in ascending order. Each button
 * passes its id to the popup's CheckClick, which keeps the last right number in count and tells
 * the button whether to light up. A wrong press locks all the buttons through their clicked flags
 * and starts their fades, and each flag is freed when its own fade ends. The last number starts a
 * short routine that closes the popup.
 */
#include "game/tasks/camera_task_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

// --- one number button ----------------------------------------------------------------------------

void ButtonCameraTask::Init(int32_t number) {
    // id is what Click hands to CheckClick, so it and the label must be set together.
    id = number;
    if (numberTxt) numberTxt->text = std::to_string(number);
}

void ButtonCameraTask::OnStart() {
    if (turnOnImg) turnOnImg->color.a = 0;
    if (numberBtn && !wired_) {
        wired_ = true;
        ng::Handle<ButtonCameraTask> self(this);
        numberBtn->onClick.AddListener([self] {
            if (ButtonCameraTask* b = self.Get()) b->Click();
        });
    }
}

// A lit button keeps clicked set, so pressing it again is ignored instead of counting as a
// mistake: with count at 3, another press on 2 does nothing. The tutorial event goes out for a
// wrong press too.
void ButtonCameraTask::Click() {
    if (clicked) return;
    clicked = true;
    EventDispatcherExtension::PostEvent(this, EventID::DoneTutMiniTask);
    if (!CameraTaskPopup::IsInstanceValid()) return;
    if (CameraTaskPopup::I()->CheckClick(id)) {
        if (turnOnImg) turnOnImg->color = ng::Color::White();
        TaskPopup::PlaySound("ClickRemember");
    } else if (turnOnImg) {
        turnOnImg->color = kWrongRed;  // fades out with the others (the fade reads where it starts)
    }
}

// Only alpha is faded, and clicked is freed at the end of the fade, so presses stay blocked until
// then. With no image there is nothing to wait for and the flag is freed at once.
void ButtonCameraTask::TurnOff() {
    if (!turnOnImg) {
        clicked = false;
        return;
    }
    ng::ui::Image* img = turnOnImg;
    ng::Handle<ButtonCameraTask> self(this);
    ng::tween::To(
        engine(), [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0.0f, kFadeSeconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(img, img->Token())
        .OnComplete([self] {
            if (ButtonCameraTask* b = self.Get()) b->clicked = false;
        });
}

// --- the popup --------------------------------------------------------------------------------------

void CameraTaskPopup::OnFirstStart() {
    listBtn.clear();
    if (buttonHolder)
        for (ng::GameObject* c : buttonHolder->children())
            if (auto* b = c->GetComponent<ButtonCameraTask>()) listBtn.push_back(b);
    // An in-place uniform shuffle.
    for (size_t i = listId.size() - 1; i > 0; --i) {
        // The bound is i + 1 so that slot i can also draw itself and keep its number; the shuffle
        // would not be uniform otherwise.
        const auto j = static_cast<size_t>(engine().random().Range(0, static_cast<int>(i) + 1));
        std::swap(listId[i], listId[j]);
    }
    for (size_t i = 0; i < listBtn.size() && i < listId.size(); ++i) listBtn[i]->Init(listId[i]);
}

// Accepts only the number right after count. With count at 3, a 4 is taken and count becomes 4,
// while a 7 sets it back to 0, so that 1 is next. The last number is taken from the number of
// buttons found.
bool CameraTaskPopup::CheckClick(int32_t number) {
    if (number - count == 1) {
        count = number;
        SetInfo(kInfo, kScreenInk);
        if (number == static_cast<int32_t>(listBtn.size())) StartRoutine(WaitClose(), "WaitClose");
        return true;
    }
    for (ButtonCameraTask* b : listBtn) {
        // The lock must come before TurnOff: a button with no image frees its flag inside that
        // call, and setting it afterwards would leave the button blocked for good.
        b->SetClicked(true);
        b->TurnOff();
    }
    count = 0;
    SetInfo(kWrongInfo, kWrongRed);
    return false;
}

void CameraTaskPopup::SetInfo(const char* text, ng::Color color) {
    if (!infoText) return;
    infoText->text = text;
    infoText->color = color;
}

// The close after the 10 died with the routines when the popup went away.
void CameraTaskPopup::OnReopened() {
    // With the count full, every button is still marked clicked, so no press could start the close
    // again.
    if (!listBtn.empty() && count == static_cast<int32_t>(listBtn.size()))
        StartRoutine(WaitClose(), "WaitClose");
}

// The wait also lets Click finish first: it lights the last button only after CheckClick returns.
ng::Routine CameraTaskPopup::WaitClose() {
    co_await ng::WaitSeconds{kCloseDelay};
    Close();
}

void CameraTaskPopup::DumpPuzzle(nlohmann::ordered_json& out) const {
    std::vector<int32_t> numbers;
    nlohmann::ordered_json byNumber = nlohmann::ordered_json::object();
    std::vector<bool> lit;
    for (const ButtonCameraTask* b : listBtn) {
        numbers.push_back(b->id);
        byNumber[std::to_string(b->id)] = b->gameObject().name();
        // A fading light still reads as lit for a while: from full alpha, the linear 0.25 s fade
        // passes 0.5 after 0.125 s.
        lit.push_back(b->turnOnImg && b->turnOnImg->color.a > 0.5f);
    }
    out["listId"] = numbers;  // the number on each button, in child order
    out["buttonOfNumber"] = byNumber;
    out["count"] = count;
    out["lit"] = lit;
}

ng::GameObject* CameraTaskPopup::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "CameraTaskPopup", "CAMERAS: 1 TO 10 IN ORDER");
    constexpr float kW = 140, kH = 120;
    hud::Picture(e, f.body, "screenFrame", "tasks/ui/camera_board",
                 {kCentre, kCentre, {0, -40}, {5 * kW + 60, 2 * kH + 60}})
        ->preserveAspect = false;
    ng::GameObject* holder =
        hud::Node(e, f.body, "buttonHolder", {kCentre, kCentre, {0, -40}, {5 * kW, 2 * kH}});
    for (int i = 0; i < 10; ++i) {
        // Five columns centred on 0 and two rows: i = 7 is column 2 of the lower row, so x = 0 and
        // y = -60. The i in the node's name is this place, not the number that the shuffle gives
        // the button.
        const float x = (static_cast<float>(i % 5) - 2) * kW, y = (i < 5 ? 0.5f : -0.5f) * kH;
        ng::ui::Button* b = KeyButton(e, holder, "number" + std::to_string(i), "tasks/ui/camera_key",
                                      {kCentre, kCentre, {x, y}, {128, 108}});
        ng::ui::Image* lit = hud::Picture(e, &b->gameObject(), "turnOnImg", "tasks/ui/camera_key_on",
                                          {kCentre, kCentre, {0, 0}, {128, 108}});
        lit->preserveAspect = false;
        ng::ui::Text* t = DeviceText(e, &b->gameObject(), "numberTxt", "", 48,
                                     {kCentre, kCentre, {0, 2}, {120, 90}}, kOffWhite);
        t->effect = ng::ui::Text::Effect::Outline;
        t->effectColor = hud::kInk;
        auto* cam = b->gameObject().AddComponent<ButtonCameraTask>();
        cam->numberBtn = b;
        cam->turnOnImg = lit;
        cam->numberTxt = t;
    }
    ng::ui::Text* info =
        DeviceText(e, f.body, "infoText", kInfo, 28, {{0.5f, 0}, kCentre, {0, 80}, {800, 50}});
    TaskHand* hand = TapHand(e, f, f.body, {0, -40});
    auto* p = f.root->AddComponent<CameraTaskPopup>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->buttonHolder = holder;
    p->infoText = info;
    return f.root;
}
