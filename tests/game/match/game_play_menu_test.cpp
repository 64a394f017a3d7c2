// The match screen's rules: the countdown and its display, the warning, the time-out, extra time,
// the time booster before the start, the names draw, the monster draw, task rows and the developer's
// complete-mission shortcut.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/anim/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/automation/dev_shortcuts.h"  // the match screen's developer keys
#include "game/feedback/vibration_manager.h"
#include "game/match/hud_builder.h"
#include "game/match/task_slot.h"
#include "hud_fixture.h"
#include "support/log_capture.h"

namespace {

// Counts into an int owned by the test, because the backend itself is moved into the
// VibrationManager and is out of the test's reach afterwards.
struct CountingHaptics : HapticBackend {
    int* rumbles;
    explicit CountingHaptics(int* r) : rumbles(r) {}
    bool Available() override { return true; }
    void Rumble(uint16_t, uint16_t, uint32_t) override { ++*rumbles; }
};

struct GamePlayMenuTest : hudtest::HudFixture {
    // Every clock text shown from now on for `seconds`, with the frame it first showed.
    std::vector<std::pair<std::string, int>> Watch(double seconds) {
        // The text already on show is entry 0 at frame 0, so the result is never empty and
        // seen.back() is valid. A watch with one change therefore returns two entries.
        std::vector<std::pair<std::string, int>> seen{{Clock(), 0}};
        // Game time runs at 60 frames a second here. Adding 0.5 rounds to the nearest frame, so
        // 1.1 s gives 66 frames even if the product lands slightly below.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int f = 1; f <= frames; ++f) {
            Frame();
            if (Clock() != seen.back().first) seen.push_back({Clock(), f});
        }
        return seen;
    }
    // Lets one test play several matches. Both shared instances, the controller's and the menu's,
    // are reset and their objects destroyed, so the next StartScene() doesn't meet the old ones.
    void EndScene() {
        GameController::ResetInstanceForTests();
        engine.Destroy(&gc->gameObject());
        CanvasManager::ClearAllUI();
        for (auto* s : engine.FindObjectsOfType<BaseUIMenu>(true)) engine.Destroy(&s->gameObject());
        GamePlayMenu::ResetInstanceForTests();
        Frame();
    }
};

TEST_F(GamePlayMenuTest, TheClockShowsEverySecondDownToZeroAndTimesOutOnTheTickAfter) {
    PlayAsSurvivor(ModeGameType::Night1);
    EXPECT_EQ(level->loads, 1);
    ASSERT_TRUE(hud->isTicking());
    const auto seen = Watch(47);
    // The 46 texts from 45 down to 0 plus the time-out text make 47. The last one is due after 46
    // s, so the watch has a second to spare.
    ASSERT_EQ(seen.size(), 47u);  // 00:45 ... 00:00 and TIME UP!!!
    EXPECT_EQ(seen.front().first, "00:45");
    for (int i = 0; i <= 45; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)].first, GamePlayMenu::FormatTime(45 - i));
    EXPECT_EQ(seen[45].first, "00:00");
    EXPECT_EQ(seen[46].first, "TIME UP!!!");
    EXPECT_EQ(seen[46].second - seen[45].second, 60);  // one second of game time after 00:00
    EXPECT_EQ(seen[2].second - seen[1].second, 60);
    // The time-out is a tick of its own: 0 is shown for a full second, and the next tick takes the
    // value to -1.
    EXPECT_FLOAT_EQ(hud->currentTimeCountdown(), -1);
    EXPECT_EQ(hud->txtTimeGame->color, hud::kDangerRed);
    EXPECT_TRUE(gc->isLose);
    EXPECT_FALSE(hud->isTicking());
    // Markers are refreshed on every tick below 20 s: 19 ... 0 and the time-out tick.
    EXPECT_EQ(level->refreshes.size(), 21u);
    Run(1.6);
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/MoreTimePopup"});
}

TEST_F(GamePlayMenuTest, TheLastTenSecondsWarnWithSoundPulseAndVibration) {
    int rumbles = 0;
    auto* haptics = engine.CreateObject("Haptics")->AddComponent<VibrationManager>();
    haptics->SetBackend(std::make_unique<CountingHaptics>(&rumbles));
    PlayAsSurvivor(ModeGameType::Night2);
    // From 12, the first tick lands on 11, just outside the warning range, and the second on 10,
    // its first value.
    hud->SetCurrentTimeCountdown(12);
    // One tick to 11: no warning.
    std::string before = Clock();
    while (Clock() == before) Frame();
    EXPECT_EQ(Clock(), "00:11");
    Run(0.3);
    EXPECT_EQ(Played("WarningTime"), 0u);
    EXPECT_EQ(rumbles, 0);
    EXPECT_FLOAT_EQ(hud->txtTimeGame->transform().localScale().x, 1);
    // The tick to 10 warns, and the pulse peaks half a second later, redder and larger.
    before = Clock();
    while (Clock() == before) Frame();
    EXPECT_EQ(Clock(), "00:10");
    EXPECT_EQ(Played("WarningTime"), 1u);
    EXPECT_GT(rumbles, 0);
    // Half a second after the tick is the middle of the one-second pulse, where scale and red are
    // strongest. At 0.95 s the scale must be nearly back to 1.
    Run(0.5);
    EXPECT_NEAR(hud->txtTimeGame->transform().localScale().x, GamePlayMenu::kPulseScale, 0.03f);
    EXPECT_GT(hud->txtTimeGame->color.r, 0.95f);
    EXPECT_LT(hud->txtTimeGame->color.g, 0.45f);
    // Back to normal before the next tick; every tick down to 00:00 warns again.
    Run(0.45);
    EXPECT_NEAR(hud->txtTimeGame->transform().localScale().x, 1, 0.03f);
    // 0.5 + 0.45 + 9.2 s make 10.15 s since the tick to 10. Ten more ticks, 9 to 0, fit in, which
    // with the first gives 11 warnings, and the time-out tick is still ahead.
    Run(9.2);
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_EQ(Played("WarningTime"), 11u);
}

TEST_F(GamePlayMenuTest, ACatchStopsTheClockAndARevivePicksItUpAgain) {
    PlayAsSurvivor(ModeGameType::Night1);
    Run(3);
    const std::string atCatch = Clock();
    // Takes the seconds after "00:", so "00:42" gives 42. This works only while less than a minute
    // is left.
    const int left = std::stoi(atCatch.substr(3));
    gc->CheckLose(false);
    Run(1.05);  // the tick already under way still counts, then the clock stops
    EXPECT_EQ(Clock(), GamePlayMenu::FormatTime(left - 1));
    // Brings the time since the catch to 3.05 s: long enough to show that the clock stands still
    // and for the delayed revive offer to be open.
    Run(2);
    EXPECT_EQ(Clock(), GamePlayMenu::FormatTime(left - 1));
    EXPECT_FALSE(hud->isTicking());
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/RevivePopup"});
    gc->CheckCharRevive();  // the player's survivor revived
    EXPECT_FALSE(gc->isLose);
    EXPECT_TRUE(hud->isTicking());
    // One tick after the revive takes the clock from left - 1 to left - 2, so the pause itself
    // cost no time.
    Run(1.05);
    EXPECT_EQ(Clock(), GamePlayMenu::FormatTime(left - 2));
}

TEST_F(GamePlayMenuTest, TheTimeBoosterTakenInTheShopMakesTheMatchLonger) {
    // A booster of 15 s on top of the normal 45 s gives 60 s, which also tests the change from
    // "00:45" to "01:00".
    FirebaseRemote::Instance()->boosterNormalConfig =
        std::make_shared<BoosterNormalConfig>(BoosterNormalConfig{15});
    StartScene(ModeGameType::Night1);
    EXPECT_EQ(Clock(), "00:45");
    hud->ChoosePipkin();
    gc->CheckSkillAdded(SkillNameType::MoreTime);  // what the shop's try does
    EXPECT_EQ(Clock(), "01:00");
    hud->ContinueCountDownTime();  // nothing ticks before the match starts
    Run(2.5);
    EXPECT_EQ(Clock(), "01:00");
    EXPECT_FALSE(hud->isTicking());
    // Closing the shop is what starts the match, so from here on the clock may tick.
    CloseShop();
    EXPECT_FLOAT_EQ(hud->timeGamePlay, 60);
    EXPECT_EQ(Clock(), "01:00");
    const auto seen = Watch(1.1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "00:59");
}

TEST_F(GamePlayMenuTest, ExtraTimeRestartsTheClockOnceAndTheSecondTimeOutIsFinal) {
    PlayAsSurvivor(ModeGameType::Night1);
    hud->SetCurrentTimeCountdown(1);
    // Starting from 1, the ticks come at 1 s (00:00) and 2 s (time out), and the offer follows at
    // 3.5 s, so 3.7 s is just enough.
    Run(3.7);  // 00:00, time out, extra-time offer after 1.5 s
    ASSERT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/MoreTimePopup"});
    hud->MoreTime();  // granted: the remote MoreTimeLoseNormal
    EXPECT_FALSE(gc->isLose);
    EXPECT_EQ(Clock(), "00:15");
    EXPECT_EQ(hud->txtTimeGame->color, hud::kWarmWhite);
    Run(1.05);
    EXPECT_EQ(Clock(), "00:14");
    // 14 s down to 00:00, 1 s to the time-out and 1.6 s for the delayed popup. The counts below
    // cover the whole test, so the offer may appear only once across both time-outs.
    Run(14 + 1 + 1.6);
    EXPECT_TRUE(gc->isLose);
    EXPECT_EQ(std::count(env->pushed.begin(), env->pushed.end(), "Popup/LosePopup"), 1);
    EXPECT_EQ(std::count(env->pushed.begin(), env->pushed.end(), "Popup/MoreTimePopup"), 1);
}

TEST_F(GamePlayMenuTest, NamesAreDistinctAndComeFromTheConfiguredList) {
    struct Case {
        std::vector<std::string> configured;
        // Repeated and empty entries don't count: "Ann", "Ann", "Bob", "", "Cid" give 3.
        size_t fromList;  // distinct configured names
    };
    const std::vector<Case> cases = {
        {{}, 16},  // empty until loaded: the remote defaults' 16 names are read
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I"}, 9},
        {{"Ann", "Ann", "Bob", "", "Cid"}, 3},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        engine.random().Seed(c + 7);
        GameData::ListNamePlayerRandom = cases[c].configured;
        ngtest::LogCapture log;
        StartScene(ModeGameType::Night1);
        Run(0.5);
        ASSERT_TRUE(hud->namesDrawn()) << c;
        const auto& names = hud->listNamePlayer();
        ASSERT_EQ(names.size(), 9u) << c;
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 9u) << c;
        // Read after the draw, because in the first case the list is empty until the defaults are
        // loaded into it.
        const std::vector<std::string>& pool = GameData::ListNamePlayerRandom;
        const size_t listed =
            static_cast<size_t>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
                return std::find(pool.begin(), pool.end(), n) != pool.end();
            }));
        // Nine names are needed, so 16 or 9 configured ones fill every place. With 3, all three
        // must be used and the other six come from elsewhere. A blank drawn from the list would
        // raise the count to 4.
        EXPECT_EQ(listed, std::min<size_t>(9, cases[c].fromList)) << c;
        // The log entry is expected only when the list falls short of nine, which is the third
        // case alone.
        EXPECT_EQ(log.ContainsSubstring("distinct player names configured"), cases[c].fromList < 9) << c;
        EndScene();
    }
}

TEST_F(GamePlayMenuTest, AMatchStartedAtOnceStillHasItsNames) {
    GameData::ListNamePlayerRandom = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    StartScene(ModeGameType::Night1);
    hud->ChoosePipkin();
    hud->StartCountdown();  // before the draw's frames have passed
    // No frame runs between StartCountdown() and this check, so that call has to complete the draw
    // itself and not leave it to later frames.
    EXPECT_TRUE(hud->namesDrawn());
    EXPECT_EQ(hud->listNamePlayer().size(), 9u);
}

TEST_F(GamePlayMenuTest, TheMonsterDrawIsStiltaHalfTheTimeAndGrabboOrClankoAQuarterEach) {
    std::map<TypeCharacter, int> count;
    // Four equally likely draws, two of which lead to Stilta: that gives one half for Stilta and
    // one quarter each for the other two.
    const std::map<int, std::pair<TypeCharacter, std::string>> byDraw = {
        {0, {TypeCharacter::GrabboMonster, "ui/icon_attack_grabbo"}},
        {1, {TypeCharacter::ClankoMonster, "ui/icon_attack_clanko"}},
        {2, {TypeCharacter::StiltaMonster, "ui/icon_attack_stilta"}},
        {3, {TypeCharacter::StiltaMonster, "ui/icon_attack_stilta"}},
    };
    constexpr int kDraws = 160;
    for (int seed = 0; seed < kDraws; ++seed) {
        // The seeds are fixed, so the counts are the same on each run and the tolerances below
        // can't fail by chance.
        engine.random().Seed(static_cast<uint64_t>(seed) * 7919u);
        StartScene(ModeGameType::Night1);
        hud->ChooseMonster();
        ASSERT_TRUE(byDraw.count(hud->ranMonster));
        EXPECT_EQ(gc->typeCharacter, byDraw.at(hud->ranMonster).first);
        EXPECT_EQ(hud->iconAttack->sprite, byDraw.at(hud->ranMonster).second);
        EXPECT_FALSE(hud->chooseCharacterPopup->activeSelf());
        EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/ShopBoosterPopup"});
        ++count[gc->typeCharacter];
        EndScene();
    }
    // Of 160 draws, 80 are expected here, so 60 to 100 pass; for the other two it is 40, with 24
    // to 56 allowed.
    EXPECT_NEAR(count[TypeCharacter::StiltaMonster], kDraws / 2, 20);
    EXPECT_NEAR(count[TypeCharacter::GrabboMonster], kDraws / 4, 16);
    EXPECT_NEAR(count[TypeCharacter::ClankoMonster], kDraws / 4, 16);
}

TEST_F(GamePlayMenuTest, TheChoiceHappensOnceAndLogsTheRole) {
    ngtest::LogCapture log;
    // Set before the scene starts, so the card can pick it up while it is built; ID 5 must show as
    // skin "Char/B5".
    data->SetSkinSelectedID(5);
    StartScene(ModeGameType::Night2);
    EXPECT_TRUE(hud->chooseCharacterPopup->activeSelf());
    // The survivor card shows the player's own skin, animated.
    ASSERT_TRUE(hud->characterPipkin->skeleton->valid());
    ASSERT_NE(hud->characterPipkin->skeleton->skeleton()->skin(), nullptr);
    EXPECT_EQ(hud->characterPipkin->skeleton->skeleton()->skin()->name(), "Char/B5");
    EXPECT_TRUE(hud->characterPipkin->skeleton->state().GetCurrent(0) != nullptr);
    EXPECT_FALSE(hud->characterPortrait->gameObject().activeSelf());
    EXPECT_EQ(hud->btnChoosePipkin->gameObject().name(), "btnChoosePipkin");
    hud->btnChoosePipkin->Press();
    EXPECT_EQ(gc->typeCharacter, TypeCharacter::Pipkin);
    EXPECT_EQ(hud->iconAttack->sprite, "ui/icon_attack_pipkin");
    EXPECT_TRUE(log.Contains("analytics: choose_role mode=1 role=Pipkin"));
    hud->ChooseMonster();  // a second choice changes nothing
    EXPECT_EQ(gc->typeCharacter, TypeCharacter::Pipkin);
    // Still one popup: the ignored second choice must not open the shop again.
    EXPECT_EQ(Open(eUILayer::Popup).size(), 1u);
}

TEST_F(GamePlayMenuTest, TaskRowsFollowWhatTheMatchAsksOfThePlayer) {
    // Wiring appears twice on purpose: there is one row per spot, so three rows and not two.
    level->kinds = {MissionIngameName::Wiring, MissionIngameName::Camera, MissionIngameName::Wiring};
    PlayAsSurvivor(ModeGameType::Night2);
    ASSERT_EQ(hud->taskSlotlist.size(), 3u);
    EXPECT_EQ(hud->taskSlotlist[1]->txtTaskDes->text, "Unlock the camera (0/1)");
    EventDispatcher::PostEvent(EventID::MissionCompleled, nullptr, MissionIngameName::Camera);
    EXPECT_EQ(hud->taskSlotlist[1]->txtTaskDes->text, "Unlock the camera (1/1)");
    EXPECT_EQ(hud->taskSlotlist[1]->txtTaskDes->color, hud::kDoneYellow);
    // Only the place on screen changes. In taskSlotlist the row keeps index 1, so code that looks
    // rows up by index is not disturbed.
    EXPECT_EQ(hud->taskSlotlist[1]->transform().GetSiblingIndex(), 0u);  // done rows move to the top
    EXPECT_EQ(hud->taskSlotlist[0]->txtTaskDes->text, "Fix the wiring (0/1)");
    // This night uses the list of rows; the single counting row is for the cases in the next test.
    EXPECT_FALSE(hud->HasTaskSlot());
}

TEST_F(GamePlayMenuTest, TheMonsterPlayerCountsCatchesAndTheThirdNightCountsMachineStages) {
    StartScene(ModeGameType::Night1);
    hud->ChooseMonster();
    CloseShop();
    ASSERT_TRUE(hud->HasTaskSlot());
    EXPECT_EQ(hud->taskSlot->txtTaskDes->text, "Kill all characters (0/5)");
    EXPECT_FALSE(hud->cabinetHideBtn->gameObject().activeSelf());

    GamePlayMenuTest::EndScene();
    PlayAsSurvivor(ModeGameType::Night3);
    ASSERT_TRUE(hud->HasTaskSlot());
    EXPECT_EQ(hud->taskSlot->txtTaskDes->text, "Touch to machine (0/9)");
    // Each call adds one stage, so three calls move the row from 0/9 to 3/9.
    for (int i = 0; i < 3; ++i) hud->UpdateTaskMachine();
    EXPECT_EQ(hud->taskSlot->txtTaskDes->text, "Touch to machine (3/9)");
    EXPECT_TRUE(hud->cabinetHideBtn->gameObject().activeSelf());
}

TEST_F(GamePlayMenuTest, TheCompleteMissionShortcutNeedsCheatsAndNeverTheHandKey) {
    std::vector<MissionIngameName> got;
    struct Listener : ng::Component {
        std::vector<MissionIngameName>* got = nullptr;
        // any_cast throws if the payload is not exactly a MissionIngameName, so a post with
        // another type would fail the test instead of being counted.
        void On(ng::Component*, const std::any& p) { got->push_back(std::any_cast<MissionIngameName>(p)); }
    };
    auto* l = engine.CreateObject("listener")->AddComponent<Listener>();
    l->got = &got;
    EventDispatcher::RegisterListener(EventID::MissionCompleled, EventListener(l, &Listener::On));
    level->kinds = {MissionIngameName::RebootWifi, MissionIngameName::PutBox};
    StartScene(ModeGameType::Night2);
    // Holds the key for 12 frames, so a shortcut that reacted on each frame would post many times.
    // The frame after the release lets the next press count as a new one.
    auto press = [&](const char* key) {
        input->InjectKey(key, true);
        Run(0.2);  // held: at most one post
        input->InjectKey(key, false);
        Frame();
    };
    press("Space");                            // the grab hand's key never completes anything
    press(DevShortcuts::kCompleteMissionKey);  // no --cheats: no shortcuts object, no shortcut
    EXPECT_TRUE(got.empty());
    engine.CreateObject("DevShortcuts")->AddComponent<DevShortcuts>();  // what --cheats adds
    press("Space");
    press(DevShortcuts::kCompleteMissionKey);
    // One entry after both presses: Space adds nothing, and the shortcut posts only the first of
    // the two kinds.
    EXPECT_EQ(got, std::vector<MissionIngameName>{MissionIngameName::RebootWifi});
    level->kinds.clear();  // a level without spots: nothing to post
    press(DevShortcuts::kCompleteMissionKey);
    EXPECT_EQ(got.size(), 1u);
    // A spot is available again, so the hidden match screen is the only thing left that can hold
    // the post back.
    level->kinds = {MissionIngameName::PutBox};
    hud->gameObject().SetActive(false);  // the match screen is not up: nothing to complete
    press(DevShortcuts::kCompleteMissionKey);
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
