// The stick's modes, dead zone and size, and how fingers are shared between the stick and the
// action buttons (two-thumb play), worked through the same finger queue a player's touches use.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "game/data/game_data_save.h"
#include "game/match/control_button_player.h"
#include "game/match/single_joystick.h"
#include "game/match/stick_settings.h"
#include "support/log_capture.h"

using ng::Vec2;
using ng::Vec3;

namespace {

struct StickModesTest : ngtest::UiFixture {
    // Canvas points from the window's centre, y up. The zone is the lower-left quarter-and-a-bit
    // (x -640..0, y -360..12), the stick a 200-unit square inside it, the hand button on the right.
    void SetUp() override {
        UiFixture::SetUp();
        ng::GameObject* zoneObject = Rect("stickZone", nullptr, {-320, -174}, {640, 372});
        auto* zoneImage = zoneObject->AddComponent<ng::ui::Image>();
        zoneImage->color = ng::Color::Clear();
        zoneImage->raycastTarget = false;
        stickObject = Rect("joystick", nullptr, home, {200, 200});
        stickObject->AddComponent<ng::ui::Image>()->sprite = "ui/stick_base";
        Rect("knob", stickObject, {}, {80, 80})->AddComponent<ng::ui::Image>()->sprite = "ui/stick_knob";
        ng::ui::Image* handImage = Img("attackHandBtn", nullptr, handAt, {180, 180});
        hand = handImage->gameObject().AddComponent<ControlButtonPlayer>();
        hand->type_buttoncontrol = TYPE_BUTTONCONTROL::HANDSHOOT;
        ControlButtonPlayer::hooks() = {};
        stick = stickObject->AddComponent<SingleJoystick>();
        stick->zone = zoneObject->GetComponent<ng::ui::RectTransform>();
        zoneObject->AddComponent<JoystickTouchZone>()->stick = stick;
        Frame();  // start
    }
    void TearDown() override {
        ControlButtonPlayer::hooks() = {};
        UiFixture::TearDown();
    }
    void Use(JoystickMode mode, float deadZone = 0, float size = 1) {
        stick->ApplySettings({mode, deadZone, size});
        Frame();
    }
    // The stick's centre in canvas points from the window's centre.
    Vec2 Centre() const { return stick->WorldCentre() - Vec2{640, 360}; }
    Vec2 Knob() const {
        return stickObject->children().front()->GetComponent<ng::ui::RectTransform>()->anchoredPosition();
    }
    static void ExpectNear(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
    }
    // A finger pressed at `from` and pulled to `to` in small steps (as a thumb moves).
    void Swipe(Vec2 from, Vec2 to, int id = 0, int steps = 20) {
        Down(from, id);
        for (int i = 1; i <= steps; ++i) Move(Vec2::Lerp(from, to, static_cast<float>(i) / steps), id);
    }

    const Vec2 home{-400, -150};
    const Vec2 handAt{450, -200};
    ng::GameObject* stickObject = nullptr;
    SingleJoystick* stick = nullptr;
    ControlButtonPlayer* hand = nullptr;
};

TEST_F(StickModesTest, AWideSwipeNeverCarriesTheStickOntoTheButtonsAndReleaseSendsItHome) {
    struct Case {
        JoystickMode mode;
        bool moves;       // the stick left home during the swipe
        bool shownAfter;  // still drawn after the release
    };
    const Case cases[] = {
        {JoystickMode::Fixed, false, true},
        {JoystickMode::Follow, true, true},
        {JoystickMode::Floating, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        Use(c.mode);
        hand->pressCount = 0;
        // From the stick's centre, right across the screen and over the hand button.
        Swipe(home, handAt + Vec2{100, 60});
        EXPECT_EQ(stick->held(), true);
        EXPECT_GT(stick->GetInput().x, 0.99f);  // pushed right, length at most 1
        EXPECT_LE(Vec2(stick->GetInput().x, stick->GetInput().y).Length(), 1 + 1e-5f);
        if (c.moves) {
            EXPECT_GT(Centre().x, home.x + 50);
            // Inside its zone: the right edge stays left of the screen's middle.
            EXPECT_LE(Centre().x + 100, 0 + 1e-3f);
        } else {
            ExpectNear(Centre(), home);
        }
        Up(handAt + Vec2{100, 60});
        EXPECT_EQ(hand->pressCount, 0) << "the stick's finger pressed the hand button";
        EXPECT_FALSE(stick->held());
        EXPECT_EQ(stick->GetInput(), Vec3{});
        ExpectNear(Centre(), home);
        EXPECT_EQ(stick->shown(), c.shownAfter);
        // A new press at home works the stick again.
        Swipe(home, home + Vec2{0, 50});
        ExpectNear(Vec2{stick->GetInput().x, stick->GetInput().y}, {0, 0.5f});
        Up(home + Vec2{0, 50});
    }
}

TEST_F(StickModesTest, AFloatingStickAppearsUnderTheThumbAnywhereInTheZone) {
    Use(JoystickMode::Floating);
    EXPECT_FALSE(stick->shown());
    const Vec2 lands[] = {{-150, -100}, {-520, -240}, {-300, -100}};
    for (Vec2 at : lands) {
        SCOPED_TRACE(at.x);
        Down(at);
        EXPECT_TRUE(stick->shown());
        ExpectNear(Centre(), at);
        EXPECT_EQ(stick->GetInput(), Vec3{});
        Move(at + Vec2{-30, 0});
        Move(at + Vec2{-100, 0});  // the background's left edge: full push
        ExpectNear(Vec2{stick->GetInput().x, stick->GetInput().y}, {-1, 0});
        Up(at + Vec2{-100, 0});
        EXPECT_FALSE(stick->shown());
        EXPECT_EQ(stick->GetInput(), Vec3{});
    }
    // Near the zone's corner the whole stick stays inside it.
    Down({-630, -350});
    ExpectNear(Centre(), {-540, -260});
    Up({-630, -350});
    // The right half of the screen is not the stick's.
    Down({200, -250});
    EXPECT_FALSE(stick->shown());
    EXPECT_FALSE(stick->held());
    Up({200, -250});
}

TEST_F(StickModesTest, WithTheStickHeldAtFullPushEveryTapOfASecondFingerPressesTheHand) {
    for (JoystickMode mode : {JoystickMode::Fixed, JoystickMode::Follow, JoystickMode::Floating}) {
        SCOPED_TRACE(ToString(mode));
        Use(mode);
        hand->pressCount = 0;
        Swipe(home, home + Vec2{100, 0}, 0, 4);  // the right edge: (1, 0)
        ExpectNear(Vec2{stick->GetInput().x, stick->GetInput().y}, {1, 0});
        for (int i = 0; i < 80; ++i) {
            // The thumb keeps pushing, wobbling at the rim, while the other one taps.
            Move(home + Vec2{100, (i % 3 - 1) * 4.0f}, 0);
            Down(handAt + Vec2{static_cast<float>(i % 5) * 8 - 16, 0}, 1);
            Up(handAt + Vec2{static_cast<float>(i % 5) * 8 - 16, 0}, 1);
        }
        EXPECT_EQ(hand->pressCount, 80);
        EXPECT_GT(stick->GetInput().x, 0.99f);
        EXPECT_EQ(stick->owner(), 0);
        // A second finger landing on the stick does not take it over.
        Down(home + Vec2{-60, 0}, 2);
        Move(home + Vec2{-100, 0}, 2);
        EXPECT_GT(stick->GetInput().x, 0.99f);
        Up(home + Vec2{-100, 0}, 2);
        EXPECT_TRUE(stick->held());
        Up(home + Vec2{100, 0}, 0);
        EXPECT_EQ(stick->GetInput(), Vec3{});
    }
}

TEST_F(StickModesTest, TheDeadZoneSilencesSmallPushesAndTheSizeKeepsTheMapping) {
    Use(JoystickMode::Fixed, 0.3f, 1.5f);
    // 1.5 times the size, same centre: a 300-unit stick with a 120-unit knob.
    ExpectNear(Centre(), home);
    ExpectNear(stick->bgImage->rectTransform().size(), {300, 300});
    ExpectNear(stick->joystickKnobImage->rectTransform().size(), {120, 120});
    struct Case {
        Vec2 finger;  // from the centre
        Vec2 input;
    };
    const Case cases[] = {
        {{30, 0}, {0, 0}},                 // 0.2: inside the dead zone
        {{0, -75}, {0, -0.5f}},            // past it: the plain mapping
        {{150, 0}, {1, 0}},                // the edge
        {{150, 150}, {0.7071f, 0.7071f}},  // a corner: length 1
    };
    Down(home);
    for (const Case& c : cases) {
        Move(home + c.finger + Vec2{0, 0.001f});
        ExpectNear(Vec2{stick->GetInput().x, stick->GetInput().y}, c.input, 1e-3f);
    }
    Move(home + Vec2{30, 0});
    EXPECT_NEAR(Knob().x, 0.2f * 300 / 4, 1e-3f);  // the knob still shows the thumb
    Up(home + Vec2{30, 0});
    // Settings that arrive while the stick is held wait for the release.
    Down(home);
    Move(home + Vec2{0, 60});
    stick->ApplySettings({JoystickMode::Fixed, 0, 1});
    EXPECT_NEAR(stick->bgImage->rectTransform().size().x, 300, 1e-3f);
    Up(home + Vec2{0, 60});
    EXPECT_NEAR(stick->bgImage->rectTransform().size().x, 200, 1e-3f);
    ExpectNear(Centre(), home);
}

TEST(StickSettingsTest, StoredSettingsAreReadWithinTheirRanges) {
    struct Case {
        std::string mode;
        float deadZone, size;
        StickSettings want;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"fixed", 0.1f, 1, {JoystickMode::Fixed, 0.1f, 1}},
        {"Follow", 0, 1.2f, {JoystickMode::Follow, 0, 1.2f}},
        {"floating", 0.9f, 3, {JoystickMode::Floating, 0.5f, 1.5f}},
        {"sideways", -1, 0.1f, {JoystickMode::Fixed, 0, 0.75f}},
        {"", nan, nan, {JoystickMode::Fixed, 0.1f, 1}},
    };
    ngtest::LogCapture log;
    for (const Case& c : cases) {
        GameDataSave d;
        d.StickMode = c.mode;
        d.StickDeadZone = c.deadZone;
        d.StickSize = c.size;
        EXPECT_EQ(StickSettings::FromSave(d), c.want) << c.mode;
    }
    EXPECT_TRUE(log.ContainsSubstring("unknown mode \"sideways\""));
    GameDataSave d;
    StickSettings{JoystickMode::Floating, 0.2f, 1.25f}.ToSave(d);
    EXPECT_EQ(d.StickMode, "floating");
    EXPECT_EQ(StickSettings::FromSave(d), (StickSettings{JoystickMode::Floating, 0.2f, 1.25f}));
}

}  // namespace
