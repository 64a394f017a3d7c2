/*
 * Checks the match referee, GameController, by its public flags and by what it asks of its
 * surroundings. The factory set in SetUp() hands the controller a FakeEnvironment, which logs
 * requests as strings and keeps popups in a separate list. Tests start a match for a night and a
 * role, report deliveries, catches or time-outs through CheckWin() and CheckLose(), then run time
 * forward, because popups follow a result with a delay. The fake outlives a single match, so a
 * test that plays several must allow for what the earlier ones left in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/game_data.h"
#include "game/match/game_controller.h"
#include "support/engine_fixture.h"
#include "support/save_folder.h"

namespace {

struct FakeActor : MatchActor {
    // When false, the actor must be passed over as win and lose states are handed out; the last
    // test relies on this.
    bool active = true;
    std::string state;
    bool IsActiveInMatch() const override { return active; }
    void WinState() override { state = "win"; }
    void LoseState() override { state = "lose"; }
};

// Records what the referee asks of the world around it.
struct FakeEnvironment : MatchEnvironment {
    std::vector<std::string> calls;
    std::vector<std::string> pushed;
    // Resize this before a match starts if a test needs another number: the monster test cuts it
    // to four, so that the fourth catch is the winning one.
    std::vector<FakeActor> survivors = std::vector<FakeActor>(6);
    std::vector<FakeActor> monsters = std::vector<FakeActor>(1);
    bool targetEndActive = true;
    int timeLeft = 30;
    // Holds the arrival callback until a test calls it, so the camera "arrives" exactly when the
    // test decides and not after some time.
    std::function<void()> cameraArrived;
    std::string createdLevel;

    void HideBanner() override { calls.push_back("HideBanner"); }
    void InitUi(const std::string& prefix, const std::string& main) override {
        calls.push_back("InitUi " + prefix + " " + main);
    }
    void PushMenu(const std::string& id) override { pushed.push_back(id); }
    void CloseAllOnLayer(MatchUiLayer layer) override {
        // A layer other than Menu or Popup is logged as "Close?", a text that no test looks for.
        calls.push_back(layer == MatchUiLayer::Menu    ? "CloseMenu"
                        : layer == MatchUiLayer::Popup ? "ClosePopup"
                                                       : "Close?");
    }
    ng::GameObject* CreateLevel(const std::string& name) override {
        createdLevel = name;
        return nullptr;
    }
    bool IsTargetEndActive() override { return targetEndActive; }
    void SetTargetEndActive(bool a) override { targetEndActive = a; }
    void RefreshTargetEndMarker() override { calls.push_back("RefreshTargetEndMarker"); }
    void ShakeTrain() override { calls.push_back("ShakeTrain"); }
    void SetStateHolepipe() override { calls.push_back("SetStateHolepipe"); }
    std::vector<MatchActor*> Survivors() override {
        // The pointers lead into the vector itself, so resizing survivors afterwards would leave
        // them dangling. The list is built anew on each call.
        std::vector<MatchActor*> v;
        for (auto& a : survivors) v.push_back(&a);
        return v;
    }
    std::vector<MatchActor*> Monsters() override {
        std::vector<MatchActor*> v;
        for (auto& a : monsters) v.push_back(&a);
        return v;
    }
    ng::Vec3 StartPointPosition() override { return {3, 4, 0}; }
    void PlayStartPointVictoryEffect() override { calls.push_back("StartPointVictory"); }
    void ClearFollow() override { calls.push_back("ClearFollow"); }
    void MoveCameraToPos(ng::Vec3, float speed, float delay, ng::Ease ease,
                         std::function<void()> done) override {
        // The casts cut off fractions, so a delay of 0.5 would be logged as 0. The target position
        // is not recorded at all.
        calls.push_back("MoveCamera speed=" + std::to_string(static_cast<int>(speed)) +
                        " delay=" + std::to_string(static_cast<int>(delay)) + " " + ng::EaseName(ease));
        cameraArrived = std::move(done);
    }
    void ShakeCamera(int preset) override { calls.push_back("Shake " + std::to_string(preset)); }
    int CurrentTimeCountdown() override { return timeLeft; }
    void HideCollectedItemsPanel() override { calls.push_back("HideCollected"); }
    void ContinueCountDownTime() override { calls.push_back("ContinueCountDown"); }
    void AddMoreTimeBooster() override { calls.push_back("AddMoreTimeBooster"); }
    void ReloadMatchScene() override { calls.push_back("Reload"); }

    // Compares whole entries, so the arguments belong in the text: "Shake 0" matches, "Shake" does
    // not.
    bool Called(const std::string& c) const {
        return std::find(calls.begin(), calls.end(), c) != calls.end();
    }
};

struct GameControllerTest : ngtest::EngineFixture {
    ngtest::SaveFolder folder;
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    GameData* data = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        GameController::ResetInstanceForTests();
        // The list is static and outlives the controller, so skills added by one test would
        // otherwise show up in the next.
        GameController::listSkillAdded.clear();
        // Every controller made in a test gets the same fake, which is why calls can be checked
        // after several matches.
        SetMatchEnvironmentFactory([this] { return env; });
        data = engine.CreateObject("GameData")->AddComponent<GameData>();
    }
    void TearDown() override {
        // The factory captures this fixture, so it must be gone before the fixture is.
        SetMatchEnvironmentFactory(nullptr);
        EngineFixture::TearDown();
    }
    // The night is stored before the component exists and the role before the first Frame(), so
    // both are in place when that frame runs.
    GameController* Start(ModeGameType night, TypeCharacter player) {
        data->SetCurrentNight(night);
        auto* gc = engine.CreateObject("GameController")->AddComponent<GameController>();
        gc->typeCharacter = player;
        Frame();
        return gc;
    }
    // Ends one match so that another can start in the same test. Only the popup list is cleared:
    // calls, actor states, timeLeft and targetEndActive carry over.
    void End(GameController* gc) {
        GameController::ResetInstanceForTests();
        engine.Destroy(&gc->gameObject());
        Frame();
        env->pushed.clear();
    }
};

TEST_F(GameControllerTest, StartUpPicksALevelForTheNight) {
    // Odd seeds play Night3 and even seeds Night1, ten each, so the random pick is tried
    // repeatedly for both level sets.
    for (int seed = 0; seed < 20; ++seed) {
        engine.random().Seed(static_cast<uint64_t>(seed));
        auto* gc = Start(seed % 2 ? ModeGameType::Night3 : ModeGameType::Night1, TypeCharacter::Pipkin);
        int n = gc->levelNumber;
        if (seed % 2) {
            EXPECT_TRUE(n == 3 || n == 6) << n;
            EXPECT_TRUE(gc->isTargetEnd);
            // The fake begins with the end point shown, so the first Night3 match has to hide it
            // for this to hold.
            EXPECT_FALSE(env->targetEndActive);
        } else {
            EXPECT_TRUE(n == 1 || n == 2 || n == 4 || n == 5) << n;
            EXPECT_FALSE(gc->isTargetEnd);
        }
        EXPECT_EQ(env->createdLevel, "Levels/Level_" + std::to_string(n));
        End(gc);
    }
    EXPECT_TRUE(env->Called("HideBanner"));
    EXPECT_TRUE(env->Called("InitUi Prefabs/UI/ MainUI/GamePlayMenu"));
}

TEST_F(GameControllerTest, NightOneWinsOnTheDeliveryThatReachesSixAndRunsTheVictorySequence) {
    auto* gc = Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    gc->CheckWin(TypeCharacter::Pipkin, 4);
    EXPECT_FALSE(gc->isWin);
    // 4 + 2 reaches the target of 6 exactly; the 4 alone must not win.
    gc->CheckWin(TypeCharacter::Pipkin, 2);
    EXPECT_TRUE(gc->isWin);
    EXPECT_EQ(gc->currentCollectObject, 6);
    EXPECT_EQ(env->survivors[0].state, "win");
    EXPECT_EQ(env->monsters[0].state, "lose");
    EXPECT_TRUE(env->Called("SetStateHolepipe"));
    EXPECT_TRUE(env->Called("ClearFollow"));
    EXPECT_TRUE(env->Called("MoveCamera speed=10 delay=0 InOutQuad"));
    // Later reports only move the counter.
    gc->CheckWin(TypeCharacter::Pipkin, 1);
    EXPECT_EQ(gc->currentCollectObject, 7);
    gc->CheckLose(false);
    EXPECT_FALSE(gc->isLose);

    Run(2.0);
    EXPECT_TRUE(env->pushed.empty());  // waits for the camera to arrive
    env->cameraArrived();
    EXPECT_TRUE(env->Called("StartPointVictory"));
    // Times count from the camera's arrival. The shake falls between 1.45 s and 1.55 s, and the
    // popup between 2.95 s and 3.15 s.
    Run(1.45);
    EXPECT_FALSE(env->Called("Shake 0"));
    Run(0.1);
    EXPECT_TRUE(env->Called("Shake 0"));
    Run(1.4);
    EXPECT_TRUE(env->pushed.empty());
    Run(0.2);
    EXPECT_EQ(env->pushed, std::vector<std::string>{"Popup/WinPopup"});
    EXPECT_TRUE(env->Called("CloseMenu") && env->Called("ClosePopup"));
}

TEST_F(GameControllerTest, NightThreeNeedsTheEndPointAfterNineStages) {
    auto* gc = Start(ModeGameType::Night3, TypeCharacter::Pipkin);
    // Nine stages only open the second half of the night: the end point appears, and the win waits
    // until isTargetEnd is false.
    gc->CheckWin(TypeCharacter::Pipkin, 9);
    EXPECT_FALSE(gc->isWin);
    EXPECT_TRUE(env->Called("ShakeTrain"));
    EXPECT_TRUE(env->targetEndActive);
    EXPECT_TRUE(env->Called("RefreshTargetEndMarker"));
    gc->isTargetEnd = false;  // the survivor touched the end point
    // A count of 0 leaves the total at nine and just has the win condition looked at again.
    gc->CheckWin(TypeCharacter::Pipkin, 0);
    EXPECT_TRUE(gc->isWin);
    EXPECT_FALSE(env->Called("ClearFollow"));  // only the first night moves the camera
    Run(1.55);
    EXPECT_EQ(env->pushed, std::vector<std::string>{"Popup/WinPopup"});
}

TEST_F(GameControllerTest, MonsterPlayerWinsOnTheLastCatchAndLosesWhenBotsFinish) {
    env->survivors.resize(4);
    auto* gc = Start(ModeGameType::Night2, TypeCharacter::StiltaMonster);
    for (int i = 0; i < 3; ++i) gc->CheckWin(TypeCharacter::StiltaMonster, 1);
    EXPECT_FALSE(gc->isWin);
    gc->CheckWin(TypeCharacter::StiltaMonster, 1);
    EXPECT_TRUE(gc->isWin);
    EXPECT_EQ(env->survivors[0].state, "lose");
    EXPECT_EQ(env->monsters[0].state, "win");
    End(gc);

    auto* lost = Start(ModeGameType::Night2, TypeCharacter::StiltaMonster);
    // The reporter is a survivor while the player is the monster, so these five deliveries are the
    // bots' and turn into the player's defeat. The state was "lose" after the first match, so
    // "win" below is a real change.
    lost->CheckWin(TypeCharacter::Pipkin, 5);
    EXPECT_TRUE(lost->isLose);
    EXPECT_EQ(env->survivors[0].state, "win");
    Run(1.55);
    EXPECT_EQ(env->pushed, std::vector<std::string>{"Popup/LosePopup"});  // no revive for a monster
}

TEST_F(GameControllerTest, DefeatOffersOneReviveOnlyWithMoreThanTenSecondsLeft) {
    struct Case {
        int timeLeft;
        const char* popup;
    };
    // 11 and 10 lie on either side of the limit: more than ten seconds are needed, so exactly 10
    // goes straight to the final popup.
    for (Case c : {Case{11, "Popup/RevivePopup"}, Case{10, "Popup/LosePopup"}}) {
        env->timeLeft = c.timeLeft;
        auto* gc = Start(ModeGameType::Night1, TypeCharacter::Pipkin);
        gc->CheckLose(false);
        EXPECT_EQ(env->survivors[0].state, "");  // a catch changes nobody else
        Run(1.4);
        EXPECT_TRUE(env->pushed.empty());
        Run(0.15);
        EXPECT_EQ(env->pushed, std::vector<std::string>{c.popup}) << c.timeLeft;
        End(gc);
    }
    // Revived, caught again: the final defeat.
    env->timeLeft = 20;
    auto* gc = Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    gc->CheckLose(false);
    Run(1.6);
    EventDispatcher::PostEvent(EventID::PlayerRevive, nullptr, std::any(int32_t{0}));
    EXPECT_FALSE(gc->isLose);
    EXPECT_TRUE(env->Called("ContinueCountDown"));
    // timeLeft is still 20, enough for an offer, so only the revive already used can lead to the
    // LosePopup here.
    gc->CheckLose(false);
    Run(1.6);
    EXPECT_EQ(env->pushed, (std::vector<std::string>{"Popup/RevivePopup", "Popup/LosePopup"}));
    EXPECT_TRUE(env->Called("HideCollected"));
    EXPECT_TRUE(env->Called("CloseMenu"));
}

TEST_F(GameControllerTest, TimeRunningOutOffersExtraTimeOnce) {
    env->timeLeft = 0;
    auto* gc = Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    // Passing true reports a time-out, which ends the match for everyone: survivors lose and
    // monsters win, whereas a catch leaves the others' states alone.
    gc->CheckLose(true);
    EXPECT_EQ(env->survivors[0].state, "lose");
    EXPECT_EQ(env->monsters[0].state, "win");
    Run(1.6);
    EXPECT_EQ(env->pushed, std::vector<std::string>{"Popup/MoreTimePopup"});
    EXPECT_FALSE(gc->isMoreTime);
    // CheckLose() must be able to run its course again, so the flag is cleared by hand; the second
    // time-out then finds the offer spent.
    gc->isLose = false;  // the extra-time popup granted time
    gc->CheckLose(true);
    Run(1.6);
    EXPECT_EQ(env->pushed, (std::vector<std::string>{"Popup/MoreTimePopup", "Popup/LosePopup"}));
}

TEST_F(GameControllerTest, ReviveWithTheTargetAlreadyMetWins) {
    auto* gc = Start(ModeGameType::Night1, TypeCharacter::Pipkin);
    gc->CheckLose(false);
    gc->CheckWin(TypeCharacter::Pipkin, 6);  // counted while losing, no win
    EXPECT_FALSE(gc->isWin);
    // The six deliveries were counted while isLose was set, so the revive has to compare the total
    // with the target itself. Otherwise the match would go on with its goal already met.
    gc->CheckCharRevive();
    EXPECT_TRUE(gc->isWin);
    EXPECT_EQ(env->survivors[0].state, "win");
}

TEST_F(GameControllerTest, MissionPopupsBoostersAndReplay) {
    auto* gc = Start(ModeGameType::Night2, TypeCharacter::Pipkin);
    gc->ShowMission();
    EXPECT_TRUE(env->pushed.empty());
    gc->activeMission = MissionIngameName::PutBox;
    gc->ShowMission();
    gc->activeMission = MissionIngameName::RebootWifi;
    gc->ShowMission();
    EXPECT_EQ(env->pushed, (std::vector<std::string>{"MiniTask/PutBox", "MiniTask/RebootWifiPopup"}));
    EXPECT_STREQ(GameController::MissionPopupIdentifier(MissionIngameName::Memory2Button),
                 "MiniTask/MemoButtonPopup2");

    gc->CheckSkillAdded(SkillNameType::BoostSpeed);
    gc->CheckSkillAdded(SkillNameType::MoreTime);
    EXPECT_EQ(GameController::listSkillAdded,
              (std::vector<SkillNameType>{SkillNameType::BoostSpeed, SkillNameType::MoreTime}));
    // Both skills go into the list, but only MoreTime may reach the environment, and only once.
    EXPECT_EQ(std::count(env->calls.begin(), env->calls.end(), "AddMoreTimeBooster"), 1);
    gc->Replay();
    EXPECT_TRUE(env->Called("Reload"));
    // Inactive survivors keep their state.
    env->survivors[1].active = false;
    // Five deliveries are enough on Night2, so this single report wins and hands out the states.
    gc->CheckWin(TypeCharacter::Pipkin, 5);
    EXPECT_EQ(env->survivors[0].state, "win");
    EXPECT_EQ(env->survivors[1].state, "");
}

}  // namespace
