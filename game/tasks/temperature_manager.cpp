/*
 * Runs a popup where the player steps a temperature up or down until it meets a dealt target.
 * Creation deals the target and a start value to one side of it, and the first start wires the two
 * hold buttons. Taps and held repeats both end in Step, which shows the stored value, compares it
 * with the target, and then either closes the popup or moves the value. That order of show,
 * compare and move also decides the tap count that DumpPuzzle reports.
 */
#include "game/tasks/temperature_manager.h"

#include <algorithm>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_clock.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {

// The short local time pattern ("9:41 PM"), by the game's clock.
std::string ShortTime() {
    const std::time_t now = GameClock::Now();
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Hours 0 and 12 both leave a remainder of 0 and are shown as 12, so midnight reads 12 AM and
    // noon 12 PM, while 13 becomes 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d %s", hour12, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

// A uniform integer in [lo, hi]; when the range is empty, `empty`.
int Between(ng::Engine& e, int lo, int hi, int empty) {
    // Range leaves out its upper bound, hence hi + 1. The empty case is real: a target dealt at
    // either limit has no room for a start value beyond it.
    return hi < lo ? empty : e.random().Range(lo, hi + 1);
}

}  // namespace

void TemperatureManager::OnCreate() {
    TaskPopup::OnCreate();
    Deal();
}

// The start value is drawn from one side of the target, chosen with even odds: up to 20 below or
// up to 19 above, cut to the limits. With a target of 12 the lower side is 5 to 11 and the upper
// side 13 to 31. With a target of 5 the lower side is empty, so the start equals the target and
// the first tap closes the popup.
void TemperatureManager::Deal() {
    ng::Engine& e = engine();
    temperatureRandom = Between(e, minTemperature, maxTemperature, minTemperature);
    if (temperatureText) temperatureText->text = std::to_string(temperatureRandom);
    if (e.random().Range(1, 3) == 1)
        progressTemperatureRandom = Between(e, std::max(minTemperature, temperatureRandom - 20),
                                            temperatureRandom - 1, temperatureRandom);
    else
        progressTemperatureRandom = Between(
            e, temperatureRandom + 1, std::min(temperatureRandom + 19, maxTemperature), temperatureRandom);
    if (progressTemperatureText) progressTemperatureText->text = std::to_string(progressTemperatureRandom);
    if (timeText) timeText->text = "TIME  " + ShortTime();
    // The mode follows the target, not the current value, so it stays fixed while the player
    // steps: up to 9 is cold, 10 to 24 cool, 25 and above hot.
    if (temperatureRatingText)
        temperatureRatingText->text = temperatureRandom <= 9    ? "MODE COLD"
                                      : temperatureRandom <= 24 ? "MODE COOL"
                                                                : "MODE HOT";
}

void TemperatureManager::OnFirstStart() {
    // The listeners hold a handle and look the popup up when they fire, so a call that arrives
    // after it is destroyed does nothing.
    ng::Handle<TemperatureManager> self(this);
    if (upButton) {
        upButton->onClick.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->OnClickButtonUp();
        });
        upButton->onDown.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->ButtonDown2();
        });
        upButton->onUp.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->ButtonUp2();
        });
    }
    if (downButton) {
        downButton->onClick.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->OnClickButtonDown();
        });
        downButton->onDown.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->ButtonDown1();
        });
        downButton->onUp.AddListener([self] {
            if (TemperatureManager* t = self.Get()) t->ButtonUp1();
        });
    }
}

// The comparison uses the value from before the move, so reaching the target takes one more call
// to be noticed. With target 20 and start 18, the first call up shows 18 and stores 19, the second
// shows 19 and stores 20, and the third shows 20 and closes. The closing call neither moves the
// value nor plays the click sound.
bool TemperatureManager::Step(int direction) {
    if (progressTemperatureText) progressTemperatureText->text = std::to_string(progressTemperatureRandom);
    if (progressTemperatureRandom == temperatureRandom) {
        Close();
        return true;
    }
    progressTemperatureRandom += direction;
    PlaySound("ClickMiniTaskBtn");
    return false;
}

void TemperatureManager::OnClickButtonUp() {
    if (closing()) return;
    // Posted for taps only; held repeats call Step directly and do not raise this event.
    EventDispatcherExtension::PostEvent(this, EventID::DoneTutMiniTask);
    Step(+1);
}

void TemperatureManager::OnClickButtonDown() {
    if (closing()) return;
    EventDispatcherExtension::PostEvent(this, EventID::DoneTutMiniTask);
    Step(-1);
}

ng::Routine TemperatureManager::Repeat(int direction) {
    // A reference to the member rather than a copy, so clearing it below also reaches later
    // presses: ButtonDown2 reads check2 and ButtonDown1 reads check1.
    bool& flag = direction > 0 ? check2 : check1;
    while (flag) {
        // Waiting before the first step leaves a short press to the click handler: if the button
        // comes up within the interval, the routine is stopped before it has stepped.
        co_await ng::WaitRealSeconds{kRepeatSeconds};
        // A tap can close the popup during the wait, so this is tested after it, before Step could
        // call Close a second time.
        if (closing()) co_return;
        if (Step(direction)) {
            flag = false;
            co_return;
        }
    }
}

void TemperatureManager::ButtonDown2() {
    // The routine's name is what ButtonUp2 stops it by, so the strings must match. Up and down use
    // separate names, and releasing one button leaves the other's repeat running.
    StartRoutine(Repeat(+1), "Up");
    if (!check2) StopRoutine("Up");
}

void TemperatureManager::ButtonUp2() {
    StopRoutine("Up");
}

void TemperatureManager::ButtonDown1() {
    StartRoutine(Repeat(-1), "Down");
    if (!check1) StopRoutine("Down");
}

void TemperatureManager::ButtonUp1() {
    StopRoutine("Down");
}

void TemperatureManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["minTemperature"] = minTemperature;
    out["maxTemperature"] = maxTemperature;
    out["temperatureRandom"] = temperatureRandom;
    out["progressTemperatureRandom"] = progressTemperatureRandom;
    out["shown"] = progressTemperatureText ? progressTemperatureText->text : std::string();
    out["temperatureRatingText"] = temperatureRatingText ? temperatureRatingText->text : std::string();
    // Taps until the display reads the target and the popup closes.
    const int steps = std::abs(temperatureRandom - progressTemperatureRandom);
    out["tapsToClose"] = steps + 1;
    out["direction"] = temperatureRandom >= progressTemperatureRandom ? "up" : "down";
}

ng::GameObject* TemperatureManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "ChangeTemperaturePopup", "SET THE TEMPERATURE");
    ng::GameObject* unit = hud::Node(e, f.body, "thermostat", {kCentre, kCentre, {-90, -30}, {560, 420}});
    hud::Picture(e, unit, "thermostatImage", "tasks/ui/thermostat", {kCentre, kCentre, {0, 0}, {560, 420}})
        ->preserveAspect = false;
    ng::ui::Text* rating = DeviceText(e, unit, "temperatureRatingText", "", 26,
                                      {kCentre, kCentre, {-110, 150}, {260, 40}}, kLitGreen);
    ng::ui::Text* time =
        DeviceText(e, unit, "timeText", "", 24, {kCentre, kCentre, {130, 150}, {240, 40}}, kOffWhite);
    DeviceText(e, unit, "nowLabel", "NOW", 24, {kCentre, kCentre, {-130, 90}, {200, 36}}, kOffWhite);
    ng::ui::Text* now = DeviceText(e, unit, "progressTemperatureText", "", 110,
                                   {kCentre, kCentre, {-130, -10}, {240, 150}}, kOffWhite);
    DeviceText(e, unit, "targetLabel", "SET TO", 24, {kCentre, kCentre, {130, 90}, {200, 36}},
               hud::kDoneYellow);
    ng::ui::Text* target = DeviceText(e, unit, "temperatureText", "", 110,
                                      {kCentre, kCentre, {130, -10}, {240, 150}}, hud::kDoneYellow);
    DeviceText(e, unit, "unit", "°C", 30, {kCentre, kCentre, {0, -120}, {100, 40}}, kOffWhite);
    // Both buttons share this builder and differ in name, sprite and height. Centres at 60 and
    // -120 with 150-unit boxes leave a gap of 30 between them.
    auto holdButton = [&](const std::string& name, const std::string& sprite, float y) {
        ng::GameObject* o = hud::Node(e, f.body, name, {kCentre, kCentre, {330, y}, {150, 150}});
        auto* img = o->AddComponent<ng::ui::Image>();
        img->sprite = sprite;
        img->preserveAspect = true;
        auto* b = o->AddComponent<HoldButton>();
        b->targetGraphic = img;
        b->pressedColor = ng::Color::Hex(0xd8d2e6);
        return b;
    };
    HoldButton* up = holdButton("btnUp", "tasks/ui/arrow_up", 60);
    HoldButton* down = holdButton("btnDown", "tasks/ui/arrow_down", -120);
    TaskHand* hand = TapHand(e, f, &up->gameObject(), {30, -30});
    auto* p = f.root->AddComponent<TemperatureManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->temperatureText = target;
    p->progressTemperatureText = now;
    p->temperatureRatingText = rating;
    p->timeText = time;
    p->upButton = up;
    p->downButton = down;
    return f.root;
}
