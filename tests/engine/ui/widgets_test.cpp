// Sliders, toggles and input fields worked through fingers and typed text.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using ng::Vec2;

namespace {

struct WidgetsTest : ngtest::UiFixture {};

TEST_F(WidgetsTest, SliderFollowsTheFingerAndSnapsToWholeNumbers) {
    ng::ui::Image* bg = Img("slider", nullptr, {0, 0}, {400, 40});
    auto* slider = bg->gameObject().AddComponent<ng::ui::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    ng::GameObject* fillArea = Rect("area", &bg->gameObject(), {}, {});
    // The fill area is stretched over the whole slider so the fill's width can be read against
    // 400.
    fillArea->GetComponent<ng::ui::RectTransform>()->Stretch();
    ng::GameObject* fill = Rect("fill", fillArea, {}, {});
    slider->fillRect = fill->GetComponent<ng::ui::RectTransform>();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    Down({100, 0});  // three quarters along
    // The slider is centred on x = 0 and 400 wide, so it runs from -200 to 200. A finger at 100 is
    // (100 + 200) / 400 = 0.75 of the way, which gives 7.5 on a 0 to 10 range and a fill of 300.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    EXPECT_NEAR(slider->fillRect->size().x, 300, 0.01f);
    Move({-250, 0});  // past the left end
    EXPECT_EQ(slider->value(), 0);
    Up({-250, 0});
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    // Lifting the finger where it already was, and turning on wholeNumbers at 0, add no entry.
    // SetValue does notify, and it passes the rounded 3 rather than 3.4.
    EXPECT_EQ(changes, (std::vector<float>{7.5f, 0, 3}));
}

TEST_F(WidgetsTest, ToggleFlipsOnTapAndShowsItsTick) {
    ng::ui::Image* box = Img("toggle", nullptr, {}, {60, 60});
    auto* toggle = box->gameObject().AddComponent<ng::ui::Toggle>();
    toggle->graphic = Img("tick", &box->gameObject(), {}, {40, 40});
    // The tick lies over the middle of the box, where the tap lands, so it must not be the one
    // that is hit.
    toggle->graphic->raycastTarget = false;
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    Frame();
    EXPECT_FALSE(toggle->graphic->gameObject().activeSelf());
    Tap({0, 0});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->gameObject().activeSelf());
    toggle->SetIsOnWithoutNotify(false);
    // Only the tap counts. The silent setter turned the toggle off without calling the listener.
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextUpToItsLimitInCharacters) {
    ng::ui::Image* frame = Img("nameField", nullptr, {0, 100}, {400, 60});
    auto* field = frame->gameObject().AddComponent<ng::ui::InputField>();
    ng::GameObject* label = Rect("label", &frame->gameObject(), {}, {380, 50});
    field->textComponent = label->AddComponent<ng::ui::Text>();
    // The limit counts characters, not bytes. The two Chinese characters take three bytes each in
    // UTF-8, so counting bytes would leave no room for "Pip". Counted as characters, 2 + 3 leaves
    // one place, and "kin" gives only its "k".
    field->characterLimit = 6;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Img("elsewhere", nullptr, {0, -200}, {100, 100});

    Tap({0, 100});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(input->textInputActive());
    input->InjectText("玩家");
    Frame();
    input->InjectText("Pip");
    Frame();
    input->InjectText("kin");  // only one more character fits
    Frame();
    EXPECT_EQ(field->text(), "玩家Pipk");
    input->InjectKey("Backspace", true);
    input->InjectKey("Backspace", false);
    Frame();
    EXPECT_EQ(field->text(), "玩家Pip");
    input->InjectComposition("ni");
    Frame();
    // Looks for the text inside the label instead of comparing the whole, so anything else shown
    // there during editing does not matter.
    EXPECT_NE(field->textComponent->text.find("玩家Pipni"), std::string::npos);  // the IME's word shows

    Tap({0, -200});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input->textInputActive());
    // The unfinished "ni" was never part of the field's text, so losing focus drops it from both
    // the result and the label.
    EXPECT_EQ(ended, "玩家Pip");
    EXPECT_EQ(field->textComponent->text, "玩家Pip");
}

TEST_F(WidgetsTest, SpriteSwapShowsThePressedLookWhileHeld) {
    ng::ui::Image* img = Img("btn", nullptr, {}, {200, 80});
    img->sprite = "ui/button_pill_green";
    auto* b = img->gameObject().AddComponent<ng::ui::Button>();
    b->transition = ng::ui::Selectable::Transition::SpriteSwap;
    b->pressedSprite = "ui/button_pill_green_pressed";
    Down({0, 0});
    EXPECT_EQ(img->sprite, "ui/button_pill_green_pressed");
    Up({0, 0});
    EXPECT_EQ(img->sprite, "ui/button_pill_green");
}

}  // namespace
