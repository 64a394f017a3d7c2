// The UI drawn through the render system's overlay pass on the software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/render_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using ng::Vec2;

namespace {

struct DrawTest : ngtest::UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        ng::render::RenderSettings s;
        s.headless = true;
        s.width = 320;
        s.height = 180;
        rs = engine.AddSystem<ng::render::RenderSystem>(s);
        ASSERT_TRUE(rs->ok());
        input->SetWindowSize(320, 180);
        scaler->referenceResolution = {320, 180};
        ng::ui::Image* bg = Img("bg", nullptr, {}, {});
        bg->rectTransform().Stretch();
        bg->color = ng::Color::Black();
    }
    ng::render::Image Draw() {
        Frame();
        rs->DrawFrame(engine);
        return rs->graphics().ReadPixels();
    }
    // Pixel at a canvas point given from the centre, y up.
    static ng::render::Image::Pixel At(const ng::render::Image& img, Vec2 c) {
        return img.At(static_cast<int>(160 + c.x), static_cast<int>(90 - c.y));
    }
    ng::render::RenderSystem* rs = nullptr;
};

TEST_F(DrawTest, ImagesFillsAndMasksLandWhereTheirRectanglesAre) {
    ng::ui::Image* red = Img("red", nullptr, {-100, 40}, {40, 40});
    red->color = ng::Color{1, 0, 0, 1};
    ng::ui::Image* bar = Img("bar", nullptr, {0, -40}, {100, 20});
    bar->color = ng::Color{0, 1, 0, 1};
    bar->type = ng::ui::Image::Type::Filled;
    bar->fillAmount = 0.5f;
    ng::GameObject* view = Rect("view", nullptr, {100, 40}, {40, 40});
    view->AddComponent<ng::ui::RectMask>();
    ng::ui::Image* big = Img("big", view, {0, 0}, {100, 100});
    big->color = ng::Color{0, 0, 1, 1};

    auto img = Draw();
    ASSERT_FALSE(img.empty());
    EXPECT_GT(At(img, {-100, 40}).r, 200);
    EXPECT_LT(At(img, {-100, 0}).r, 30);
    EXPECT_GT(At(img, {-30, -40}).g, 200);  // left half of the bar
    EXPECT_LT(At(img, {30, -40}).g, 30);    // right half is empty
    EXPECT_GT(At(img, {100, 40}).b, 200);
    EXPECT_LT(At(img, {100, 75}).b, 30);  // clipped by the mask
}

TEST_F(DrawTest, TextsAndCanvasGroupOpacityShow) {
    if (!ui->fonts().available()) GTEST_SKIP() << "no fonts installed";
    ng::GameObject* label = Rect("label", nullptr, {0, 0}, {300, 60});
    auto* t = label->AddComponent<ng::ui::Text>();
    t->text = "成功!!! WIN";
    t->fontSize = 40;
    t->color = ng::Color::White();
    auto img = Draw();
    int bright = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 10; x < 310; ++x) bright += img.At(x, y).Luma() > 128;
    EXPECT_GT(bright, 200);

    label->AddComponent<ng::ui::CanvasGroup>()->alpha = 0;
    img = Draw();
    bright = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 10; x < 310; ++x) bright += img.At(x, y).Luma() > 128;
    EXPECT_EQ(bright, 0);
}

// At a canvas scale that is not a whole number, glyph widths do not scale with the size: a best fit
// chosen in canvas units must still fit on its line when drawn at the screen's pixel size.
struct ScaledTextTest : ngtest::UiFixture {};

TEST_F(ScaledTextTest, ABestFitLabelStaysOnItsLineAtAScaleThatIsNotWhole) {
    if (!ui->fonts().available()) GTEST_SKIP() << "no fonts installed";
    constexpr float kScale = 1.125f;  // 4:3 over a 16:9 reference
    ng::render::RenderSettings s;
    s.headless = true;
    s.width = 360;
    s.height = 450;
    auto* rs = engine.AddSystem<ng::render::RenderSystem>(s);
    ASSERT_TRUE(rs->ok());
    input->SetWindowSize(360, 450);
    scaler->referenceResolution = {320, 400};
    ng::ui::Image* bg = Img("bg", nullptr, {}, {});
    bg->rectTransform().Stretch();
    bg->color = ng::Color::Black();
    // Labels one line high and of many widths, so that some best fit lands just under its width.
    constexpr int kLabels = 10;
    constexpr float kRowHeight = 20, kPitch = 36;
    for (int i = 0; i < kLabels; ++i) {
        const float y = 180 - kPitch * static_cast<float>(i);
        auto* t = Rect("label" + std::to_string(i), nullptr, {0, y},
                       {150 + 10.0f * static_cast<float>(i), kRowHeight})
                      ->AddComponent<ng::ui::Text>();
        t->text = "New skins every week: tap to see!";
        t->bestFit = true;
        t->minSize = 4;
        t->maxSize = 40;
        t->color = ng::Color::White();
    }
    Frame();
    rs->DrawFrame(engine);
    const ng::render::Image img = rs->graphics().ReadPixels();
    ASSERT_FALSE(img.empty());
    for (int i = 0; i < kLabels; ++i) {
        SCOPED_TRACE(i);
        const float centre = 225 - (180 - kPitch * static_cast<float>(i)) * kScale;
        int inside = 0, outside = 0;
        for (int y = 0; y < 450; ++y) {
            const float dy = std::abs(static_cast<float>(y) + 0.5f - centre);
            if (dy > kPitch * kScale / 2) continue;  // the next label's band
            for (int x = 0; x < 360; ++x)
                if (img.At(x, y).Luma() > 128) (dy <= kRowHeight * kScale / 2 + 1 ? inside : outside) += 1;
        }
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0) << "a second line spills out of the label";
    }
}

}  // namespace
