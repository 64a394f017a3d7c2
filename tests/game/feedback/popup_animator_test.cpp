// Popup open and close animations, click blocking, pauses; toasts; the small UI components.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ui/ui_animator.h"
#include "game/feedback/toast_mgr.h"
#include "game/feedback/ui_small_components.h"
#include "support/meta_ui_fixture.h"

using ng::Vec2;

namespace {

struct PopupAnimatorTest : ngtest::MetaUiFixture {
    // The callback is set after Push, which is early enough because the open animation ends some
    // frames later. Each call sets the counter back to zero, so opened refers to the latest
    // opening only.
    ngtest::TestPopup* Open() {
        auto* p = static_cast<ngtest::TestPopup*>(CanvasManager::Push("Popup/SettingPopup"));
        opened = 0;
        p->anim->eventEndAnimOpenPopup = [this] { ++opened; };
        return p;
    }
    int opened = 0;
};

TEST_F(PopupAnimatorTest, OpenStartsTransparentThenPlaysAndEndsOnce) {
    ngtest::TestPopup* p = Open();
    PopupAnimatorController* a = p->anim;
    EXPECT_TRUE(a->isOpenAnimRuning);
    // Already transparent before the first frame runs; otherwise the popup would flash at full
    // opacity before its animation starts.
    EXPECT_EQ(a->canvasGroup->alpha, 0);
    EXPECT_TRUE(a->animator->enabled());
    Frame();
    EXPECT_EQ(a->animator->currentState(), "OpenPopup");
    Run(PopupAnimatorController::kOpenSeconds + 0.05);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(a->isOpenAnimRuning);
    EXPECT_FALSE(a->animator->enabled());
    EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1);
    EXPECT_FALSE(a->blockClickObj->activeSelf());
    // A further second shows that the end event is not sent again once the popup is at rest.
    Run(1);
    EXPECT_EQ(opened, 1);
}

// The second close comes 0.1 s after the first. When kCloseSeconds - 0.05 more has passed, the
// first animation would have been over for 0.05 s, yet nothing may have closed, because the second
// call started it from the beginning. The start event is sent for both calls, the closed callback
// once.
TEST_F(PopupAnimatorTest, ASecondCloseRestartsItAndTheBlockerEatsClicksMeanwhile) {
    ngtest::TestPopup* p = Open();
    Run(0.5);
    int starts = 0, extraClicks = 0;
    p->anim->eventStartAnimClosePopup = [&] { ++starts; };
    ng::Transform* close = p->transform().Find("Main/closeButton");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<ng::ui::Button>()->onClick.AddListener([&] { ++extraClicks; });

    p->anim->CloseAnimator();
    Run(0.1);
    EXPECT_TRUE(p->anim->blockClickObj->activeSelf());
    EXPECT_TRUE(p->anim->isCloseAnimRuning);
    Tap({250, 150});  // the close button, under the blocker now
    EXPECT_EQ(extraClicks, 0);
    p->anim->CloseAnimator();  // again, before the first ends
    Run(PopupAnimatorController::kCloseSeconds - 0.05);
    EXPECT_EQ(p->closedCallbacks, 0);  // restarted: not over yet
    Run(0.2);
    EXPECT_EQ(p->closedCallbacks, 1);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::Popup).empty());
    EXPECT_FALSE(p->anim->isCloseAnimRuning);
    Run(1);
    EXPECT_EQ(p->closedCallbacks, 1);
    // Opened again, it is whole: opaque, no blocker.
    ngtest::TestPopup* again = Open();
    // The same popup object is handed out again, so whatever the close animation left behind,
    // transparency and blocker included, must be reset on opening.
    EXPECT_EQ(again, p);
    Run(0.5);
    EXPECT_FLOAT_EQ(again->anim->canvasGroup->alpha, 1);
    EXPECT_FALSE(again->anim->blockClickObj->activeSelf());
}

TEST_F(PopupAnimatorTest, ACloseInterruptedByThePauseResumesAndPopsWhenFocusReturns) {
    ngtest::TestPopup* p = Open();
    Run(0.5);
    p->anim->CloseAnimator();
    Run(0.1);
    input->InjectForeground(false);
    // Losing the foreground stops game time. Three seconds is far longer than the close animation,
    // so the popup would be gone if the animation were still moving.
    Run(3);
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_EQ(p->closedCallbacks, 0);
    EXPECT_EQ(CanvasManager::OpenScreens(eUILayer::Popup).size(), 1u);
    // Remembered so that the check below can tell resuming from starting over, which would begin
    // again at a lower value.
    const float t = p->anim->animator->normalizedTime();
    input->InjectForeground(true);
    Frame();
    Frame();  // one frame later the state plays again from where it was
    EXPECT_EQ(p->anim->animator->currentState(), "ClosePopup");
    EXPECT_GE(p->anim->animator->normalizedTime(), t);
    EXPECT_EQ(engine.time().timeScale, 1);
    Run(0.5);
    EXPECT_EQ(p->closedCallbacks, 1);
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::Popup).empty());
}

TEST_F(PopupAnimatorTest, ShakeMovesTheBodyAndPutsItBack) {
    ngtest::TestPopup* p = Open();
    Run(0.5);
    ng::ui::RectTransform* body = p->anim->mainContentRect;
    ASSERT_NE(body, nullptr);
    // The start position is off centre on purpose. Its distance from the origin, about 42.4, is
    // above the limit checked below, so the body has to be brought to the origin when the shake
    // starts.
    body->SetAnchoredPosition({30, 30});
    p->anim->Shake(0.5f, {20, 20}, 10, 90, ng::Ease::Linear);
    float furthest = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        furthest = std::max(furthest, body->anchoredPosition().Length());
    }
    EXPECT_GT(furthest, 2);
    // With up to 20 on each axis the furthest point is the diagonal, 20 * 1.414 = 28.3.
    EXPECT_LE(furthest, 20 * 1.415f);
    // The 20 frames cover about a third of a second of the 0.5 s shake; this runs past its end.
    Run(0.5);
    EXPECT_EQ(body->anchoredPosition(), (Vec2{}));
}

// --- toasts and small components ------------------------------------------------------------------

struct ToastTest : ngtest::UiFixture {
    // The queue of pending toasts and the instance are static. They are cleared before and after
    // each test, so that a toast queued in one cannot appear in the next.
    void SetUp() override {
        UiFixture::SetUp();
        ToastMgr::ClearPendingForTests();
        ToastMgr::ResetInstanceForTests();
    }
    void TearDown() override {
        ToastMgr::ClearPendingForTests();
        ToastMgr::ResetInstanceForTests();
        UiFixture::TearDown();
    }
};

TEST_F(ToastTest, AToastFromAnotherThreadShowsOnTheNextFrameAndHidesItself) {
    ToastMgr* toast = engine.CreateObject("ToastMgr")->AddComponent<ToastMgr>();
    ASSERT_NE(toast->panel, nullptr);
    EXPECT_FALSE(toast->panel->activeSelf());
    bool called = false;
    std::thread worker([&] { ToastMgr::Show("You got 100 coins", [&] { called = true; }); });
    // Joined before anything is checked, so the request is in the queue by now. Show only queues
    // it; the panel is not touched until the main thread runs a frame.
    worker.join();
    EXPECT_EQ(ToastMgr::PendingCount(), 1u);
    EXPECT_FALSE(toast->panel->activeSelf());
    Frame();
    EXPECT_TRUE(toast->panel->activeSelf());
    EXPECT_EQ(toast->toastText->text, "You got 100 coins");
    // The three phases added up, plus a small margin.
    Run(ToastMgr::kFadeIn + ToastMgr::kHold + ToastMgr::kFadeOut + 0.1);
    EXPECT_FALSE(toast->panel->activeSelf());
    EXPECT_FALSE(called);  // accepted, never used
}

struct SmallComponentsTest : ngtest::UiFixture {};

TEST_F(SmallComponentsTest, BackButtonClickableAreaRotationOverrideAndGreyLook) {
    // The back key clicks the button it sits on.
    ng::ui::Image* img = Img("back", nullptr, {-300, 0}, {100, 100});
    auto* button = img->gameObject().AddComponent<ng::ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    img->gameObject().AddComponent<AndroidBackButton>();
    input->InjectKey("Escape", true);
    Run(0.5);  // held: one click, on the way down
    input->InjectKey("Escape", false);
    Frame();
    EXPECT_EQ(clicks, 1);

    // Only the visible pixels of a round button take touches.
    ng::ui::Image* round = Img("round", nullptr, {300, 0}, {200, 200});
    round->sprite = "ui/button_round";
    auto* rb = round->gameObject().AddComponent<ng::ui::Button>();
    int roundClicks = 0;
    rb->onClick.AddListener([&] { ++roundClicks; });
    round->gameObject().AddComponent<ButtonClickableArea>();
    EXPECT_FLOAT_EQ(round->alphaHitTestMinimumThreshold, 0.1f);
    // The image reaches from 200 to 400 across and 100 up, so (202, 98) lies inside its rectangle.
    // It is about 139 from the centre, though, well outside the circle of radius 100, and only the
    // second tap may count.
    Tap({300 - 98, 98});  // the transparent corner
    Tap({300, 0});
    EXPECT_EQ(roundClicks, 1);

    auto* spin = Rect("spin", nullptr, {}, {50, 50})->AddComponent<RotateImg>();
    spin->speed = 90;
    Run(1);
    // 90 degrees per second for one second. The tolerance of 2 covers one frame, which is 1.5
    // degrees.
    EXPECT_NEAR(spin->transform().localRotation(), 90, 2);
    engine.time().timeScale = 0;
    Run(1);
    EXPECT_NEAR(spin->transform().localRotation(), 90, 2);  // game time: stops with the match
    // Put back so that the steps below run on normal time.
    engine.time().timeScale = 1;

    // Set up before the object wakes, as a template does.
    ng::GameObject* lifted2 = engine.CreateObject("lifted2", canvasObject);
    ng::ui::EnsureRect(*lifted2);
    lifted2->SetActive(false);
    auto* s2 = lifted2->AddComponent<CanvasOverrideSetup>();
    s2->layerName = "Top";
    s2->sortingOrder = 7;
    lifted2->SetActive(true);
    // The test adds no canvas itself, so finding one shows that the component created it on
    // waking, with the values set beforehand.
    auto* c2 = lifted2->GetComponent<ng::ui::Canvas>();
    ASSERT_NE(c2, nullptr);
    EXPECT_TRUE(c2->overrideSorting);
    EXPECT_EQ(c2->sortingLayerName, "Top");
    EXPECT_EQ(c2->sortingOrder, 7);

    auto* grey = img->gameObject().AddComponent<ButtonImageController>();
    grey->normalSprite = "ui/button_pill_green";
    grey->graySprite = "ui/button_pill_blue";
    // False selects the grey sprite and true the normal one; the image on the same object is
    // changed at once, without waiting for a frame.
    grey->CheckImage(false);
    EXPECT_EQ(img->sprite, "ui/button_pill_blue");
    grey->CheckImage(true);
    EXPECT_EQ(img->sprite, "ui/button_pill_green");
}

}  // namespace
