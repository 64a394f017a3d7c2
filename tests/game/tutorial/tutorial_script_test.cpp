// The tutorial scripts on their real maps and screen: what each night shows, waits for and
// answers, and the road into the match at the end.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/survivors/character_control.h"
#include "game/foundation/scene_road.h"
#include "game/match/camera_controller.h"
#include "game/match/control_button_player.h"
#include "game/match/hud_fixture.h"
#include "game/match/key_level.h"
#include "game/match/level_data.h"
#include "game/match/level_template.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/match/target_key_level.h"
#include "game/tasks/task_screens.h"
#include "game/tutorial/tutorial_play_menu.h"
#include "game/tutorial/tutorial_scene_manager.h"
#include "game/tutorial/tutorial_scenes.h"

namespace {

// Builds on the HUD fixture with the real tutorial maps. Start fills manager and menu, and the
// helpers read both, so a test calls Start before any of them.
class TutorialScriptTest : public hudtest::HudFixture {
  protected:
    TutorialSceneManager* manager = nullptr;
    TutorialPlayMenu* menu = nullptr;
    // Scene names in the order they were asked for. The loader set in SetUp only records them, so
    // no scene changes under a running test.
    std::vector<std::string> loads;

    void SetUp() override {
        // The fixture's objects live in a scene named as a tutorial's, which the buttons check; both
        // maps are built into it.
        engine.RegisterScene(kTutorialScene, [](ng::Engine&) {});
        engine.LoadSceneNow(kTutorialScene);
        HudFixture::SetUp();
        // Both instances are static and outlive a single test, so they are cleared on the way in
        // as well as in TearDown.
        TutorialSceneManager::ResetInstanceForTests();
        TutorialPlayMenu::ResetInstanceForTests();
        engine.AddSystem<ng::PhysicsWorld>();
        RegisterMatchTemplates(engine);
        RegisterTaskScreens(engine);
        RegisterTutorialScenes(engine);
        SceneRoad::SetLoader([this](const std::string& scene) { loads.push_back(scene); });
    }
    void TearDown() override {
        // The loader captures this, so it has to be gone before the fixture is.
        SceneRoad::SetLoader(nullptr);
        TutorialSceneManager::ResetInstanceForTests();
        TutorialPlayMenu::ResetInstanceForTests();
        HudFixture::TearDown();
    }

    // The ASSERT macros compile only in a function returning void, so the results come back
    // through manager and menu. The night is set before the world is built, because the script is
    // picked by it.
    void Start(const char* map, ModeGameType night) {
        data->SetCurrentNight(night);
        LevelData level;
        std::string error;
        ASSERT_TRUE(LoadLevelData(std::string("Levels/") + map, level, error)) << error;
        ng::GameObject* camera = engine.CreateObject("Main Camera");
        // Half the view's height in world units, so 14.4 units are visible from top to bottom.
        camera->AddComponent<ng::render::Camera>()->orthographicSize = 7.2f;
        camera->AddComponent<ng::render::CameraRig>();
        camera->AddComponent<CameraController>();
        ng::GameObject* o = BuildTutorialWorld(engine, level);
        manager = o->GetComponent<TutorialSceneManager>();
        // Six frames, as 0.1 * 60 + 0.5 is cut to 6. The menu's instance is looked up only after
        // them.
        Run(0.1);
        ASSERT_TRUE(TutorialPlayMenu::IsInstanceValid());
        menu = TutorialPlayMenu::I();
    }
    CharacterControl* Survivor() { return manager->characterControl.Get(); }
    // Puts the survivor at a point, as walking there would.
    void Teleport(ng::Vec2 at) {
        // Moving the transform alone would leave the physics body behind, so the world is synced
        // next. The six frames after that let the script notice the new place.
        Survivor()->transform().SetPosition({at.x, at.y, 0});
        engine.GetSystem<ng::PhysicsWorld>()->SyncTransforms();
        Run(0.1);
    }
    // Looks at the whole parent chain, so a widget under a hidden parent counts as hidden, and so
    // does a null one.
    bool Shown(ng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // Calls the button's own component and injects no input, unlike the gamepad press in the first
    // night's test.
    void PressHand() { menu->attackHandButton->gameObject().GetComponent<ControlButtonPlayer>()->Press(); }
};

TEST_F(TutorialScriptTest, FirstNight_FivePiecesTickThemselvesAndTheDeliveredSixthEndsIt) {
    Start(kTutorialScene, ModeGameType::Night1);
    EXPECT_EQ(manager->step, TutorialStep::Intro);
    EXPECT_FALSE(Shown(menu->singleJoyStick)) << "the stick starts hidden";
    KeyLevel* key = manager->keyLevel.Get();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->idIcon, 5);
    // Within these 618 frames the intro has to end and the first five slots have to tick with one
    // Pop apiece, which leaves only the last slot to the player.
    Run(10.3);
    ASSERT_EQ(manager->step, TutorialStep::GoToTarget);
    EXPECT_TRUE(Shown(menu->singleJoyStick));
    ASSERT_EQ(menu->listSlotItemIngame.size(), 6u);
    EXPECT_EQ(menu->slotsDone(), (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(Played("Pop"), 5u);
    // One child per piece, in slot order. The sixth stays inactive until the object is delivered.
    ng::GameObject* holder = manager->targetKeyLevel->listPartPar[0].Get();
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(holder->children()[i]->activeSelf(), i < 5) << i;

    // A point 3.5 units to the left of the object is near enough to move the script on.
    Teleport(key->transform().position().xy() + ng::Vec2{-3.5f, 0});
    ASSERT_EQ(manager->step, TutorialStep::PressButton);
    EXPECT_FALSE(Shown(menu->singleJoyStick)) << "the player is held still at the object";
    EXPECT_EQ(menu->highlighted(), "attackHandButton");
    EXPECT_TRUE(Shown(menu->blockClickImage));
    EXPECT_TRUE(menu->handTouchAttack->activeInHierarchy());
    // Neither the keys nor the gamepad's stick walk the survivor away while the stick is hidden.
    const ng::Vec3 held = Survivor()->transform().position();
    // Both inputs push left together for 30 frames. They are released before the check, so they
    // cannot move the survivor later, when the stick is back.
    input->InjectKey("Left", true);
    input->InjectStick({-1, 0});
    Run(0.5);
    input->InjectKey("Left", false);
    input->InjectStick({0, 0});
    Run(0.1);
    EXPECT_LT(ng::Vec2::Distance(Survivor()->transform().position().xy(), held.xy()), 0.05f);

    // The gamepad's A presses the highlighted hand button as a tap would.
    input->InjectAction(ng::InputAction::Hand, true);
    // One frame with the action down and one with it up make a full press and release.
    Frame();
    input->InjectAction(ng::InputAction::Hand, false);
    Frame();
    EXPECT_EQ(menu->highlighted(), "");
    EXPECT_FALSE(Shown(menu->blockClickImage));
    EXPECT_TRUE(Shown(menu->singleJoyStick));
    EXPECT_TRUE(manager->targetKeyLevel->waystartpoint->activeSelf()) << "the way home is marked";
    EXPECT_EQ(manager->step, TutorialStep::CarryHome);
    // The step is already CarryHome while the hand is still out. The box counts as held only once
    // the hand has returned, hence the 90 frames.
    Run(1.5);
    ASSERT_EQ(Survivor()->currentBox, 1) << "the hand brought the object back";

    // Arriving with the box is enough to deliver it; no button is pressed here.
    Teleport(manager->targetKeyLevel->transform().position().xy());
    Run(0.5);
    EXPECT_TRUE(menu->slotsDone()[5]);
    EXPECT_TRUE(holder->children()[5]->activeSelf());
    EXPECT_TRUE(manager->completed());
    EXPECT_EQ(Survivor()->currentBox, 0);
    EXPECT_TRUE(Survivor()->isWin) << "the victory dance";
    // completed() turns true first, and the Complete step with its panel follows within the next
    // second.
    Run(1.0);
    EXPECT_EQ(manager->step, TutorialStep::Complete);
    EXPECT_TRUE(menu->completeShown());
    EXPECT_TRUE(loads.empty());
    Run(3.0);
    // A single entry also shows that the match is asked for once, although frames go on running.
    EXPECT_EQ(loads, (std::vector<std::string>{"GamePlayMenu"})) << "then the same night as a match";
}

TEST_F(TutorialScriptTest, SecondNight_OnlyTheSpotsOwnKindTicksTheSlot) {
    Start(kTutorialScene, ModeGameType::Night2);
    MissionInGameController* spot = manager->missionIngameControl.Get();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->missionIngameName, MissionIngameName::ReplaceWaterJug);
    EXPECT_FALSE(manager->keyLevel->gameObject().activeSelf()) << "the first night's object stays away";
    Run(7.2);
    ASSERT_EQ(manager->step, TutorialStep::GoToTarget);
    ASSERT_EQ(menu->listSlotItemIngame.size(), 1u);
    // The slot is keyed by the number of the mission kind, the same number UpdateStateMission is
    // given below.
    EXPECT_EQ(menu->listSlotItemIngame[0]->idSlot, static_cast<int32_t>(MissionIngameName::ReplaceWaterJug));

    Teleport(spot->transform().position().xy());
    ASSERT_EQ(manager->step, TutorialStep::PressButton);
    EXPECT_EQ(manager->activeMission, MissionIngameName::ReplaceWaterJug);
    EXPECT_EQ(menu->highlighted(), "missionButton");
    menu->missionButton->gameObject().GetComponent<ControlButtonPlayer>()->Press();
    // Checked without running a frame, so the popup must open within the press itself.
    EXPECT_EQ(Open(eUILayer::Popup), (std::vector<std::string>{"MiniTask/ReplaceWaterJug"}));
    EXPECT_EQ(manager->step, TutorialStep::SolveTask);

    // Counted beforehand, so that pops from the intro do not affect the comparison.
    const size_t pops = Played("Pop");
    menu->UpdateStateMission(static_cast<int32_t>(MissionIngameName::Wiring));
    EXPECT_FALSE(menu->slotsDone()[0]);
    EXPECT_FALSE(manager->completed());
    EXPECT_EQ(Played("Pop"), pops) << "a kind with no slot plays nothing";

    // Stands in for solving the task by hand. The slot, the completion and the hidden button are
    // all checked before another frame runs.
    spot->CompleteMission(MissionIngameName::ReplaceWaterJug);
    EXPECT_TRUE(menu->slotsDone()[0]);
    EXPECT_TRUE(manager->completed());
    EXPECT_FALSE(Shown(menu->missionButton));
    Run(1.1);
    EXPECT_TRUE(Open(eUILayer::Popup).empty()) << "the end closes every popup";
}

TEST_F(TutorialScriptTest, ThirdNight_TwoTouchesOpenTheWayAndTheLineShowsAtTheGate) {
    Start(kTutorialMode3Scene, ModeGameType::Night3);
    MachineController* machine = manager->machineController.Get();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->numberActive, 2);
    EXPECT_EQ(menu->valueMachineDisplayText->text, "TOUCH:\n0/2");
    ASSERT_TRUE(manager->groundBoundObject && manager->gateTrans && manager->lineTutorialObj);
    Run(7.2);
    ASSERT_EQ(manager->step, TutorialStep::GoToTarget);
    Teleport(machine->transform().position().xy() + ng::Vec2{-5, 0});
    ASSERT_EQ(manager->step, TutorialStep::TouchMachine);
    // The first of two presses. Only the second, made at the gate, brings up the line.
    PressHand();
    EXPECT_EQ(manager->indexTutorial3, 1);
    EXPECT_FALSE(manager->lineTutorialObj->activeSelf()) << "the first press does not show the line";

    // Three calls against a limit of two: the value goes to 1, then 2, and stays at 2.
    for (int touch = 0; touch < 3; ++touch) manager->TouchMachine();
    EXPECT_EQ(manager->currentValueMachine, 2) << "a third touch changes nothing";
    EXPECT_EQ(menu->valueMachineDisplayText->text, "TOUCH:\n2/2");
    // The second touch does not remove the barrier at once; it is still there now and gone 60
    // frames later.
    EXPECT_TRUE(manager->groundBoundObject->activeSelf());
    Run(1.0);
    EXPECT_FALSE(manager->groundBoundObject->activeSelf()) << "the barrier goes";
    Run(3.5);
    EXPECT_EQ(menu->valueMachineDisplayText->text, "<s>TOUCH:\n2/2</s>")
        << "struck through once it has popped";
    ASSERT_EQ(manager->step, TutorialStep::GoToGate);
    Teleport(manager->gateTrans->transform().position().xy() + ng::Vec2{0, 4});
    ASSERT_EQ(manager->step, TutorialStep::OpenGate);
    PressHand();
    EXPECT_TRUE(manager->lineTutorialObj->activeSelf());
    EXPECT_FALSE(manager->completed());
    // The way out leads downward, from above the gate to half a unit below exitY. Crossing that
    // height completes the night, not the press at the gate.
    Teleport({0, manager->exitY - 0.5f});
    EXPECT_TRUE(manager->completed());
    EXPECT_FALSE(manager->lineTutorialObj->activeSelf());
}

TEST_F(TutorialScriptTest, ANightPastTheThirdStartsNoScript) {
    Start(kTutorialScene, ModeGameType::Night4);
    // These 720 frames outlast the 618 and 432 that the other nights' tests wait for their intros,
    // so a script that had started would have left None by now.
    Run(12);
    EXPECT_EQ(manager->step, TutorialStep::None);
    EXPECT_EQ(manager->mode(), -1);
    EXPECT_FALSE(Shown(menu->singleJoyStick));
    EXPECT_FALSE(Shown(menu->attackHandButton));
}

}  // namespace
