// Rect transforms, the canvas scaler with safe areas, layout groups and image fills.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using ng::Vec2;
using ng::Vec3;
using ng::ui::RectTransform;

namespace {

struct LayoutTest : ngtest::UiFixture {
    Vec2 Corner(RectTransform& rt, int i) {
        Vec3 c[4];
        rt.GetWorldCorners(c);
        return c[i].xy();
    }
};

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInWindowPixels) {
    // Stretched over the canvas with a 10-unit margin: corners are window pixels, y up.
    RectTransform& panel = ng::ui::EnsureRect(*Rect("panel", nullptr, {}, {}));
    panel.Stretch();
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-30, -40});
    ExpectNear(Corner(panel, 0), {10, 20});
    ExpectNear(Corner(panel, 2), {1250, 680});
    EXPECT_EQ(panel.size(), (Vec2{1240, 660}));

    // A child pinned to the panel's top-right corner by its own top-right corner.
    RectTransform& badge = ng::ui::EnsureRect(*Rect("badge", &panel.gameObject(), {}, {50, 30}));
    badge.Place({1, 1}, {1, 1}, {-5, -5}, {50, 30});
    ExpectNear(Corner(badge, 2), {1245, 675});

    // Moving the pivot while keeping the place changes anchoredPosition, not the corners.
    const Vec2 before = Corner(badge, 0);
    badge.SetPivotKeepPlace({0, 0});
    ExpectNear(Corner(badge, 0), before);
    ExpectNear(badge.anchoredPosition(), {-55, -35});
}

TEST_F(LayoutTest, WorldToLocalIsRelativeToThePivotAndFailsOnZeroScale) {
    RectTransform& r = ng::ui::EnsureRect(*Rect("r", nullptr, {100, 0}, {200, 100}));
    r.SetPivotKeepPlace({1, 0});
    Vec2 local;
    ASSERT_TRUE(r.WorldToLocal({640 + 200, 360 - 50}, local));  // its lower-right corner
    ExpectNear(local, {0, 0});
    r.transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(r.WorldToLocal({700, 300}, local));
}

struct ScreenCase {
    const char* name;
    Vec2 window;
    ng::ui::CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;
    Vec2 canvasSize;
};

TEST_F(LayoutTest, CanvasScalerAtPhoneAndTabletShapes) {
    using M = ng::ui::CanvasScaler::ScreenMatchMode;
    const ScreenCase cases[] = {
        {"16:9", {1920, 1080}, M::Expand, 0, 1.5f, {1280, 720}},
        {"19.5:9", {2340, 1080}, M::Expand, 0, 1.5f, {1560, 720}},
        {"4:3", {1024, 768}, M::Expand, 0, 0.8f, {1280, 960}},
        {"4:3 shrink", {1024, 768}, M::Shrink, 0, 768.0f / 720, {960, 720}},
        {"19.5:9 match height", {2340, 1080}, M::MatchWidthOrHeight, 1, 1.5f, {1560, 720}},
        {"19.5:9 halfway", {2340, 1080}, M::MatchWidthOrHeight, 0.5f, std::sqrt(2340.0f / 1280 * 1.5f), {}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        input->SetWindowSize(static_cast<int>(c.window.x), static_cast<int>(c.window.y));
        ui->Layout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
        if (c.canvasSize.x > 0) ExpectNear(canvas->rootRect().size(), c.canvasSize, 0.05f);
        // Whatever the shape, the canvas covers the window exactly.
        RectTransform& root = *canvasObject->GetComponent<RectTransform>();
        ExpectNear(Corner(root, 0), {0, 0}, 0.05f);
        ExpectNear(Corner(root, 2), c.window, 0.05f);
    }
}

TEST_F(LayoutTest, SafeAreaFitterKeepsContentOutOfTheNotch) {
    input->SetWindowSize(2340, 1080);
    ui->SetSafeArea({132, 0, 0, 63});  // notch on the left, home bar at the bottom
    ng::GameObject* safe = Rect("safe", nullptr, {}, {});
    safe->AddComponent<ng::ui::SafeAreaFitter>();
    RectTransform& stickArea = ng::ui::EnsureRect(*Rect("stick", safe, {}, {200, 200}));
    stickArea.Place({0, 0}, {0, 0}, {0, 0}, {200, 200});
    Frame();
    RectTransform& s = *safe->GetComponent<RectTransform>();
    ExpectNear(Corner(s, 0), {132, 63}, 0.05f);
    ExpectNear(Corner(s, 2), {2340, 1080}, 0.05f);
    // The stick's corner sits at the safe corner, and its size is in canvas units (scale 1.5).
    ExpectNear(Corner(stickArea, 0), {132, 63}, 0.05f);
    ExpectNear(Corner(stickArea, 2), {132 + 300, 63 + 300}, 0.05f);
}

TEST_F(LayoutTest, LayoutGroupsPlaceActiveChildrenInRowsColumnsAndGrids) {
    ng::GameObject* col = Rect("col", nullptr, {}, {300, 10});
    auto* v = col->AddComponent<ng::ui::VerticalLayoutGroup>();
    v->padding = {10, 10, 5, 5};
    v->spacing = 4;
    v->fitHeight = true;
    RectTransform* a = &ng::ui::EnsureRect(*Rect("a", col, {}, {100, 40}));
    ng::GameObject* hidden = Rect("hidden", col, {}, {100, 40});
    hidden->SetActive(false);
    RectTransform* b = &ng::ui::EnsureRect(*Rect("b", col, {}, {80, 20}));
    Frame();
    RectTransform& c = *col->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(c.size().y, 5 + 40 + 4 + 20 + 5);
    const Vec2 top = Corner(c, 3);  // upper-left
    ExpectNear(Corner(*a, 3), top + Vec2{10, -5});
    ExpectNear(Corner(*b, 3), top + Vec2{10, -5 - 40 - 4});

    ng::GameObject* gridObj = Rect("grid", nullptr, {}, {330, 10});
    auto* g = gridObj->AddComponent<ng::ui::GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->cellSpacing = {10, 6};
    g->fitHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&ng::ui::EnsureRect(*Rect("c", gridObj, {}, {1, 1})));
    Frame();
    RectTransform& gr = *gridObj->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(gr.size().y, 3 * 50 + 2 * 6);  // 3 columns fit in 330: 7 cells make 3 rows
    const Vec2 gtop = Corner(gr, 3);
    ExpectNear(Corner(*cells[4], 3), gtop + Vec2{110, -56});
    EXPECT_EQ(cells[6]->size(), (Vec2{100, 50}));
}

// A canvas holding a layout group settles: once laid out it is not walked again until something
// it reads changes, a group's plain settings included; spinning or scaling a child is not that.
TEST_F(LayoutTest, AStillGroupSettlesAndASettingChangeLaysItOutAgain) {
    ng::GameObject* row = Rect("row", nullptr, {}, {300, 40});
    auto* h = row->AddComponent<ng::ui::HorizontalLayoutGroup>();
    h->spacing = 4;
    RectTransform* a = &ng::ui::EnsureRect(*Rect("a", row, {}, {50, 40}));
    RectTransform* b = &ng::ui::EnsureRect(*Rect("b", row, {}, {50, 40}));
    for (int i = 0; i < 3; ++i) Frame();
    const uint64_t settled = ng::Transform::LayoutEpoch();
    Frame();
    EXPECT_EQ(ng::Transform::LayoutEpoch(), settled);
    a->transform().SetLocalScale({1.2f, 1.2f, 1});
    b->transform().SetLocalRotation(15);
    Frame();
    EXPECT_EQ(ng::Transform::LayoutEpoch(), settled);
    a->transform().SetLocalScale({1, 1, 1});
    b->transform().SetLocalRotation(0);

    h->spacing = 20;
    Frame();
    Frame();
    EXPECT_NEAR(Corner(*b, 3).x - Corner(*a, 3).x, 50 + 20, 0.01f);
}

TEST(ImageFill, PolygonsCoverTheFilledShare) {
    using F = ng::ui::Image::FillMethod;
    auto area = [](const std::vector<Vec2>& p) {
        float a = 0;
        for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
        return std::fabs(a) * 0.5f;
    };
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(amount);
        EXPECT_NEAR(area(ng::ui::Image::FillPolygon(F::Horizontal, 1, true, amount)), amount, 1e-4f);
        EXPECT_NEAR(area(ng::ui::Image::FillPolygon(F::Vertical, 0, true, amount)), amount, 1e-4f);
    }
    // Radial fills share out the angle; each eighth of the turn covers an eighth of the square.
    for (float amount : {0.125f, 0.25f, 0.625f, 1.0f})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false})
                EXPECT_NEAR(area(ng::ui::Image::FillPolygon(F::Radial360, origin, cw, amount)), amount,
                            1e-4f);
    auto last =
        ng::ui::Image::FillPolygon(F::Radial360, 1, false, 0.1f).back();  // from the right, anticlockwise
    EXPECT_NEAR(ng::math::AngleDeg(last - Vec2{0.5f, 0.5f}), 36.0f, 1e-3f);
    EXPECT_TRUE(ng::ui::Image::FillPolygon(F::Radial360, 0, true, 0).empty());
    // A quarter from the top going clockwise covers the upper-right quadrant.
    auto q = ng::ui::Image::FillPolygon(F::Radial360, 2, true, 0.25f);
    for (Vec2 p : q) {
        EXPECT_GE(p.x, 0.5f - 1e-4f);
        EXPECT_GE(p.y, 0.5f - 1e-4f);
    }
}

}  // namespace
