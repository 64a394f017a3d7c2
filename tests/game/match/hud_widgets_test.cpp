// The match screen's widgets: goal slots, machine counter, avatars, task rows and the sliding list,
// the clock's format, the time manager, and the layout on phones and tablets (with screenshots when
// NG_SCREENSHOT_DIR names a folder).
#include <gtest/gtest.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/match/avatar_slot_controller.h"
#include "game/match/hud_builder.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/match/task_slot.h"
#include "game/match/time_manager.h"
#include "hud_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::Vec2;

struct HudWidgetsTest : hudtest::HudFixture {
    // Takes the position in the row, not an id, and doesn't check it; tests assert the slot count
    // first.
    SlotItemsIngame* Slot(int i) { return hud->slotItemList[static_cast<size_t>(i)]; }
    AvatarSlotController* Avatar(int i) { return hud->avatarSloList[static_cast<size_t>(i)]; }
};

TEST_F(HudWidgetsTest, TheFirstNightsSlotsShowTheDrawnSetFaintUntilDelivered) {
    PlayAsSurvivor(ModeGameType::Night1);
    int setupPosts = 0;
    // A component, because listeners are bound to one. It counts posts through a pointer to the
    // test's local variable.
    struct Counter : ng::Component {
        int* n = nullptr;
        void On(ng::Component*, const std::any&) { ++*n; }
    };
    auto* c = engine.CreateObject("counter")->AddComponent<Counter>();
    c->n = &setupPosts;
    EventDispatcher::RegisterListener(EventID::SetupItemIngame, EventListener(c, &Counter::On));

    hud->LoadItemsCollectIngame(6);
    Run(0.25);
    // The row announces itself once as a whole, not once for each of its six slots.
    EXPECT_EQ(setupPosts, 1);
    ASSERT_EQ(hud->SlotCount(), 6);
    // The drawn set is looked up through currentCollect, so the test holds whichever set the draw
    // picked.
    const auto& set = data->itemsIngameData.listItemIngame[static_cast<size_t>(hud->currentCollect())].items;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hud->SlotId(i), i);
        EXPECT_EQ(Slot(i)->icon->sprite, set[static_cast<size_t>(i)]);
        EXPECT_NEAR(Slot(i)->icon->color.a, SlotItemsIngame::kPieceAlpha, 1e-3);
    }
    // The argument is the slot's position. The pop is sampled twice: near its peak of 1.5 after
    // 0.2 s, and back at full size after 0.45 s.
    hud->UpdateStateItemCollect(2);
    Run(0.2);
    EXPECT_NEAR(Slot(2)->icon->transform().localScale().x, 1.5f, 0.05f);  // the pop peaks
    Run(0.25);
    EXPECT_NEAR(Slot(2)->icon->transform().localScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(Slot(2)->icon->color.a, 1.0f, 1e-3);
    // The neighbour stays faint, which shows that delivery changes one slot and not the whole row.
    EXPECT_NEAR(Slot(3)->icon->color.a, SlotItemsIngame::kPieceAlpha, 1e-3);
    hud->UpdateStateItemCollect(9);  // out of range: nothing
    EXPECT_EQ(hud->SlotId(9), -1);
    // A new row replaces the old one.
    hud->LoadItemsCollectIngame(6);
    // The frame lets the old row's objects go; the panel must then hold 6 children, not the 12 of
    // both rows.
    Frame();
    EXPECT_EQ(hud->SlotCount(), 6);
    EXPECT_EQ(hud->ItemCollectPanel->children().size(), 6u);
    env->HideCollectedItemsPanel();
    EXPECT_FALSE(hud->ItemCollectPanel->activeSelf());
}

TEST_F(HudWidgetsTest, TheSecondNightsSlotsShowTheSpotsKindsAndTickWhenSolved) {
    // Set before the row is loaded, since the slots take their kinds from the level at that
    // moment.
    level->kinds = {MissionIngameName::Wiring, MissionIngameName::Beverage};
    PlayAsSurvivor(ModeGameType::Night2);
    hud->LoadItemsCollectIngame(2);
    Run(0.25);
    ASSERT_EQ(hud->SlotCount(), 2);
    // On this night a slot's id is the mission kind, while on the first night it equals the slot's
    // position.
    EXPECT_EQ(hud->SlotId(1), static_cast<int>(MissionIngameName::Beverage));
    EXPECT_EQ(Slot(0)->icon->sprite, "tasks/wiring");
    EXPECT_NEAR(Slot(1)->icon->color.a, SlotItemsIngame::kMissionAlpha, 1e-3);
    EXPECT_FALSE(Slot(1)->checkDone->activeSelf());
    // Position again, not kind: 1 means the second slot, here Beverage. The first slot must stay
    // unticked.
    hud->UpdateStateMission(1);
    Run(0.25);
    EXPECT_NEAR(Slot(1)->icon->color.a, SlotItemsIngame::kSolvedAlpha, 1e-3);
    EXPECT_TRUE(Slot(1)->checkDone->activeSelf());
    EXPECT_FALSE(Slot(0)->checkDone->activeSelf());

    // Nights without slots of their own show nothing in them.
    data->SetCurrentNight(ModeGameType::Night3);
    // The night changes under a running HUD and the row is loaded again, so Slot(0) is now a new
    // slot rather than the Wiring one checked above.
    hud->LoadItemsCollectIngame(1);
    Run(0.25);
    EXPECT_EQ(Slot(0)->icon->sprite, "");
    EXPECT_EQ(Slot(0)->icon->color.a, 0);
}

TEST_F(HudWidgetsTest, TheMachineCounterStopsAtItsTotal) {
    PlayAsSurvivor(ModeGameType::Night3);
    // Hidden until the first call gives it something to count.
    EXPECT_FALSE(hud->itemDisplayIngame->activeSelf());
    hud->SetItemDisplayIngame(0, 9);
    EXPECT_TRUE(hud->itemDisplayIngame->activeSelf());
    EXPECT_EQ(hud->txtItemDisplay->text, "TOUCH:\n0/9");
    // The first argument is added to the count, not set as the count. Nine calls with 1 make 9/9,
    // and the tenth below is cut off at the total.
    for (int i = 1; i <= 9; ++i) hud->SetItemDisplayIngame(1, 9);
    EXPECT_EQ(hud->txtItemDisplay->text, "TOUCH:\n9/9");
    hud->SetItemDisplayIngame(1, 9);
    EXPECT_EQ(hud->txtItemDisplay->text, "TOUCH:\n9/9");
}

TEST_F(HudWidgetsTest, AvatarsShowTheRightPortraitTheCarriedCountAndTheCatch) {
    PlayAsSurvivor(ModeGameType::Night1);
    struct Case {
        int id, skin;
        bool botHasSkin;
        const char* portrait;
    };
    // The portrait depends on id and flag together. Id 0 gets the skin picture even with the flag
    // off; other ids get the bot picture unless botHasSkin is set, so id 2 shows bot_4 and id 3
    // shows skin_7.
    const Case cases[] = {{0, 3, false, "portraits/skin_3"},
                          {2, 4, false, "portraits/bot_4"},
                          {3, 7, true, "portraits/skin_7"}};
    for (const Case& c : cases) hud->LoadAlivePanel(c.id, c.skin, c.botHasSkin);
    ASSERT_EQ(hud->avatarSloList.size(), 3u);
    // Avatars stand in the order they were loaded, not by id: id 2 sits at index 1 and id 3 at
    // index 2.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Avatar(static_cast<int>(i))->avatar->sprite, cases[i].portrait);
        EXPECT_EQ(Avatar(static_cast<int>(i))->txtItemCollectValue->text, "x0");
        EXPECT_TRUE(Avatar(static_cast<int>(i))->txtItemCollectValue->gameObject().activeSelf());
    }
    // The arguments are caught or not, character id, and a change to the carried count. The count
    // is a running sum, so 3 followed by -3 gives x0 again. The avatar is found by id, and index 0
    // must not move.
    hud->CheckStateAlive(false, 2, 3);
    EXPECT_EQ(Avatar(1)->txtItemCollectValue->text, "x3");
    hud->CheckStateAlive(false, 2, -3);  // delivered
    EXPECT_EQ(Avatar(1)->txtItemCollectValue->text, "x0");
    EXPECT_EQ(Avatar(0)->txtItemCollectValue->text, "x0");

    // Gives the character two objects first, so the zero checked after the catch shows a real
    // reset and not a count that was zero all along.
    hud->CheckStateAlive(false, 3, 2);
    hud->CheckStateAlive(true, 3, 0);  // caught: carried objects are gone
    // Long enough for the catch animation to finish; tint and scale are read only after it has
    // settled.
    Run(0.55);
    AvatarSlotController* caught = Avatar(2);
    EXPECT_EQ(caught->border->sprite, caught->unalive);
    EXPECT_EQ(caught->totalValue, 0);
    EXPECT_FALSE(caught->txtItemCollectValue->gameObject().activeSelf());
    EXPECT_NEAR(caught->avatar->color.r, 0.45f, 0.01f);
    EXPECT_NEAR(caught->transform().localScale().x, 1, 0.01f);  // the catch animation is over
    hud->CheckStateAlive(false, 3, 0);                          // free again
    Run(0.55);
    EXPECT_EQ(caught->border->sprite, caught->alive);
    EXPECT_NEAR(caught->avatar->color.r, 1, 0.01f);
    // The count comes back visible at x0, not at the 2 carried before the catch.
    EXPECT_EQ(caught->txtItemCollectValue->text, "x0");

    ngtest::LogCapture log;
    // No portrait exists for skin 99. The HUD has to report that in the log and carry on.
    hud->LoadAlivePanel(4, 99, false);
    EXPECT_TRUE(log.ContainsSubstring("no bot skin 99"));
}

TEST_F(HudWidgetsTest, OnlyTheFirstNightCountsCarriedObjects) {
    PlayAsSurvivor(ModeGameType::Night2);
    hud->LoadAlivePanel(1, 2, false);
    // A change of 0 on a free character is the call that shows the count again on the first night.
    // Here it must leave it hidden.
    hud->CheckStateAlive(false, 1, 0);
    EXPECT_FALSE(Avatar(0)->txtItemCollectValue->gameObject().activeSelf());
}

TEST_F(HudWidgetsTest, TaskRowsCountUpToTheirTotalAndThenStop) {
    PlayAsSurvivor(ModeGameType::Night1);
    TaskSlot* row = TaskSlot::Create(engine, hud->scrollTask);
    row->LoadDataMiniGame(MissionIngameName::RebootWifi, 2);
    EXPECT_EQ(row->txtTaskDes->text, "Reboot the wifi (0/2)");
    // Each call adds one step and rewrites the text, so the total of 2 is reached on the second
    // call.
    row->UpdateTaskPipkin();
    EXPECT_EQ(row->txtTaskDes->text, "Reboot the wifi (1/2)");
    EXPECT_FALSE(row->done());
    row->UpdateTaskPipkin();
    EXPECT_EQ(row->txtTaskDes->text, "Reboot the wifi (2/2)");
    EXPECT_TRUE(row->done());
    EXPECT_EQ(row->txtTaskDes->color, hud::kDoneYellow);
    // A call past the total changes neither the text nor the stored count; otherwise the row would
    // read 3/2.
    row->UpdateTaskPipkin();
    EXPECT_EQ(row->txtTaskDes->text, "Reboot the wifi (2/2)");
    EXPECT_EQ(row->processPipkinCurrent, 2);
    // The done pulse runs for two seconds, then holds still.
    Run(1.0);
    // The handle expires with its tween, so this tells that the pulse is still running after one
    // second.
    EXPECT_FALSE(row->tweenAnim.expired());
    // 2.1 s have now passed since the row was completed, just over the length of the pulse.
    Run(1.1);
    const float held = row->transform().localScale().x;
    Run(0.5);
    // The scale itself isn't prescribed, only that it no longer changes over half a second.
    EXPECT_FLOAT_EQ(row->transform().localScale().x, held);

    // The same row is loaded with other tasks, and each load starts the count at 0 under the new
    // total. The three update methods belong to the three kinds of task.
    row->LoadDataCharMonster(5);
    EXPECT_EQ(row->txtTaskDes->text, "Kill all characters (0/5)");
    row->UpdateTaskMonster();
    EXPECT_EQ(row->txtTaskDes->text, "Kill all characters (1/5)");
    row->LoadDataTaskMachine(9);
    EXPECT_EQ(row->txtTaskDes->text, "Touch to machine (0/9)");
    row->UpdateTaskMachine();
    EXPECT_EQ(row->txtTaskDes->text, "Touch to machine (1/9)");
}

TEST_F(HudWidgetsTest, TheTaskListSlidesOutAndBackOneSlideAtATime) {
    PlayAsSurvivor(ModeGameType::Night3);
    ASSERT_TRUE(hud->taskPanel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hud->taskPanel->anchoredPosition().x, 0);
    // The target state flips at the press, before the panel moves, and the button is locked until
    // the slide ends. That is why a second press can't turn the panel round half-way.
    hud->btnTaskClick->Press();
    EXPECT_FALSE(hud->isDisplayTask);
    EXPECT_FALSE(hud->btnTaskClick->IsInteractable());
    hud->btnTaskClick->Press();  // ignored while sliding
    EXPECT_FALSE(hud->isDisplayTask);
    Run(0.25);
    // After the slide the panel rests exactly at its hidden position, so repeated slides don't let
    // it drift.
    EXPECT_FLOAT_EQ(hud->taskPanel->anchoredPosition().x, GamePlayMenu::kTaskPanelHiddenX);
    EXPECT_TRUE(hud->btnTaskClick->IsInteractable());
    hud->btnTaskClick->Press();
    Run(0.25);
    EXPECT_TRUE(hud->isDisplayTask);
    EXPECT_FLOAT_EQ(hud->taskPanel->anchoredPosition().x, 0);
}

TEST(GamePlayMenuClock, FormatsMinutesAndSecondsAndHoursAboveAnHour) {
    // 754 is 12 * 60 + 34. The hour itself is still written as 60:00; hours appear from 3601 on,
    // and a negative time is shown as zero.
    const std::pair<int, const char*> cases[] = {{45, "00:45"},  {60, "01:00"},   {0, "00:00"},
                                                 {754, "12:34"}, {3600, "60:00"}, {3601, "01:00:01"},
                                                 {-3, "00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(GamePlayMenu::FormatTime(seconds), text) << seconds;
}

TEST_F(HudWidgetsTest, TheTimeManagerFollowsPauseAndContinueUntilItGoes) {
    auto* tm = engine.CreateObject("TimeManager")->AddComponent<TimeManager>();
    // A frame for the new component to start before the first event is posted.
    Frame();
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr, {});
    // Pause works by stopping the engine's time scale, which continue then sets back to 1.
    EXPECT_EQ(engine.time().timeScale, 0);
    EventDispatcher::PostEvent(EventID::ContinueGame, nullptr, {});
    EXPECT_EQ(engine.time().timeScale, 1);
    tm->Slomotion();
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(tm->fixedDeltaTime, 0.01f);
    // A negative scale leaves the present value in place instead of being clamped to zero, hence
    // still 0.5.
    tm->SetTimeScale(-2);  // refused
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    tm->DoNormal();
    tm->SetPause(true);
    EXPECT_EQ(engine.time().timeScale, 0);
    tm->SetPause(false);
    // Destruction takes effect in the following frame. By then the manager has to have removed its
    // listener, or a later event would reach a dead object, and the time scale must be normal for
    // whatever runs next.
    engine.Destroy(&tm->gameObject());
    Frame();
    EXPECT_FALSE(EventDispatcher::HasListener(EventID::PauseGame));
    EXPECT_EQ(engine.time().timeScale, 1);
}

// --- layout ---------------------------------------------------------------------------------------

struct Screen {
    const char* name;
    int width, height;
    // The margins taken by notches and system bars, in window pixels; empty braces mean the whole
    // window is usable.
    ng::ui::Insets safe;
};
// Test names carry the screen's name, never its bytes (which hold a pointer that changes run to run).
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

// Runs the whole HUD once for each Screen value, with a renderer and input set to that size.
struct HudLayoutTest : hudtest::HudFixture, ::testing::WithParamInterface<Screen> {
    ng::render::RenderSystem* rs = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        const Screen s = GetParam();
        ng::render::RenderSettings settings;
        // No window is needed, so the test also runs on machines without a display.
        settings.headless = true;
        settings.width = s.width;
        settings.height = s.height;
        rs = engine.AddSystem<ng::render::RenderSystem>(settings);
        // Input gets the same size as the renderer, so that touch positions and drawn rectangles
        // share one pixel space.
        input->SetWindowSize(s.width, s.height);
        ui->SetSafeArea(s.safe);
        ui->minTouchTargetFraction = ng::ui::UISystem::kPhoneTouchTargetFraction;
    }
    // A rectangle's window-pixel box (x0, y0 bottom-left, x1, y1 top-right, y up).
    static ng::ui::Rect Box(ng::GameObject& o) {
        ng::Vec3 c[4];
        ng::ui::EnsureRect(o).GetWorldCorners(c);
        // Built from two opposite corners as origin and size: (10, 20) and (110, 70) give x 10, y
        // 20, width 100, height 50.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    // Two boxes overlap when they do so on both axes. The comparisons are strict, so shared edges
    // don't count: with a from 0 to 10 and b starting at 10, the test 10 < 10 fails and the boxes
    // are neighbours.
    static bool Overlap(const ng::ui::Rect& a, const ng::ui::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    void Shot(const std::string& what) {
        const char* dir = std::getenv("NG_SCREENSHOT_DIR");
        // Without the variable, with an empty one, or when the renderer couldn't start, no picture
        // is taken and the test goes on with its geometry checks.
        if (!dir || !*dir || !rs->ok()) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(rs->SaveScreenshotNow(
            engine, std::string(dir) + "/hud_" + GetParam().name + "_" + what + ".png"));
    }
};

TEST_P(HudLayoutTest, EveryControlSitsInsideTheSafeAreaWithoutCoveringAnother) {
    const Screen s = GetParam();
    // Not PlayAsSurvivor, because pictures are taken of the role choice and the shop on the way.
    StartScene(ModeGameType::Night1);
    Frame();
    Shot("choice");
    hud->ChoosePipkin();
    // The shop has to be fully open before its picture; CloseShop then waits for the animation
    // time again, which does no harm.
    Run(0.5);
    Shot("shop");
    CloseShop();
    // From here on the HUD is filled to its fullest: six slots, six avatars with one carrying and
    // one caught, the mission button, the task list and the warning clock. Controls that are
    // hidden in a normal match can cover others only when they are shown.
    hud->LoadItemsCollectIngame(6);
    for (int i = 0; i < 6; ++i) hud->LoadAlivePanel(i, i + 2, i > 2);
    hud->CheckStateAlive(false, 0, 2);
    hud->CheckStateAlive(true, 4, 0);
    hud->UpdateStateItemCollect(1);
    hud->SetActiveMissionButton(true);
    hud->LoadTaskMachine(9);
    hud->UpdateTaskMachine();
    hud->SetCurrentTimeCountdown(10);
    Run(1.5);  // the warning pulse mid-way
    Shot("match");

    const float x0 = s.safe.left, x1 = static_cast<float>(s.width) - s.safe.right;
    // With y up the lower limit comes from the bottom inset and the upper one from the top inset.
    // On the 1280 x 720 screen without insets the area is 0 to 1280 by 0 to 720.
    const float y0 = s.safe.bottom, y1 = static_cast<float>(s.height) - s.safe.top;
    std::vector<std::pair<std::string, ng::ui::Rect>> boxes;
    for (const char* name : {"TimerPanel", "ItemCollectPanel", "alivePanel", "settingButton", "btnTaskClick",
                             "taskView", "joystick", "attackHandBtn", "cabinetHideBtn", "missionButton"}) {
        ng::GameObject* o = FindDeep(hud->gameObject(), name);
        ASSERT_NE(o, nullptr) << name;
        // A hidden control would make the position checks below meaningless, so it ends the test.
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        const ng::ui::Rect b = Box(*o);
        // Half a pixel is allowed on each side for rounding in the canvas scaling.
        EXPECT_GE(b.x, x0 - 0.5f) << name;
        EXPECT_LE(b.x + b.width, x1 + 0.5f) << name;
        EXPECT_GE(b.y, y0 - 0.5f) << name;
        EXPECT_LE(b.y + b.height, y1 + 0.5f) << name;
        boxes.push_back({name, b});
    }
    // The inner loop starts after i, so each pair is compared once and no box with itself: ten
    // boxes make 45 pairs.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second))
                << boxes[i].first << " covers " << boxes[j].first;
    for (ng::ui::Button* b : {hud->settingButton, hud->attackHandBtn, hud->cabinetHideBtn, hud->missionButton,
                              hud->btnTaskClick}) {
        // Asks the UI system whether a touch would arrive at the button, which also catches an
        // invisible element lying on top.
        EXPECT_TRUE(ui->IsReachable(b->gameObject())) << b->gameObject().name();
        // 48 dp at phone density: drawn that big, or grown to it for touches as the game's UI does.
        const ng::ui::Rect r = Box(b->gameObject());
        // The fraction applies to the shorter side, which is 720 pixels on the three wide screens
        // and 768 on the 4:3 one.
        const float dp48 =
            ng::ui::UISystem::kPhoneTouchTargetFraction * static_cast<float>(std::min(s.width, s.height));
        // The smaller side of the drawn button counts, or the size touches are grown to if that is
        // larger. A small picture is therefore fine as long as its touch target is big enough.
        EXPECT_GE(std::max(std::min(r.width, r.height), ui->minTouchTargetPx()), dp48 - 0.5f)
            << b->gameObject().name();
    }
    EXPECT_TRUE(ui->IsReachable(hud->joystick->gameObject()));
}

// The last argument builds the test's name suffix. Such names may hold only letters, digits and
// underscores and must differ from each other, hence 19_5x9 for a ratio of 19.5 to 9.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(Screen{"16x9", 1280, 720, {}},
                                           Screen{"19_5x9", 1560, 720, {66, 66, 0, 30}},
                                           Screen{"20x9", 1600, 720, {70, 70, 0, 30}},
                                           Screen{"4x3", 1024, 768, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
