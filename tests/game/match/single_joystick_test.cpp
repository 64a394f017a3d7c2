// The on-screen stick and the action buttons, worked through fingers.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_system.h"
#include "game/match/control_button_player.h"
#include "game/match/game_controller.h"
#include "game/match/single_joystick.h"
#include "support/log_capture.h"

using ng::Vec2;
using ng::Vec3;

namespace {

// Sets up a stick on the fixture's canvas and reads back its knob. Fingers are given from the
// window's centre, while world positions count from the lower-left corner, so tests add (640, 360)
// to go from the first to the second.
struct JoystickTest : ngtest::UiFixture {
    // A 200 x 200 stick centred at (-400, -150) from the window's centre, with a 80 x 80 knob.
    SingleJoystick* MakeStick(bool withBg = true, bool withKnob = true) {
        // Must agree with centre below, which the tests use to aim their fingers.
        stickObject = Rect("joystick", nullptr, {-400, -150}, {200, 200});
        if (withBg) stickObject->AddComponent<ng::ui::Image>()->sprite = "ui/stick_base";
        ng::GameObject* knob = Rect("knob", stickObject, {}, {80, 80});
        if (withKnob) knob->AddComponent<ng::ui::Image>()->sprite = "ui/stick_knob";
        Rect("sibling", nullptr, {}, {10, 10});  // the stick must come out on top of this
        auto* s = stickObject->AddComponent<SingleJoystick>();
        // The stick looks for its images and moves its pivot when it starts, so it is not usable,
        // and logs nothing about missing images, until this frame has run.
        Frame();  // start
        return s;
    }
    // Relies on the knob being the stick's first child.
    Vec2 Knob() const {
        return stickObject->children().front()->GetComponent<ng::ui::RectTransform>()->anchoredPosition();
    }
    // Input is flat, so z must be exactly 0, while x and y may carry rounding.
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_EQ(a.z, 0);
    }
    const Vec2 centre{-400, -150};
    ng::GameObject* stickObject = nullptr;
};

TEST_F(JoystickTest, MissingImagesAreLoggedAndTheStickStaysDead) {
    {
        // The inner scope ends this capture before the second stick is made, so each message is
        // looked for in its own log.
        ngtest::LogCapture log;
        SingleJoystick* s = MakeStick(false, true);
        EXPECT_TRUE(log.Contains("There is no joystick image attached to this script."));
        EXPECT_FALSE(s->ready());
    }
    // The first stick is removed before the second one is built on the same spot, so the finger
    // below has one stick to land on.
    engine.Destroy(stickObject);
    Frame();
    ngtest::LogCapture log;
    SingleJoystick* s = MakeStick(true, false);
    EXPECT_TRUE(log.Contains("There is no joystick handle image attached to this script."));
    Down(centre);
    Move(centre + Vec2{100, 0});
    // A drag to the right edge would give (1, 0) on a working stick; without the knob image it
    // must stay at zero.
    ExpectNear(s->GetInput(), {});
}

// Changing a pivot alone would shift the rectangle, so the position has to change with it. The
// window is 1280 x 720: the stick's centre is at (240, 210), its lower-right corner at (340, 110),
// and WorldCenter must still report x 240 afterwards.
TEST_F(JoystickTest, StartPutsThePivotOnTheLowerRightCornerWithoutMovingTheStick) {
    SingleJoystick* s = MakeStick();
    ASSERT_TRUE(s->ready());
    auto& rt = *stickObject->GetComponent<ng::ui::RectTransform>();
    EXPECT_EQ(rt.pivot(), (Vec2{1, 0}));
    // The last sibling is drawn on top. MakeStick adds "sibling" after the stick, so this holds
    // only if the stick moved itself.
    EXPECT_EQ(stickObject->transform().GetSiblingIndex(), canvasObject->children().size() - 1);
    EXPECT_NEAR(s->bgImageStartPosition.x, 640 - 400 + 100, 1e-3f);
    EXPECT_NEAR(s->bgImageStartPosition.y, 360 - 150 - 100, 1e-3f);
    EXPECT_NEAR(rt.WorldCenter().x, 640 - 400, 1e-3f);
    // Corner 2 is the upper right one, at y 310.
    EXPECT_NEAR(s->fourCornersArray[2].y, 360 - 150 + 100, 1e-3f);
}

// Input is the finger's offset from the centre divided by half the stick's size: -50 / 100 gives
// -0.5. A result longer than 1 is scaled back to length 1, so (1, 1) becomes (0.707, 0.707), while
// shorter ones stay as they are.
TEST_F(JoystickTest, DragMapsTheBackgroundToUnitInputAndLimitsTheKnob) {
    SingleJoystick* s = MakeStick();
    // With a following background the centre would move under the far cases, and offsets from the
    // original centre would no longer give the inputs listed.
    s->joystickStaysInFixedPosition = true;
    struct Case {
        Vec2 finger;  // from the stick's centre
        Vec3 input;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {{100, 0}, {1, 0}},  // right edge, vertical centre
        {{-50, 50}, {-0.5f, 0.5f}},
        {{100, 100}, {d, d}},  // a corner: normalised, not (1, 1)
        {{0, -300}, {0, -1}},  // far outside: still length 1
    };
    Down(centre);
    for (const Case& c : cases) {
        Move(centre + c.finger);
        ExpectNear(s->GetInput(), c.input);
        // The knob travels input * size / 4: at most 50 units for a 200-unit stick.
        EXPECT_NEAR(Knob().x, c.input.x * 50, 1e-3f);
        EXPECT_NEAR(Knob().y, c.input.y * 50, 1e-3f);
    }
    // Keeps the raw value from before the limit: -300 / 100 = -3. It belongs to the last case, so
    // the order of the table matters here.
    ExpectNear(s->unNormalizedInput, {0, -3});
    Up(centre + Vec2{0, -300});
    ExpectNear(s->GetInput(), {});
    EXPECT_EQ(Knob(), (Vec2{}));
}

// By default a press sets no input until the finger moves. With canDrag the press itself counts,
// and 50 units right of the centre give 0.5 at once.
TEST_F(JoystickTest, APressAloneGivesInputOnlyWithCanDrag) {
    SingleJoystick* s = MakeStick();
    Down(centre + Vec2{50, 0});
    ExpectNear(s->GetInput(), {});
    Up(centre + Vec2{50, 0});
    s->canDrag = true;
    Down(centre + Vec2{50, 0});
    ExpectNear(s->GetInput(), {0.5f, 0});
    // Releases the stick from code, without a finger going up, and must clear both the input and
    // the knob.
    s->SetPointerUp();
    ExpectNear(s->GetInput(), {});
    EXPECT_EQ(Knob(), (Vec2{}));
}

// The background follows once the finger leaves the circle of radius 100, then stops at the
// screen's edges. Positions read here are those of the lower-right pivot, not of the centre.
TEST_F(JoystickTest, AFingerOutsideTheCirclePullsTheBackgroundAlongButNotOffScreen) {
    SingleJoystick* s = MakeStick();
    auto& rt = *stickObject->GetComponent<ng::ui::RectTransform>();
    const Vec2 start = rt.transform().position().xy();
    Down(centre);
    Move(centre + Vec2{0, 60});  // inside the circle: the stick stays
    EXPECT_EQ(rt.transform().position().xy(), start);
    Move(centre + Vec2{0, 160});  // outside: moves by the finger's last step
    Frame();
    // The finger went from 60 to 160, so the stick moves that whole step of 100, not just the 60
    // by which the finger passed the rim.
    EXPECT_NEAR(rt.transform().position().y, start.y + 100, 1e-3f);
    // The finger ends 950 units left of its start, far more than the stick can travel. The stick
    // stops with its pivot at x 200, so its left edge sits at 0.
    for (int i = 0; i < 20; ++i) Move(centre + Vec2{-50.0f * static_cast<float>(i), 160});
    Frame();
    // The lower-right pivot may not go left of the stick's own width.
    EXPECT_NEAR(rt.transform().position().x, 200, 1e-3f);
    // Keeps x where the last sweep ended and pulls up only. The pivot is at the bottom, so it
    // stops at 720 - 200 = 520 with the top edge on the screen's top.
    for (int i = 0; i < 20; ++i) Move(centre + Vec2{-950, 160.0f + 50.0f * static_cast<float>(i)});
    Frame();
    EXPECT_NEAR(rt.transform().position().y, 720 - 200, 1e-3f);
    (void)s;
}

// --- action buttons ------------------------------------------------------------------------------

struct QuietEnvironment : MatchEnvironment {
    // Collects the ids given to PushMenu in order, so a test can see which popup a button asked
    // for.
    std::vector<std::string> pushed;
    void HideBanner() override {}
    void InitUi(const std::string&, const std::string&) override {}
    void PushMenu(const std::string& id) override { pushed.push_back(id); }
    void CloseAllOnLayer(MatchUiLayer) override {}
    ng::GameObject* CreateLevel(const std::string&) override { return nullptr; }
    bool IsTargetEndActive() override { return false; }
    void SetTargetEndActive(bool) override {}
    void RefreshTargetEndMarker() override {}
    void ShakeTrain() override {}
    void SetStateHolepipe() override {}
    std::vector<MatchActor*> Survivors() override { return {}; }
    std::vector<MatchActor*> Monsters() override { return {}; }
    ng::Vec3 StartPointPosition() override { return {}; }
    void PlayStartPointVictoryEffect() override {}
    void ClearFollow() override {}
    void MoveCameraToPos(ng::Vec3, float, float, ng::Ease, std::function<void()>) override {}
    void ShakeCamera(int) override {}
    int CurrentTimeCountdown() override { return 45; }
    void HideCollectedItemsPanel() override {}
    void ContinueCountDownTime() override {}
    void AddMoreTimeBooster() override {}
    void ReloadMatchScene() override {}
};

// Replaces what the buttons lead to with recorders: the hooks write to calls, the environment
// writes to pushed. A test then presses buttons and compares both lists, order included.
struct ControlButtonTest : ngtest::UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        env = std::make_shared<QuietEnvironment>();
        // Set before the GameController is created at the end of this method, so the quiet
        // environment is already in place for it.
        SetMatchEnvironmentFactory([this] { return env; });
        ControlButtonPlayer::hooks() = {};
        auto& h = ControlButtonPlayer::hooks();
        h.survivorHandAttack = [this] { calls.push_back("HandAttack"); };
        h.monsterSetAttack = [this] { calls.push_back("SetAttack"); };
        h.survivorCabinetHide = [this] { calls.push_back("CabinetHide"); };
        h.tutorialHandAttack = [this] { calls.push_back("tutorial HandAttack"); };
        h.tutorialShowMission = [this] { calls.push_back("tutorial ShowMission"); };
        gc = engine.CreateObject("GameController")->AddComponent<GameController>();
    }
    // The hooks and the factory are shared beyond this fixture and hold lambdas that capture it.
    // Left in place, they would call into a destroyed object in a later test.
    void TearDown() override {
        ControlButtonPlayer::hooks() = {};
        SetMatchEnvironmentFactory(nullptr);
        UiFixture::TearDown();
    }
    // The image gives the button a 120 x 120 area for fingers to hit; the component alone has
    // none.
    ControlButtonPlayer* Button(TYPE_BUTTONCONTROL type, Vec2 pos) {
        ng::ui::Image* img = Img(ToString(type), nullptr, pos, {120, 120});
        auto* b = img->gameObject().AddComponent<ControlButtonPlayer>();
        b->type_buttoncontrol = type;
        return b;
    }
    std::shared_ptr<QuietEnvironment> env;
    GameController* gc = nullptr;
    std::vector<std::string> calls;
};

// What a button does depends on its type and on gc->typeCharacter at the time of the press, so the
// same buttons are used again after the character changes.
TEST_F(ControlButtonTest, ButtonsActOnPressForTheCharacterThePlayerPlays) {
    Button(TYPE_BUTTONCONTROL::HANDSHOOT, {400, -200});
    Button(TYPE_BUTTONCONTROL::CABINET, {250, -200});
    Button(TYPE_BUTTONCONTROL::MISSION, {100, -200});
    Button(TYPE_BUTTONCONTROL::NONE, {-100, -200});
    gc->typeCharacter = TypeCharacter::Pipkin;
    // The mission button builds its popup's id from this value, giving "MiniTask/RebootWifiPopup".
    gc->activeMission = MissionIngameName::RebootWifi;

    Down({400, -200});
    EXPECT_EQ(calls, (std::vector<std::string>{"HandAttack"}));  // on the press, not the release
    Up({400, -200});
    Tap({250, -200});
    Tap({100, -200});
    // A NONE button takes the tap and adds nothing to either list.
    Tap({-100, -200});
    EXPECT_EQ(calls, (std::vector<std::string>{"HandAttack", "CabinetHide"}));
    EXPECT_EQ(env->pushed, (std::vector<std::string>{"MiniTask/RebootWifiPopup"}));

    calls.clear();
    gc->typeCharacter = TypeCharacter::StiltaMonster;
    Tap({400, -200});
    Tap({250, -200});  // a monster has no cabinet to hide in
    EXPECT_EQ(calls, (std::vector<std::string>{"SetAttack"}));

    // The gamepad's and keyboard's action keys press the same buttons.
    calls.clear();
    gc->typeCharacter = TypeCharacter::Pipkin;
    // Space reaches the hand button, and the Cabinet action reaches the cabinet button. Each gets
    // a frame of its own, which also fixes the order in calls.
    input->InjectKey("Space", true);
    Frame();
    input->InjectKey("Space", false);
    input->InjectAction(ng::InputAction::Cabinet, true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"HandAttack", "CabinetHide"}));
}

// The same button types go to the tutorial hooks once TutorialScene is loaded, and the mission
// goes to a hook instead of pushing a popup.
TEST_F(ControlButtonTest, TheTutorialSceneGetsItsOwnHandAndMission) {
    engine.RegisterScene("TutorialScene", [](ng::Engine&) {});
    engine.LoadSceneNow("TutorialScene");
    auto* hand = engine.CreateObject("hand")->AddComponent<ControlButtonPlayer>();
    hand->type_buttoncontrol = TYPE_BUTTONCONTROL::HANDSHOOT;
    auto* mission = engine.CreateObject("mission")->AddComponent<ControlButtonPlayer>();
    mission->type_buttoncontrol = TYPE_BUTTONCONTROL::MISSION;
    // These buttons have no image for a finger to hit, so the press is made directly.
    hand->Press();
    mission->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"tutorial HandAttack", "tutorial ShowMission"}));
}

}  // namespace
