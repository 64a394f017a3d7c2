// The mini-task popups on the match screen: the shared frame (completion once at the end of the
// close, the leave road, a lost night, the puzzle kept between openings) and each kind's rules and
// timings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/global_ui_info.h"
#include "game/match/control_button_player.h"
#include "game/tasks/beverage_task_popup.h"
#include "game/tasks/camera_task_popup.h"
#include "game/tasks/charcoal_disc_manager.h"
#include "game/tasks/memo_button_manager.h"
#include "game/tasks/memory2_button_manager.h"
#include "game/tasks/monitor_tree_manager.h"
#include "game/tasks/piano_memory_manager.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_fixture.h"
#include "game/tasks/task_hand.h"
#include "game/tasks/task_layout.h"
#include "game/tasks/task_screens.h"
#include "game/tasks/temperature_manager.h"
#include "game/tasks/timer_tasks.h"
#include "game/tasks/wifi_manager.h"

namespace {

// Drives the popups by calling their methods directly and by moving the clock with Run and Frame,
// so a run of 0.1 s is the same number of steps each time. OpenTask has already let 0.4 s pass for
// the open animation, and waits in the tests are counted from there. A solved popup first plays
// its close, and only at the end of that does the completion event reach done->got. Tests
// therefore check the sound for the start of the close and the list for its end. Random deals are
// read back from the popup's fields or overwritten before a move is made.
struct TaskPopupTest : tasktest::TaskFixture {
    // Looks for one name among the open popups, so the answer holds even when other popups are
    // stacked with it. Compare the whole Open list instead when nothing else may be open.
    bool IsOpen(const char* identifier) const {
        for (const std::string& id : Open(eUILayer::Popup))
            if (id == identifier) return true;
        return false;
    }
    // Calls the pointer handlers straight away with default event data, so nothing lying over the
    // button can stop it. No time passes here: the length of a hold is whatever Run is given
    // between the two calls.
    static void Hold(HoldButton* b, bool down) {
        ng::ui::PointerEventData e;
        if (down)
            b->OnPointerDown(e);
        else
            b->OnPointerUp(e);
    }
};

// All kinds share one match, so each pass has to leave the popup layer empty for the next one.
TEST_F(TaskPopupTest, EveryKindOfThisSetOpensItsPopupFromTheMissionButton) {
    for (MissionIngameName kind : TaskKindsWithPopups()) {
        // ShowMission opens the popup of whatever activeMission holds at that moment, so the kind
        // must be set first.
        gc->activeMission = kind;
        gc->ShowMission();
        Run(0.4);
        const std::string id = GameController::MissionPopupIdentifier(kind);
        // The whole list is compared, so a popup left open by the previous kind fails here as well
        // as a missing one.
        ASSERT_EQ(Open(eUILayer::Popup), std::vector<std::string>{id}) << ToString(kind);
        const nlohmann::ordered_json task = DumpOpenTask();
        EXPECT_EQ(task["missionIngameName"], ToString(kind));
        // The wiring board and the washing machine have no hand.
        const bool handless = kind == MissionIngameName::Wiring || kind == MissionIngameName::WashingMachine;
        EXPECT_EQ(task["handShown"], !handless) << ToString(kind);
        // Leaving this way must not count as solving, which the empty completion list after the
        // loop confirms for all kinds together.
        CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup)->HandleSafeChoice();  // the back key leaves
        Frame();
        EXPECT_TRUE(Open(eUILayer::Popup).empty()) << ToString(kind);
    }
    EXPECT_TRUE(done->got.empty());
    // With no active mission the same call must open nothing.
    gc->activeMission = MissionIngameName::None;
    gc->ShowMission();
    Frame();
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
}

TEST_F(TaskPopupTest, SolvingCompletesOnceAtTheEndOfTheCloseWithTheCompleteSound) {
    auto* jug = OpenTask<ReplaceWaterJug>(GlobalUIInfo::ReplaceWaterJug);
    Press(jug, "replaceBtn");
    Press(jug, "replaceBtn");  // the block takes the second press on screen; here the fill just runs once
    // Stops 0.1 s short of the end of the fill; the 0.15 s that follow end 0.05 s past it, so the
    // sound is pinned to that narrow gap.
    Run(jug->timeCooldown - 0.1);
    EXPECT_EQ(Played("CompleteTask"), 0u);
    Run(0.15);  // the fill ends: the close starts
    EXPECT_EQ(Played("CompleteTask"), 1u);
    // The sound belongs to the start of the close and the completion to its end, so at this point
    // there is one but not yet the other.
    EXPECT_TRUE(done->got.empty());
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::ReplaceWaterJug});
    EXPECT_FALSE(IsOpen(GlobalUIInfo::ReplaceWaterJug));
    // An extra second in which a second completion, had the double press caused one, would show
    // up.
    Run(1);
    EXPECT_EQ(done->got.size(), 1u);
    // One sound for two presses shows that the second press did not start another fill.
    EXPECT_EQ(Played("FillWater"), 1u);
}

TEST_F(TaskPopupTest, LeavingKeepsThePuzzleAndLosingRemovesThePopupWithoutCompletion) {
    auto* cam = OpenTask<CameraTaskPopup>(GlobalUIInfo::CameraTaskPopup);
    // A copy, not a reference: the popup is reopened below, and comparing its list with itself
    // would prove nothing.
    const auto numbers = cam->listId;
    Press(cam, "btnLeave");
    Frame();
    EXPECT_FALSE(IsOpen(GlobalUIInfo::CameraTaskPopup));
    EXPECT_EQ(OpenTask<CameraTaskPopup>(GlobalUIInfo::CameraTaskPopup), cam);  // the cached popup, as it was
    EXPECT_EQ(cam->listId, numbers);
    // Losing the night has to take the popup off the screen by the next frame, without passing
    // through the solved close.
    gc->CheckLose(false);
    Frame();
    EXPECT_FALSE(IsOpen(GlobalUIInfo::CameraTaskPopup));
    // Longer than the close takes, so a completion that was merely late would still be caught.
    Run(1);
    EXPECT_TRUE(done->got.empty());
    EXPECT_EQ(Played("CompleteTask"), 0u);
}

TEST_F(TaskPopupTest, PianoShowsOneKeyEvery0Point7SecondsAndAWrongKeyReplaysANewTune) {
    auto* piano = OpenTask<PianoMemoryManager>(GlobalUIInfo::PianoMemory);
    // The limit is the last index and not the number of keys: 3 means keys 0 to 3, a tune of four.
    ASSERT_EQ(piano->maxPianoKeyOn, 3);
    Press(piano, "randomButtonObject");
    EXPECT_FALSE(piano->handTut->activeSelf());
    std::vector<double> lit;
    // Samples the keys once a frame before advancing, so a key lit by the press itself is recorded
    // at time 0.
    for (double t = 0; t < 3.0; t += 1.0 / 60) {
        for (size_t k = 0; k < piano->listButton.size(); ++k) {
            auto* img = piano->listButton[k]->gameObject().GetComponent<ng::ui::Image>();
            // A key stays lit for many frames, and the 0.5 s gap makes it count once. The next key
            // comes 0.7 s later and passes the gap even if the tune repeats the same key.
            if (img->sprite == piano->listPianoKeyOn[k] && (lit.empty() || t - lit.back() > 0.5))
                lit.push_back(t);
        }
        Frame();
    }
    ASSERT_EQ(lit.size(), 4u);
    // The expected times are 0, 0.7, 1.4 and 2.1 s, with 0.05 s allowed for whole frames.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(lit[i], 0.7 * static_cast<double>(i), 0.05);
    EXPECT_FALSE(piano->panel->activeSelf());  // the keys are free once the last one goes dark
    // A wrong second key: red, then a new four-key tune 1.7 s later.
    piano->OnClickButton(piano->listID[0]);
    // One key further round the eight, so it is in range and differs from the right one: if the
    // tune wants key 7, this gives 0.
    const int wrong = (piano->listID[1] + 1) % 8;
    piano->OnClickButton(wrong);
    EXPECT_EQ(
        piano->listButton[static_cast<size_t>(wrong)]->gameObject().GetComponent<ng::ui::Image>()->color,
        tasklayout::kWrongRed);
    EXPECT_EQ(Played("SliderCardFail"), 1u);
    // Ends 0.05 s before the new tune is due at 1.7 s; the later 0.1 s carries the clock to 1.75
    // s.
    Run(1.65);
    // The wrong key has also thrown away the first right one, so the answer starts again from
    // nothing.
    EXPECT_EQ(piano->press, 0);
    EXPECT_FALSE(DumpOpenTask()["demonstrating"].get<bool>());
    Run(0.1);
    EXPECT_TRUE(DumpOpenTask()["demonstrating"].get<bool>());
    // The last of the four keys lights 2.1 s into the tune, so this wait outlasts the
    // demonstration before the keys are pressed.
    Run(2.6);
    // Reads the tune only now, because the wrong key made a new one. The four ids are copied out
    // first, so the presses cannot disturb the list being walked.
    for (int key : std::vector<int32_t>(piano->listID.begin(), piano->listID.begin() + 4))
        piano->OnClickButton(key);
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::PianoMemory});
}

// The first half checks the limits over many deals, the second plays one deal into a repeated
// press.
TEST_F(TaskPopupTest, FlashingPatternLightsAtMostMaxKeysAndAWrongKeyDealsAgain) {
    auto* memo = OpenTask<MemoButtonManager>(GlobalUIInfo::MemoButtonPopup);
    std::set<int> counts;
    for (int deal = 0; deal < 200; ++deal) {
        memo->RandomButton();
        int lit = 0;
        for (size_t i = 0; i < memo->listButtonOpen.size(); ++i)
            if (memo->listButtonOpen[i]) ++lit;
        counts.insert(lit);
        EXPECT_LE(lit, memo->maxLightOpen);
        EXPECT_EQ(memo->available, lit);
        // Drops the showing that each deal starts, so 200 of them do not pile up and run together
        // later.
        memo->StopAllRoutines();
    }
    // Seeing both ends of the range shows that the deals vary; the per-deal checks alone would
    // pass if every pattern had one key.
    EXPECT_TRUE(counts.count(0) && counts.count(3)) << "deals should range from none to the cap";
    // A real deal: found keys count, a dark key resets, and the full pattern closes the popup.
    do {
        // Deals until at least two keys are lit. With a single key the first right press would
        // finish the pattern, and the second press on that key could not be tried.
        memo->RandomButton();
        memo->StopAllRoutines();
    } while (memo->available < 2);
    Run(1.7);
    std::vector<int> keys;
    // The index in listButtonOpen is also the key number that OnClickButton takes.
    for (size_t i = 0; i < memo->listButtonOpen.size(); ++i)
        if (memo->listButtonOpen[i]) keys.push_back(static_cast<int>(i));
    memo->OnClickButton(keys[0]);
    EXPECT_EQ(memo->progress, 1);
    memo->OnClickButton(keys[0]);  // found already: now a wrong press
    EXPECT_EQ(memo->progress, 0);
    EXPECT_TRUE(memo->failPanel->activeSelf());
    EXPECT_EQ(memo->lampImage->color, tasklayout::kWrongRed);
    // The player does nothing here: the fail panel has to go by itself within this time.
    Run(1.15);  // a new pattern is dealt by itself
    EXPECT_FALSE(memo->failPanel->activeSelf());
    EXPECT_TRUE(done->got.empty());
}

TEST_F(TaskPopupTest, ReflexTargetThreeHitsThenAMissShowsZeroThenFourHitsComplete) {
    auto* m2 = OpenTask<Memory2ButtonManager>(GlobalUIInfo::MemoButtonPopup2);
    Press(m2, "randomButtonObject");
    for (int i = 0; i < 3; ++i) {
        // The popup's id field is the current target. The next one is drawn 0.5 s after a hit, so
        // each press waits 0.55 s to act on the new target.
        m2->OnClickButton(m2->id);
        Run(0.55);
    }
    EXPECT_EQ(m2->progressText->text, "3/4");
    // The next of the nine keys round, so it is valid and is not the target: a target of 8 gives
    // key 0.
    m2->OnClickButton((m2->id + 1) % 9);
    // A miss costs all three hits and not just the last one, and the text shows it at once.
    EXPECT_EQ(m2->progressText->text, "0/4");
    EXPECT_TRUE(m2->failPanel->activeSelf());
    // The tint has the board's rounded shape and stays on it while the word shakes.
    EXPECT_EQ(m2->failPanel->GetComponent<ng::ui::Image>()->sprite, "tasks/ui/memo_fail");
    // Far enough into the shake for the word to be off its centre, while the panel under it must
    // still sit exactly at zero.
    Run(0.1);
    EXPECT_EQ(ng::ui::EnsureRect(*m2->failPanel).anchoredPosition(), (ng::Vec2{0, 0}));
    ng::Transform* word = m2->failPanel->transform().Find("failText");
    ASSERT_NE(word, nullptr);
    EXPECT_GT(std::abs(ng::ui::EnsureRect(word->gameObject()).anchoredPosition().x), 1.0f);
    // Together with the 0.1 s above this makes 1.55 s, by which time the fail panel must be gone
    // and play possible again.
    Run(1.45);
    EXPECT_FALSE(m2->failPanel->activeSelf());
    // Four new hits are needed because the count went back to zero. The wait after the last one
    // also covers the close.
    for (int i = 0; i < 4; ++i) {
        m2->OnClickButton(m2->id);
        Run(0.55);
    }
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::Memory2Button});
}

TEST_F(TaskPopupTest, NumbersInOrderAWrongOneFadesTheLightsAndTenClosesAQuarterSecondLater) {
    auto* cam = OpenTask<CameraTaskPopup>(GlobalUIInfo::CameraTaskPopup);
    ASSERT_EQ(cam->listBtn.size(), 10u);
    auto button = [&](int n) {
        // The numbers are dealt over the buttons, so a button is found by its id and not by its
        // place in the list. The result is null if no button has that number, and callers use it
        // unchecked.
        for (ButtonCameraTask* b : cam->listBtn)
            if (b->id == n) return b;
        return static_cast<ButtonCameraTask*>(nullptr);
    };
    // A set drops duplicates, so a size of ten means that no number was dealt twice.
    std::set<int> all(cam->listId.begin(), cam->listId.end());
    EXPECT_EQ(all.size(), 10u);
    button(1)->Click();
    button(2)->Click();
    EXPECT_EQ(cam->count, 2);
    // After 1 and 2 the popup expects 3, so 5 clears the count instead of adding to it.
    button(5)->Click();
    EXPECT_EQ(cam->count, 0);
    button(1)->Click();  // ignored during the fade
    EXPECT_EQ(cam->count, 0);
    // Waits out the fade, since clicks made during it are ignored and the full run below would
    // lose its first numbers.
    Run(0.3);
    EXPECT_EQ(button(1)->turnOnImg->color.a, 0);
    // All ten clicks fall in the same frame, so the quarter second is measured from the tenth.
    for (int n = 1; n <= 10; ++n) button(n)->Click();
    // Checks at 0.2 s and again at 0.3 s, on either side of the 0.25 s delay.
    Run(0.2);
    EXPECT_EQ(Played("CompleteTask"), 0u);
    Run(0.1);
    EXPECT_EQ(Played("CompleteTask"), 1u);
}

TEST_F(TaskPopupTest, WifiSegmentsLightAtThirdsAndAnEarlyReleaseStartsOver) {
    auto* wifi = OpenTask<WifiManager>(GlobalUIInfo::RebootWifiPopup);
    // Overrides the dealt time so that the thirds are whole seconds: with 6, the first segment is
    // due at 2 s.
    wifi->maxTimeHoldInButton = 6;
    Hold(wifi->powerButton, true);
    // Just past the first third and well before the second, so exactly one of the two segments is
    // green.
    Run(2.05);
    EXPECT_EQ(wifi->vach1Image->color, tasklayout::kLitGreen);
    EXPECT_NE(wifi->vach2Image->color, tasklayout::kLitGreen);
    Run(3.0);  // 5 s
    // The hold has lasted about 5 of the 6 seconds, and letting go still loses all of it: the
    // count, the segment colours and the bar return to their starting state.
    Hold(wifi->powerButton, false);
    EXPECT_EQ(wifi->infoMissionText->text, "ERORR!!!!");
    EXPECT_EQ(wifi->secondMouseDown, 0);
    EXPECT_EQ(wifi->vach1Image->color, ng::Color::White());
    EXPECT_EQ(wifi->pointerTranslate->sizeDelta().x, 0);
    // Two seconds: 2 / 3 = 0, so the first segment never lights.
    wifi->maxTimeHoldInButton = 2;
    Hold(wifi->powerButton, true);
    // One second into a two-second hold the second segment is already due, although the first was
    // passed over.
    Run(1.05);
    EXPECT_EQ(wifi->vach2Image->color, tasklayout::kLitGreen);
    EXPECT_NE(wifi->vach1Image->color, tasklayout::kLitGreen);
    Run(1.0);
    EXPECT_EQ(wifi->infoMissionText->text, "成功!!!");
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::RebootWifi});
}

TEST_F(TaskPopupTest, LeverReleasedAtTheLimitKeepsItsCountAndTheNextPressClosesOneSecondOn) {
    auto* disc = OpenTask<CharcoalDiscManager>(GlobalUIInfo::CharcoalDisc);
    // The lever moves as soon as the button goes down, before any time has passed.
    Hold(disc->repareButton, true);
    EXPECT_EQ(disc->leverRotate->anchoredPosition(), CharcoalDiscManager::kLeverHeld);
    Run(1.5);
    Hold(disc->repareButton, false);  // too early: back to the start
    EXPECT_EQ(disc->secondMouseDown, 0);
    EXPECT_EQ(disc->leverRotate->anchoredPosition(), CharcoalDiscManager::kLeverHome);
    Hold(disc->repareButton, true);
    // Slightly past the limit, so the seconds are full, but released before the further tick that
    // would start the close.
    Run(disc->maxTimeRepare + 0.05);
    Hold(disc->repareButton, false);  // at the limit, before the closing tick
    // A release normally clears the count; one made at the full count has to leave it alone.
    EXPECT_EQ(disc->secondMouseDown, disc->maxTimeRepare);
    // A full count does not close the popup by itself: the button has to be held again, however
    // long the wait.
    Run(2);
    EXPECT_TRUE(done->got.empty());
    Hold(disc->repareButton, true);
    // The kept count means only one more second is needed. The sound is absent at 0.9 s and
    // present at 1.1 s.
    Run(0.9);
    EXPECT_EQ(Played("CompleteTask"), 0u);
    Run(0.2);
    EXPECT_EQ(Played("CompleteTask"), 1u);
}

TEST_F(TaskPopupTest, TemperatureDisplayTrailsByOneStepAndTheTargetStepCloses) {
    auto* t = OpenTask<TemperatureManager>(GlobalUIInfo::ChangeTemperaturePopup);
    t->temperatureRandom = 22;
    // Setting both numbers takes chance out of the test. Starting from 20, the first press still
    // shows 20, and the third is the one that shows the target, 22.
    t->progressTemperatureRandom = 20;
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        t->OnClickButtonUp();
        shown.push_back(t->progressTemperatureText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "21", "22"}));
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::ChangeTemperature});
}

TEST_F(TaskPopupTest, TemperatureDealsStayInRangeAndTheRatingFollowsTheTarget) {
    auto* t = OpenTask<TemperatureManager>(GlobalUIInfo::ChangeTemperaturePopup);
    // Deal is called again on the same open popup, so the limits are checked over many random
    // draws without reopening it.
    for (int i = 0; i < 300; ++i) {
        t->Deal();
        ASSERT_GE(t->temperatureRandom, t->minTemperature);
        ASSERT_LE(t->temperatureRandom, t->maxTemperature);
        // The start is also bounded relative to the target, which keeps the number of presses
        // needed to 20 steps at most.
        ASSERT_LE(std::abs(t->progressTemperatureRandom - t->temperatureRandom), 20);
        ASSERT_GE(t->progressTemperatureRandom, t->minTemperature);
        ASSERT_LE(t->progressTemperatureRandom, t->maxTemperature);
        // The rating depends on the target and not on the current value. The edges belong to the
        // lower mode: 9 is cold, 10 to 24 cool, 25 and up hot.
        const std::string want = t->temperatureRandom <= 9    ? "MODE COLD"
                                 : t->temperatureRandom <= 24 ? "MODE COOL"
                                                              : "MODE HOT";
        ASSERT_EQ(t->temperatureRatingText->text, want);
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that ignores the time after it.
    EXPECT_EQ(t->timeText->text.rfind("TIME  ", 0), 0u);
}

TEST_F(TaskPopupTest, MonitorSlidersLockOnTheirMarksAndTheFourthCloses) {
    auto* m = OpenTask<MonitorTreeManager>(GlobalUIInfo::MonitorTreePopup);
    ASSERT_EQ(m->listSlide.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The mark's height and the slider's value share one scale. Setting it 2 above the mark
        // shows that being close is enough to lock it.
        m->listSlide[i]->SetValue(m->listProgressNeededTransforms[i]->anchoredPosition().y + 2);
        // A locked slider must refuse further input, or a finger still moving could pull it off
        // its mark again.
        EXPECT_FALSE(m->listSlide[i]->interactable) << i;
        EXPECT_EQ(m->listLiningColorImage[i]->color, tasklayout::kLitGreen);
    }
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::MonitorTree});
}

TEST_F(TaskPopupTest, UploadCountsDownFromOneBelowTheTimeAndCannotBeStoppedOnce) {
    auto* up = OpenTask<UploadManager>(GlobalUIInfo::UploadFilePopup);
    Press(up, "btnUpload");
    std::vector<std::string> shown;
    // One reading per second, stopping before the last. With a time of 4 the three readings are
    // 3s, 2s and 1s.
    for (int i = 0; i < up->timeMaxEstimate - 1; ++i) {
        Run(1.0);
        shown.push_back(up->timeText->text);
    }
    EXPECT_EQ(shown.front(), std::to_string(up->timeMaxEstimate - 1) + "s");
    EXPECT_EQ(shown.back(), "1s");
    // The final second brings the finished text and not a reading of zero.
    Run(1.0);
    EXPECT_EQ(up->infoProgressText->text, "Complete");
    Run(0.4);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::UploadFile});
}

// The popup's routines stop when it goes away; each kind with a timed step must still be solvable
// when the player comes back, however long they were away.
TEST_F(TaskPopupTest, AStepCutOffByLeavingCanBeFinishedAfterOpeningAgain) {
    // The steps take the base popup so that all kinds fit one table; each one casts to its own
    // type, which must match the identifier beside it.
    struct Case {
        const char* identifier;
        std::function<void(TaskPopup*)> start;   // the step the leave cuts off
        std::function<void(TaskPopup*)> finish;  // what the player does after opening it again
    };
    // Returns the key numbers as a separate list, so pressing the keys cannot change what is being
    // looped over.
    auto litKeys = [](MemoButtonManager* m) {
        std::vector<int> keys;
        for (size_t i = 0; i < m->listButtonOpen.size(); ++i)
            if (m->listButtonOpen[i]) keys.push_back(static_cast<int>(i));
        return keys;
    };
    const std::vector<Case> cases = {
        {GlobalUIInfo::PianoMemory, [&](TaskPopup* p) { Press(p, "randomButtonObject"), Run(1.0); },
         [&](TaskPopup* p) {
             auto* piano = static_cast<PianoMemoryManager*>(p);
             EXPECT_TRUE(piano->randomButtonObject->activeSelf());  // the tune was cut off: listen again
             Press(p, "randomButtonObject");
             Run(2.6);
             // The limit is an index, so it is included: 0 to 3 makes the four keys of the tune.
             for (int i = 0; i <= piano->maxPianoKeyOn; ++i)
                 piano->OnClickButton(piano->listID[static_cast<size_t>(i)]);
         }},
        {GlobalUIInfo::MemoButtonPopup,
         [&](TaskPopup* p) {
             auto* memo = static_cast<MemoButtonManager*>(p);
             do {  // a pattern with something to find
                 memo->RandomButton();
             } while (memo->available == 0);
             // Leaves while the pattern is still being shown, so that the showing is what gets cut
             // off.
             Run(0.5);
         },
         [&](TaskPopup* p) {
             auto* memo = static_cast<MemoButtonManager*>(p);
             EXPECT_TRUE(memo->randomButtonObject->activeSelf());
             EXPECT_FALSE(memo->failPanel->activeSelf());
             do {
                 // The old pattern is not taken up again. An empty new one is dealt over, as it
                 // would leave no key to press and nothing to finish.
                 memo->RandomButton();
             } while (memo->available == 0);
             Run(1.7);
             for (int k : litKeys(memo)) memo->OnClickButton(k);
         }},
        {GlobalUIInfo::MemoButtonPopup2,
         [&](TaskPopup* p) {
             auto* m2 = static_cast<Memory2ButtonManager*>(p);
             Press(p, "randomButtonObject");
             m2->OnClickButton(m2->id);  // a hit; the next draw is 0.5 s away
             Run(0.1);
         },
         [&](TaskPopup* p) {
             auto* m2 = static_cast<Memory2ButtonManager*>(p);
             EXPECT_TRUE(m2->panelImage->activeSelf());  // the cover and its start control are back
             EXPECT_EQ(m2->progressText->text, "1/4");   // and the hit still counts
             Press(p, "randomButtonObject");
             // Three hits and not four, because the one made before leaving is kept: 1 + 3 = 4.
             for (int i = 0; i < 3; ++i) {
                 m2->OnClickButton(m2->id);
                 Run(0.55);
             }
         }},
        {GlobalUIInfo::CameraTaskPopup,
         [&](TaskPopup* p) {
             auto* cam = static_cast<CameraTaskPopup*>(p);
             // Clicks the numbers in rising order, searching the dealt buttons for each. Nothing
             // is left for the player to do afterwards, so the finish step is empty and the
             // reopened popup must close unaided.
             for (int n = 1; n <= 10; ++n)
                 for (ButtonCameraTask* b : cam->listBtn)
                     if (b->id == n) b->Click();  // the close is a quarter second away
         },
         [&](TaskPopup*) {}},
        {GlobalUIInfo::UploadFilePopup, [&](TaskPopup* p) { Press(p, "btnUpload"), Run(1.2); },
         [&](TaskPopup* p) {
             auto* up = static_cast<UploadManager*>(p);
             // Paused while away, going on since the opening: 1.2 s and 0.4 s of the 4.
             EXPECT_NEAR(up->pointerTranslate->fillAmount, 1.6f / 4, 0.03f);
             EXPECT_TRUE(done->got.empty());
             // A full upload time is more than enough, since 1.6 s of it had already gone by when
             // the popup was open again.
             Run(up->timeProgressEstimate);
         }},
        {GlobalUIInfo::ReplaceWaterJug, [&](TaskPopup* p) { Press(p, "replaceBtn"), Run(1.2); },
         [&](TaskPopup* p) {
             auto* jug = static_cast<ReplaceWaterJug*>(p);
             EXPECT_NEAR(jug->fill1->fillAmount, 1.6f / 3, 0.03f);
             EXPECT_TRUE(done->got.empty());
             // With a fill of 3 s this waits 1.9 s, while 1.4 s remain after the 1.6 s already
             // done. A fill restarted from zero would still be running.
             Run(jug->timeCooldown * 0.6 + 0.1);
         }},
        // Solved, with the machine shaking (or the bottle dropping) when the player leaves.
        {GlobalUIInfo::EmptyGarbageTaskPopup, [&](TaskPopup* p) { Press(p, "switchBtn"), Run(0.5); },
         [&](TaskPopup*) {}},
        {GlobalUIInfo::BeverageTaskPopup,
         [&](TaskPopup* p) {
             auto* drink = static_cast<BeverageTaskPopup*>(p);
             // Skips the puzzle: with no count left, the check treats the drink as solved and
             // starts the drop that the leave then interrupts.
             drink->checkCount = 0;
             drink->CheckSuccess();
             Run(0.2);
         },
         [&](TaskPopup*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        done->got.clear();
        // Needed because the eight cases share one night. Each takes at least 7.4 s, so together
        // they pass 59 s, more than the 45 s set here.
        hud->SetCurrentTimeCountdown(45);  // each case well inside the night
        auto* p = OpenTask<TaskPopup>(c.identifier);
        ASSERT_NE(p, nullptr);
        c.start(p);
        Press(p, "btnLeave");
        // Nothing may complete while the popup is away, even a puzzle that was already solved.
        Run(6);  // away longer than any step
        EXPECT_TRUE(done->got.empty());
        // The same object has to come back, since the finish step relies on the progress it kept.
        EXPECT_EQ(OpenTask<TaskPopup>(c.identifier), p);
        c.finish(p);
        // Leaves room for the close after the finish step; exactly one completion then shows that
        // the cut-off step was neither lost nor counted twice.
        Run(0.6);
        EXPECT_EQ(done->got.size(), 1u);
        EXPECT_FALSE(IsOpen(c.identifier));
    }
}

TEST_F(TaskPopupTest, WrongMovesSayWhatWentWrong) {
    auto* cam = OpenTask<CameraTaskPopup>(GlobalUIInfo::CameraTaskPopup);
    auto button = [&](int n) {
        for (ButtonCameraTask* b : cam->listBtn)
            if (b->id == n) return b;
        return static_cast<ButtonCameraTask*>(nullptr);
    };
    button(1)->Click();
    button(3)->Click();
    EXPECT_EQ(cam->infoText->text, CameraTaskPopup::kWrongInfo);
    // Lets one step of the fade run, so the colour is checked as the player sees it and not just
    // as it was set.
    Frame();
    // Compares red, green and blue only, because the fade is already lowering the alpha; that gets
    // its own check below.
    EXPECT_EQ((ng::Color{button(3)->turnOnImg->color.r, button(3)->turnOnImg->color.g,
                         button(3)->turnOnImg->color.b}),
              (ng::Color{tasklayout::kWrongRed.r, tasklayout::kWrongRed.g, tasklayout::kWrongRed.b}));
    EXPECT_GT(button(3)->turnOnImg->color.a, 0.5f);  // red, then fading with the others
    Run(0.3);
    button(1)->Click();
    // The next right press has to clear both the message and the red tint, or the earlier mistake
    // would still seem to apply.
    EXPECT_EQ(cam->infoText->text, CameraTaskPopup::kInfo);
    EXPECT_EQ(button(1)->turnOnImg->color, ng::Color::White());

    // The camera popup stays open underneath; Hold does not go through the screen, so the stack
    // does not matter here.
    auto* disc = OpenTask<CharcoalDiscManager>(GlobalUIInfo::CharcoalDisc);
    Hold(disc->repareButton, true);
    EXPECT_EQ(disc->infoText->text, CharcoalDiscManager::kHeldInfo);
    // Long enough to count as a real hold, yet still short of the limit, so the release gives the
    // too-soon message.
    Run(1.2);
    Hold(disc->repareButton, false);
    EXPECT_EQ(disc->infoText->text, CharcoalDiscManager::kTooSoonInfo);
    EXPECT_EQ(disc->infoText->color, tasklayout::kWrongRed);

    auto* wifi = OpenTask<WifiManager>(GlobalUIInfo::RebootWifiPopup);
    Hold(wifi->powerButton, true);
    Run(1.2);
    Hold(wifi->powerButton, false);
    EXPECT_EQ(wifi->infoMissionText->color, tasklayout::kWrongRed);
    Hold(wifi->powerButton, true);  // a new hold shows the instruction again
    // Built from the popup's own time instead of a fixed text, so it matches whatever number of
    // seconds was dealt.
    EXPECT_EQ(wifi->infoMissionText->text,
              "HOLD THE BUTTON IN " + std::to_string(wifi->maxTimeHoldInButton) + "S");
    Hold(wifi->powerButton, false);
}

TEST_F(TaskPopupTest, DoneTutHidesTheHandOfEveryListeningPopupOnly) {
    // All three popups stay open together, because one posted event has to reach every listener at
    // the same time.
    auto* cam = OpenTask<CameraTaskPopup>(GlobalUIInfo::CameraTaskPopup);
    auto* memo = OpenTask<MemoButtonManager>(GlobalUIInfo::MemoButtonPopup);
    auto* t = OpenTask<TemperatureManager>(GlobalUIInfo::ChangeTemperaturePopup);
    // Without this the later checks for a hidden hand could pass on one that was never shown.
    ASSERT_TRUE(cam->handTut->activeSelf() && memo->handTut->activeSelf() && t->handTut->activeSelf());
    t->OnClickButtonUp();  // posts DoneTutMiniTask
    EXPECT_FALSE(t->handTut->activeSelf());
    EXPECT_FALSE(cam->handTut->activeSelf());
    EXPECT_TRUE(memo->handTut->activeSelf());  // its hand goes with its own start control only
}

TEST_F(TaskPopupTest, TheMissionKeyOpensATaskOnceAndNoActionKeyWorksUnderIt) {
    gc->activeMission = MissionIngameName::Camera;
    // Shown by hand, as this test sets the mission directly and does not wait for the match to
    // offer it.
    hud->missionButton->gameObject().SetActive(true);
    auto* mission = hud->missionButton->gameObject().GetComponent<ControlButtonPlayer>();
    auto* hand = hud->attackHandBtn->gameObject().GetComponent<ControlButtonPlayer>();
    ASSERT_TRUE(mission && hand);
    // Down and up each get their own frame, so the game sees a complete press and not two changes
    // at once.
    auto key = [&](const char* name) {
        input->InjectKey(name, true);
        Frame();
        input->InjectKey(name, false);
        Frame();
    };
    key("F");
    Run(0.4);
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{GlobalUIInfo::CameraTaskPopup});
    // Taken after the first key press, which was allowed to count; from here on neither number may
    // grow.
    const int32_t missionPresses = mission->pressCount, handPresses = hand->pressCount;
    key("F");  // the popup covers the button: a tap could not reach it, nor can its key
    key("Space");
    Run(0.4);
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{GlobalUIInfo::CameraTaskPopup});
    // The popup list alone could not reveal a press that opened nothing, so the buttons' own
    // counts are compared too.
    EXPECT_EQ(mission->pressCount, missionPresses);
    EXPECT_EQ(hand->pressCount, handPresses);
}

TEST_F(TaskPopupTest, TheSkeletonHandLoopsOnHoldOffUntilThePopupGoesAndHidingOnlyHidesIt) {
    auto* wifi = OpenTask<WifiManager>(GlobalUIInfo::RebootWifiPopup);
    ASSERT_NE(wifi->hand, nullptr);
    ASSERT_EQ(wifi->hand->style, TaskHand::Style::Skeleton);
    // The names as they change, over two rounds: on (0.3 s), loop for 0.5 s, off (0.3 s).
    std::vector<std::pair<std::string, double>> seen;
    // One round lasts 0.3 + 0.5 + 0.3 = 1.1 s, so 2.4 s is enough for two rounds and their six
    // names.
    for (int frame = 0; frame < 144; ++frame) {  // 2.4 s
        const std::string now = wifi->hand->currentAnimation();
        // Stores a name only when it differs from the last one, with the time at which it was
        // first seen.
        if (seen.empty() || seen.back().first != now) seen.emplace_back(now, frame / 60.0);
        Frame();
    }
    ASSERT_GE(seen.size(), 6u);
    const std::vector<std::string> order = {"hand_on", "hand_loop", "hand_off"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(seen[i].first, order[i % 3]) << i;
    // The gap between the start of the loop and the start of the off animation is how long the
    // loop was held.
    EXPECT_NEAR(seen[2].second - seen[1].second, TaskHand::kEndHoldSeconds, 0.05);
    wifi->ShowTut(false);
    const std::string before = wifi->hand->currentAnimation();
    bool changed = false;
    // 80 frames are about 1.33 s, longer than a full 1.1 s round, so a running hand must change
    // its name at least once.
    for (int i = 0; i < 80; ++i, Frame()) changed = changed || wifi->hand->currentAnimation() != before;
    EXPECT_FALSE(wifi->handTut->activeSelf());
    EXPECT_TRUE(changed);  // hidden, still looping
}

}  // namespace
