// The drag, lever and search mini-tasks: screens, cabinets, levers, boxes, lids and tape, card swipes.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/global_ui_info.h"
#include "game/tasks/beverage_task_popup.h"
#include "game/tasks/box_tasks.h"
#include "game/tasks/lever_tasks.h"
#include "game/tasks/search_tasks.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_fixture.h"

namespace {

struct DragTaskTest : tasktest::TaskFixture {};

// Converts box distances from task units to the scaled area's units; the shelf test measures its
// snap range in multiples of this.
constexpr float kHalfAreaUnit = TaskDragItem::kUnit / PutBoxManager::kAreaScale;

TEST_F(DragTaskTest, ScreensCountOnceEachAndTheEighthCompletes) {
    auto* tv = OpenTask<CameraTiviManager>(GlobalUIInfo::CameraTivi);
    tv->OnClickButton(3);
    tv->OnClickButton(3);
    EXPECT_EQ(tv->progressButtonOpen, 1);
    // Screen 3 is clicked again in this loop, yet 0 to 6 must total 7, not 8.
    for (int i = 0; i < 7; ++i) tv->OnClickButton(i);
    EXPECT_EQ(tv->progressButtonOpen, 7);
    EXPECT_TRUE(done->got.empty());
    tv->OnClickButton(7);
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::CameraTivi});
}

TEST_F(DragTaskTest, EightOfNineCabinetsHoldABearAndOneIsOpenAtATime) {
    auto* bears = OpenTask<FindBearManager>(GlobalUIInfo::FindBear);
    ASSERT_EQ(bears->listButton.size(), 9u);
    const auto withBear =
        std::count(bears->listButtonHaveBear.begin(), bears->listButtonHaveBear.end(), true);
    EXPECT_EQ(withBear, 8);
    // Looks the empty cabinet up, so the test does not depend on where it lies.
    const auto empty = static_cast<int>(
        std::find(bears->listButtonHaveBear.begin(), bears->listButtonHaveBear.end(), false) -
        bears->listButtonHaveBear.begin());
    bears->OnClickButton(empty);
    EXPECT_EQ(
        bears->listButton[static_cast<size_t>(empty)]->gameObject().GetComponent<ng::ui::Image>()->sprite,
        bears->cabinetDontHaveBear);
    EXPECT_TRUE(done->got.empty());
    // Wraps from 8 to 0. With just one empty cabinet, the neighbour is sure to hold a bear, and
    // opening it both closes the first and completes the task.
    bears->OnClickButton((empty + 1) % 9);
    EXPECT_FALSE(bears->listButtonOnOrOff[static_cast<size_t>(empty)]);  // the other one closed
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::FindBear});
}

TEST_F(DragTaskTest, AShortPullSnapsBackAndStopsDraggingButTheButtonStillCompletesOnce) {
    auto* bin = OpenTask<EmptyGarbageTaskPopup>(GlobalUIInfo::EmptyGarbageTaskPopup);
    const ng::Vec2 rest = bin->switch2->anchoredPosition();
    // Ten units above the mark is still a short pull; the conveyor test stops exactly on its mark,
    // and that counts.
    bin->switch2->SetAnchoredPosition({rest.x, bin->switchFake2 + 10});
    bin->lever->onEnd.Invoke();
    EXPECT_EQ(bin->switch2->anchoredPosition(), rest);
    EXPECT_FALSE(bin->lever->canCheck);
    EXPECT_FALSE(bin->switched);
    // The second call must change nothing: the sound plays once and one completion is reported.
    bin->CheckSuccess();
    bin->CheckSuccess();
    EXPECT_EQ(Played("SwitchLevelButton"), 1u);
    // Stops 0.1 seconds before the switch and shake times have both passed, when nothing may be
    // reported yet. The next 0.5 seconds carry it past the end.
    Run(LeverTaskPopup::kSwitchSeconds + LeverTaskPopup::kShakeSeconds - 0.1);
    EXPECT_TRUE(done->got.empty());
    Run(0.5);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::EmptyGarbage});
}

TEST_F(DragTaskTest, ALeverPulledPastItsMarkCompletes) {
    auto* belt = OpenTask<ConveyorBeltPopup>(GlobalUIInfo::ConveyorBeltTaskPopup);
    belt->switch2->SetAnchoredPosition({0, belt->switchFake2});
    belt->lever->onEnd.Invoke();
    EXPECT_TRUE(belt->switched);
    Run(2.6);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::ConveyorBelt});
}

TEST_F(DragTaskTest, BoxesSnapWithinTwoUnitsOfTheirOwnShelfOnly) {
    auto* boxes = OpenTask<PutBoxManager>(GlobalUIInfo::PutBox);
    const ng::Vec2 drop0 = boxes->DropPoint(0);
    // The limit itself is outside: 2.0 units is refused while 1.9 snaps. The next line puts box 0
    // exactly on shelf 1, which must fail however close it is.
    EXPECT_FALSE(boxes->CheckSuccess(0, drop0 + ng::Vec2{2.0f * kHalfAreaUnit, 0}));
    EXPECT_FALSE(boxes->CheckSuccess(0, boxes->DropPoint(1)));
    EXPECT_TRUE(boxes->CheckSuccess(0, drop0 + ng::Vec2{1.9f * kHalfAreaUnit, 0}));
    EXPECT_TRUE(boxes->CheckSuccess(1, boxes->DropPoint(1)));
    EXPECT_TRUE(boxes->CheckSuccess(2, boxes->DropPoint(2)));
    Run(0.6);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::PutBox});
}

TEST_F(DragTaskTest, TapeCountsOnlyOnceTheLidsAreClosed) {
    auto* box = OpenTask<CloseBoxManager>(GlobalUIInfo::CloseBox);
    // The tape already sits on its target, so the first refusal can only be due to the open lids.
    // The same position passes once they are closed.
    box->tape->rect().SetAnchoredPosition(box->targetPos->anchoredPosition());
    EXPECT_FALSE(box->CheckSuccess());
    box->OnClickLidButton();
    EXPECT_TRUE(box->zoneTapeLine->activeSelf());
    EXPECT_TRUE(box->CheckSuccess());
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::CloseBox});
}

TEST_F(DragTaskTest, CardShortSwipeWarnsAndFullSwipesDropABottle) {
    auto* drink = OpenTask<BeverageTaskPopup>(GlobalUIInfo::BeverageTaskPopup);
    // Sets the number of full swipes still needed, so the texts and the steps below are
    // predictable.
    drink->checkCount = 2;
    auto swipe = [&](float y) {
        drink->card->rect().SetAnchoredPosition({0, y});
        drink->card->onEnd.Invoke();
    };
    // Swipes run downwards, so 40 above the end position is too short. It warns and does not use
    // up a swipe: the text still asks for 2.
    swipe(drink->cardEndPos + 40);
    EXPECT_TRUE(drink->warning->activeSelf());
    EXPECT_EQ(drink->notiTxt->text, "SWIPE CARD 2 TIMES");
    EXPECT_FALSE(drink->card->canCheck);  // while it returns
    // The card takes no new swipe until it is back; 0.55 seconds covers the return, and the same
    // wait separates the two full swipes.
    Run(0.55);
    ASSERT_TRUE(drink->card->canCheck);
    swipe(drink->cardEndPos);
    Run(0.55);
    swipe(drink->cardEndPos);
    EXPECT_EQ(drink->notiTxt->text, "ACCEPTED. THANK YOU.");
    // Acceptance is not completion: the mission is still unreported 1.4 seconds after the last
    // swipe and must be reported by 2.9.
    Run(1.4);
    EXPECT_TRUE(done->got.empty());
    Run(1.5);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::Beverage});
}

}  // namespace
