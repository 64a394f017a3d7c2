// Fingers reach the top-most widget that takes them: drawing order, blocking, sorting overrides,
// canvas groups, drags that take presses away, several fingers at once.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using ng::Vec2;

namespace {

struct PointerRoutingTest : ngtest::UiFixture {
    struct Counted {
        ng::ui::Button* button;
        int clicks = 0;
    };
    // A button made of a coloured image; counts its clicks.
    ng::ui::Button* MakeButton(const std::string& name, ng::GameObject* parent, Vec2 pos, Vec2 size,
                               int* clicks) {
        ng::ui::Image* img = Img(name, parent, pos, size);
        auto* b = img->gameObject().AddComponent<ng::ui::Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerRoutingTest, ATapClicksOnlyWhenReleasedOverTheSameButton) {
    int clicks = 0;
    ng::ui::Button* b = MakeButton("btn", nullptr, {0, 0}, {200, 100}, &clicks);
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);

    Down({10, 10});
    EXPECT_TRUE(b->isPressed());
    Move({150, 10});  // off the button: nothing drags, so the press stays but the finger left
    Up({150, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());

    b->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, TheLaterSiblingIsOnTopAndABlockerWithoutHandlersSwallowsTheTap) {
    int under = 0, over = 0;
    MakeButton("under", nullptr, {0, 0}, {200, 100}, &under);
    MakeButton("over", nullptr, {50, 0}, {200, 100}, &over);
    Tap({0, 0});  // both cover this point
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
    Tap({-80, 0});  // only the lower one
    EXPECT_EQ(under, 1);

    // A full-screen dark overlay: a raycast target with no handler.
    ng::ui::Image* overlay = Img("overlay", nullptr, {}, {});
    overlay->rectTransform().Stretch();
    overlay->color = ng::Color{0, 0, 0, 0.6f};
    Tap({-80, 0});
    EXPECT_EQ(under, 1);

    // Made touch-transparent, by its own flag or by a canvas group above it.
    overlay->raycastTarget = false;
    Tap({-80, 0});
    EXPECT_EQ(under, 2);
    overlay->raycastTarget = true;
    overlay->gameObject().AddComponent<ng::ui::CanvasGroup>()->blocksRaycasts = false;
    Tap({-80, 0});
    EXPECT_EQ(under, 3);
}

TEST_F(PointerRoutingTest, ANestedCanvasWithItsOwnOrderLiftsOneButtonAboveTheOverlay) {
    int hand = 0, other = 0;
    ng::ui::Button* handButton = MakeButton("hand", nullptr, {300, -200}, {120, 120}, &hand);
    MakeButton("other", nullptr, {-300, -200}, {120, 120}, &other);
    ng::ui::Image* overlay = Img("overlay", nullptr, {}, {});
    overlay->rectTransform().Stretch();
    Tap({300, -200});
    EXPECT_EQ(hand, 0);

    auto* lifted = handButton->gameObject().AddComponent<ng::ui::Canvas>();
    lifted->overrideSorting = true;
    lifted->sortingOrder = 10;
    Tap({300, -200});
    Tap({-300, -200});
    EXPECT_EQ(hand, 1);
    EXPECT_EQ(other, 0);
    // It is drawn last too.
    ui->RebuildDrawList();
    EXPECT_EQ(ui->drawList().back().graphic, handButton->gameObject().GetComponent<ng::ui::Graphic>());

    // A nested canvas without the override keeps its parent's order.
    lifted->overrideSorting = false;
    Tap({300, -200});
    EXPECT_EQ(hand, 1);
}

TEST_F(PointerRoutingTest, EachFingerIsRoutedOnItsOwn) {
    int a = 0, b = 0;
    MakeButton("a", nullptr, {-300, 0}, {200, 200}, &a);
    ng::ui::Button* bb = MakeButton("b", nullptr, {300, 0}, {200, 200}, &b);
    Down({-300, 0}, 0);
    Down({300, 0}, 1);
    EXPECT_TRUE(bb->isPressed());
    Up({300, 0}, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    Up({-300, 0}, 0);
    EXPECT_EQ(a, 1);
}

TEST_F(PointerRoutingTest, ADragInAScrollViewTakesThePressFromItsButtonAndGlidesOn) {
    ng::ui::Image* view = Img("view", nullptr, {0, 0}, {400, 300});
    view->gameObject().AddComponent<ng::ui::RectMask>();
    auto* scroll = view->gameObject().AddComponent<ng::ui::ScrollRect>();
    ng::GameObject* content = Rect("content", &view->gameObject(), {}, {400, 1200});
    auto& crt = *content->GetComponent<ng::ui::RectTransform>();
    crt.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 1200});  // top edge at the view's top
    scroll->content = &crt;
    int clicks = 0, hidden = 0;
    MakeButton("row", content, {0, 500}, {300, 100}, &clicks);  // canvas y 50, inside the view
    MakeButton("far", content, {0, 200}, {300, 100}, &hidden);  // canvas y -250, below the view
    Frame();

    // Outside the mask nothing is hit, even though the button is there.
    Tap({0, -250});
    EXPECT_EQ(hidden, 0);
    // Inside, a tap that does not move is a click.
    Tap({0, 50});
    EXPECT_EQ(clicks, 1);

    Down({0, 50});
    for (int i = 1; i <= 6; ++i) Move({0, 50.0f + 30.0f * static_cast<float>(i)});
    EXPECT_NEAR(crt.anchoredPosition().y, 180, 0.5f);  // every move, the first one included
    Up({0, 230});
    EXPECT_EQ(clicks, 1);
    const float released = crt.anchoredPosition().y;
    Run(0.5);
    EXPECT_GT(crt.anchoredPosition().y, released + 50);  // inertia
    Run(3);
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    EXPECT_LE(crt.anchoredPosition().y, 900 + 0.01f);  // never past the bottom end (1200 - 300)
}

TEST_F(PointerRoutingTest, SmallWidgetsTakeTouchesOnAGrownSquareButNeverFromAnotherWidget) {
    // 720-pixel window: a tenth of it is 72 pixels.
    ui->minTouchTargetFraction = 0.1f;
    Img("backdrop", nullptr, {0, 0}, {1280, 720});  // a blocker under everything
    int small = 0, neighbour = 0, big = 0;
    MakeButton("small", nullptr, {0, 0}, {40, 40}, &small);
    MakeButton("neighbour", nullptr, {50, 0}, {40, 40}, &neighbour);
    MakeButton("big", nullptr, {-300, 0}, {120, 120}, &big);
    struct Case {
        Vec2 at;
        int small, neighbour, big;
    };
    const Case cases[] = {
        {{0, 0}, 1, 0, 0},      // on it
        {{-30, 0}, 1, 0, 0},    // 10 px outside: inside its 72-pixel square
        {{0, 34}, 1, 0, 0},     // above it, inside the square
        {{0, 40}, 0, 0, 0},     // beyond the square: the backdrop swallows it
        {{30, 0}, 0, 1, 0},     // on the neighbour: a real hit beats the small one's margin
        {{-300, 65}, 0, 0, 0},  // big enough already: no margin
        {{-300, 55}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        small = neighbour = big = 0;
        Tap(c.at);
        EXPECT_EQ(small, c.small) << c.at.x << "," << c.at.y;
        EXPECT_EQ(neighbour, c.neighbour) << c.at.x << "," << c.at.y;
        EXPECT_EQ(big, c.big) << c.at.x << "," << c.at.y;
    }
    ui->minTouchTargetFraction = 0;
    small = 0;
    Tap({-30, 0});
    EXPECT_EQ(small, 0);  // off: exact rectangles only
}

}  // namespace
