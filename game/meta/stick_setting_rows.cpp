/*
 * Turns button presses into edits of the saved stick settings and redraws the rows from the save.
 * Build creates the widgets and hands their pointers to the component. The listeners from OnCreate
 * each pass a small edit function to Change, which loads the settings, applies the edit, saves if
 * something differs and calls Refresh. The component keeps no copy of the settings, so the save
 * alone decides what is shown. The button pointers must be set before OnCreate runs, since it
 * skips null ones.
 */
#include "game/meta/stick_setting_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/match/stick_settings.h"
#include "game/meta/meta_popup_kit.h"

namespace {
constexpr const char* kModeCaptions[] = {"FIXED", "FOLLOW", "FLOAT"};
// Same order as kModeCaptions, the names in Build and the button array in Refresh; all four are
// matched by index, so a reordering must touch each of them.
constexpr JoystickMode kModes[] = {JoystickMode::Fixed, JoystickMode::Follow, JoystickMode::Floating};

// Falls back to default settings when there is no GameData, so Refresh can still draw the rows.
StickSettings Saved() {
    GameData* data = GameData::I();
    return data ? StickSettings::FromSave(data->Data) : StickSettings{};
}

// Changes the pressed sprite along with the normal one, so a button keeps its colour while held
// down.
void Paint(ng::ui::Button* b, bool chosen) {
    if (!b) return;
    const std::string colour = chosen ? "green" : "blue";
    if (auto* img = b->gameObject().GetComponent<ng::ui::Image>()) img->sprite = "ui/button_pill_" + colour;
    b->pressedSprite = "ui/button_pill_" + colour + "_pressed";
}

std::string Percent(float v) {
    // Rounds instead of truncating, so a float a hair under 0.15 still reads 15%.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// Snaps to the step grid so repeated presses land on round values.
float Stepped(float v, float step, float lo, float hi) {
    // A dead zone of 0.13 stepped up arrives as 0.18; 0.18 / 0.05 is 3.6, which rounds to 4 and
    // gives 0.20. The clamp comes last so that rounding cannot carry the result past a limit.
    return std::clamp(std::round(v / step) * step, lo, hi);
}

ng::GameObject* Plate(ng::Engine& e, ng::GameObject* parent, const std::string& name, float y, float height) {
    ng::GameObject* row = hud::Node(e, parent, name, {kit::kCentre, kit::kCentre, {0, y}, {600, height}});
    auto* plate = row->AddComponent<ng::ui::Image>();
    plate->sprite = "meta/row_plate";
    plate->type = ng::ui::Image::Type::Sliced;
    plate->border = {30, 30, 30, 30};
    plate->raycastTarget = false;
    return row;
}
}  // namespace

void StickSettingRows::OnCreate() {
    // The listeners hold a handle, not a plain pointer, so a press after the component is gone
    // does nothing.
    ng::Handle<StickSettingRows> self(this);
    // The edit is a plain function pointer, so the lambdas passed below must not capture anything.
    auto wire = [self](ng::ui::Button* b, void (*edit)(StickSettings&)) {
        if (!b) return;
        b->onClick.AddListener([self, edit] {
            if (StickSettingRows* r = self.Get()) r->Change(edit);
        });
    };
    wire(fixedButton, [](StickSettings& s) { s.mode = JoystickMode::Fixed; });
    wire(followButton, [](StickSettings& s) { s.mode = JoystickMode::Follow; });
    wire(floatingButton, [](StickSettings& s) { s.mode = JoystickMode::Floating; });
    wire(sizeDownButton, [](StickSettings& s) {
        s.size = Stepped(s.size - kSizeStep, kSizeStep, StickSettings::kMinSize, StickSettings::kMaxSize);
    });
    wire(sizeUpButton, [](StickSettings& s) {
        s.size = Stepped(s.size + kSizeStep, kSizeStep, StickSettings::kMinSize, StickSettings::kMaxSize);
    });
    wire(deadZoneDownButton, [](StickSettings& s) {
        s.deadZone = Stepped(s.deadZone - kDeadZoneStep, kDeadZoneStep, 0, StickSettings::kMaxDeadZone);
    });
    wire(deadZoneUpButton, [](StickSettings& s) {
        s.deadZone = Stepped(s.deadZone + kDeadZoneStep, kDeadZoneStep, 0, StickSettings::kMaxDeadZone);
    });
}

void StickSettingRows::OnEnable() {
    Refresh();
}

void StickSettingRows::Change(void (*edit)(StickSettings&)) {
    GameData* data = GameData::I();
    if (!data) return;
    StickSettings s = StickSettings::FromSave(data->Data);
    edit(s);
    // The save is read again to compare with, because s was edited in place. Pressing the mode
    // already chosen, for example, writes nothing.
    if (s != StickSettings::FromSave(data->Data)) {
        s.ToSave(data->Data);
        data->Save();
    }
    Refresh();
}

void StickSettingRows::Refresh() {
    const StickSettings s = Saved();
    ng::ui::Button* modes[] = {fixedButton, followButton, floatingButton};
    for (int i = 0; i < 3; ++i) Paint(modes[i], s.mode == kModes[i]);
    if (sizeText) sizeText->text = Percent(s.size);
    if (deadZoneText) deadZoneText->text = Percent(s.deadZone);
    // The small margin disables a button whose value is only a rounding error away from its limit.
    // It is far below either step size, so it never hides a real step.
    if (sizeDownButton) sizeDownButton->interactable = s.size > StickSettings::kMinSize + 1e-4f;
    if (sizeUpButton) sizeUpButton->interactable = s.size < StickSettings::kMaxSize - 1e-4f;
    if (deadZoneDownButton) deadZoneDownButton->interactable = s.deadZone > 1e-4f;
    if (deadZoneUpButton) deadZoneUpButton->interactable = s.deadZone < StickSettings::kMaxDeadZone - 1e-4f;
}

StickSettingRows* StickSettingRows::Build(ng::Engine& e, ng::GameObject* parent, float y, float rowStep,
                                          float rowHeight) {
    ng::GameObject* modeRow = Plate(e, parent, "stickModeRow", y, rowHeight);
    kit::InkLabel(e, modeRow, "caption", "STICK", 30, {{0, 0.5f}, {0, 0.5f}, {20, 0}, {120, 60}},
                  ng::ui::TextAnchor::MiddleLeft);
    ng::ui::Button* modeButtons[3] = {};
    const char* names[] = {"stickFixedButton", "stickFollowButton", "stickFloatingButton"};
    for (int i = 0; i < 3; ++i) {
        // Offsets run back from the row's right edge: -306, -158 and -10 for i = 0, 1, 2. Buttons
        // 142 wide placed 148 apart leave gaps of 6, and the leftmost starts 152 into the 600-wide
        // row, clear of the caption that ends at 140.
        modeButtons[i] = hud::PillButton(e, modeRow, names[i], "blue", kModeCaptions[i],
                                         {{1, 0.5f}, {1, 0.5f}, {-10 - (2 - i) * 148.0f, 0}, {142, 56}});
        if (auto* caption = modeButtons[i]->gameObject().GetComponentInChildren<ng::ui::Text>())
            caption->maxSize = 28;
    }

    // SIZE [-] 100% [+]   DEAD ZONE [-] 10% [+], across the row's 600 units.
    ng::GameObject* tuneRow = Plate(e, parent, "stickTuneRow", y - rowStep, rowHeight);
    struct Stepper {
        const char* caption;
        const char* down;
        const char* up;
        const char* value;
        float x, captionWidth;
    };
    const Stepper steppers[] = {
        {"SIZE", "stickSizeDown", "stickSizeUp", "stickSizeText", 20, 62},
        {"DEAD ZONE", "stickDeadZoneDown", "stickDeadZoneUp", "stickDeadZoneText", 300, 112}};
    ng::ui::Button* buttons[4] = {};
    ng::ui::Text* values[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Stepper& s = steppers[i];
        ng::ui::Text* caption = kit::InkLabel(e, tuneRow, std::string(s.value) + "Caption", s.caption, 22,
                                              {{0, 0.5f}, {0, 0.5f}, {s.x, 0}, {s.captionWidth, 50}},
                                              ng::ui::TextAnchor::MiddleLeft);
        caption->bestFit = true;
        caption->minSize = 14;
        caption->maxSize = 22;
        // Everything after the caption is placed from here. SIZE gives 20 + 62 + 2 = 84, so its
        // plus button spans 208 to 264, before the second group starts at 300. DEAD ZONE gives 414
        // and its plus button ends at 594, just inside the row's 600, so wider captions have
        // almost no room.
        const float left = s.x + s.captionWidth + 2;
        buttons[i * 2] =
            hud::PillButton(e, tuneRow, s.down, "yellow", "-", {{0, 0.5f}, {0, 0.5f}, {left, 0}, {56, 56}});
        // Created empty; Refresh fills in the percentage.
        values[i] =
            kit::InkLabel(e, tuneRow, s.value, "", 24, {{0, 0.5f}, {0, 0.5f}, {left + 60, 0}, {64, 50}});
        buttons[i * 2 + 1] = hud::PillButton(e, tuneRow, s.up, "yellow", "+",
                                             {{0, 0.5f}, {0, 0.5f}, {left + 124, 0}, {56, 56}});
    }

    // The component sits on the parent, not on either row, as it serves both.
    auto* rows = parent->AddComponent<StickSettingRows>();
    rows->fixedButton = modeButtons[0];
    rows->followButton = modeButtons[1];
    rows->floatingButton = modeButtons[2];
    // The loop stored each stepper's minus button at i * 2 and its plus button at i * 2 + 1, so 0
    // and 1 belong to SIZE, 2 and 3 to DEAD ZONE.
    rows->sizeDownButton = buttons[0];
    rows->sizeUpButton = buttons[1];
    rows->deadZoneDownButton = buttons[2];
    rows->deadZoneUpButton = buttons[3];
    rows->sizeText = values[0];
    rows->deadZoneText = values[1];
    return rows;
}
