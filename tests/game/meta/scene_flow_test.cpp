// The road between scenes: the splash sequence, the scene loader with its curtain, the home
// scene's automatic popup, the night cards and the currency popups.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/foundation/scene_road.h"
#include "game/match/hud_fixture.h"
#include "game/meta/currency_manager.h"
#include "game/meta/home_menu.h"
#include "game/meta/home_scene_manager.h"
#include "game/meta/home_screens.h"
#include "game/meta/item_select_mode_controller.h"
#include "game/meta/loading_transition_fx.h"
#include "game/meta/scene_components.h"
#include "game/meta/scene_load_manager.h"
#include "game/meta/splash_scene_manager.h"
#include "game/services/internet_checker.h"
#include "support/log_capture.h"

namespace {

using Lock = ItemSelectModeController::LockState;

// A back end that always has a video and reports it watched to the end (or skipped).
struct VideoBackEnd : AdsManager {
    // Whether the video reports itself watched to the end; a test flips it between presses.
    bool earn = true;
    bool IsRewardAdAvailable() override { return true; }
    void ShowAdsReward(AdCallback done, AnalyticID::RewardPlaceID) override {
        if (done) done(earn);
    }
};

// A stand-in for a popup another room builds.
struct StandInPopup : BaseUIMenu {};

// Puts the loader, the curtain and the currency effects on objects that outlive scene changes, so
// that a test can follow a load from one scene to the next. The scenes are empty: what matters is
// which one is active.
struct SceneFlowTest : hudtest::HudFixture {
    SceneLoadManager* loader = nullptr;
    LoadingTransitionFX* curtain = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        // Singletons and flags left by an earlier test must go before new ones are made below.
        ResetFlow();
        RegisterHomeScreens(engine);
        // What the game keeps across scene changes, kept here too.
        for (ng::Component* c : std::initializer_list<ng::Component*>{
                 data, api, AudioManager::Instance(), FirebaseRemote::Instance(), ToastMgr::Instance()})
            engine.DontDestroyOnLoad(&c->gameObject());
        for (const char* scene : {"HomeScene", "GamePlayMenu", "Next", "TutorialScene", "TutorialMode3Scene"})
            engine.RegisterScene(scene, [](ng::Engine&) {});
        // The loader hangs under this kept object and survives a scene change through its parent.
        ng::GameObject* keep = engine.CreateObject("Services");
        engine.DontDestroyOnLoad(keep);
        loader = engine.CreateObject("SceneLoadManager", keep)->AddComponent<SceneLoadManager>();
        ng::GameObject* fx = engine.CreateObject("LoadingTransitionFX");
        engine.DontDestroyOnLoad(fx);
        curtain = fx->AddComponent<LoadingTransitionFX>();
        ng::GameObject* effects = engine.CreateObject("AddItemEffectManager");
        engine.DontDestroyOnLoad(effects);
        effects->AddComponent<AddItemEffectManager>();
        Frame();
    }
    void TearDown() override {
        // The scene road outlives the test, so it has to let go of this test's loader before the
        // objects are torn down.
        SceneRoad::SetLoader(nullptr);
        ResetFlow();
        HudFixture::TearDown();
    }
    static void ResetFlow() {
        SceneLoadManager::ResetInstanceForTests();
        LoadingTransitionFX::ResetInstanceForTests();
        AddItemEffectManager::ResetInstanceForTests();
        SplashSceneManager::ResetInstanceForTests();
        InternetChecker::ResetInstanceForTests();
        HomeMenu::ResetInstanceForTests();
        SplashSceneManager::canShowProfile = false;
        SplashSceneManager::isTimingStopped = false;
        SplashSceneManager::splAdsShowed = false;
        // Drops the fixed day a test may have put in, which would otherwise decide for later tests
        // as well.
        HomeSceneManager::today = nullptr;
    }

    // The cards can be reached through Card() after this has run. A test that changes scene must
    // call it again to get a new home menu.
    HomeMenu* OpenHome() {
        CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::HomeMenu);
        Frame();
        Frame();
        return HomeMenu::I();
    }
    // Nights count from 1 and cards from 0, so Card(1) is cards[0]. at() throws for a night
    // without a card.
    ItemSelectModeController* Card(int night) {
        return HomeMenu::I()->cards.at(static_cast<size_t>(night - 1));
    }
    // Records the victory and nothing else: the next night is not unlocked by it, just no longer
    // held back. Called before OpenHome(), so that the cards read it as they are built.
    void Win(int night) {
        data->GetNightGamePlayData(static_cast<ModeGameType>(night - 1)).FirstWinNights = true;
        data->Save();
    }
    // Steps a frame first, so that a toast asked for just now is on the panel. A hidden panel
    // gives an empty text, which keeps an old message from passing for a new one.
    std::string Toast() {
        Frame();
        ToastMgr* t = ToastMgr::Instance();
        return t->panel && t->panel->activeSelf() && t->toastText ? t->toastText->text : "";
    }
    BaseUIMenu* TopPopup() { return CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup); }
    // The template is stored under the default path plus the identifier, the same full name that a
    // push of the identifier looks up.
    void RegisterStandIn(const std::string& identifier) {
        engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + identifier, [](ng::Engine& e) {
            ng::GameObject* o = e.CreateObject("StandIn");
            o->AddComponent<StandInPopup>()->_UILayer = eUILayer::Popup;
            return o;
        });
    }
};

// --- loading --------------------------------------------------------------------------------------

TEST_F(SceneFlowTest, TheCurtainRunsOnRealTimeAndHoldsTheLoadAtLeastTwoSeconds) {
    // Something for the load to clear: no popup may be left once the new scene is active.
    CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup);
    engine.time().timeScale = 0;  // a paused match does not hold the curtain
    loader->LoadSceneWithName("Next");
    EXPECT_TRUE(loader->isLoading);
    Frame();
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::In);
    EXPECT_FALSE(curtain->runnerSkin().empty());
    EXPECT_FALSE(curtain->runnerAnimation().empty());
    // At 0.4 s the curtain covers the screen but its bar is not full, so the old scene must still
    // be there.
    Run(0.4);
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::Shown);
    EXPECT_LT(curtain->fillAmount(), 1);
    EXPECT_NE(engine.activeSceneName(), "Next");
    Run(0.2);
    EXPECT_FLOAT_EQ(curtain->fillAmount(), 1);  // 0.5 s for the whole bar
    EXPECT_NE(engine.activeSceneName(), "Next");
    // The scene changes between 0.6 and 1.1 s, after the bar has filled and while the curtain
    // still covers the screen.
    Run(0.5);
    EXPECT_EQ(engine.activeSceneName(), "Next");
    EXPECT_FALSE(loader->isLoading);
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::Popup).empty());
    // Brings the total to 0.4 + 0.2 + 0.5 + 0.9 = 2.0 s. The new scene has long been ready, yet
    // the curtain still covers it; by 2.6 s it is gone.
    Run(0.9);
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::Shown);
    Run(0.6);
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::Hidden);
    EXPECT_FALSE(curtain->panel->activeSelf());
}

TEST_F(SceneFlowTest, LoadsThatCannotHappenLeaveTheSceneAndSayWhy) {
    ngtest::LogCapture log;
    loader->LoadSceneWithName("NoSuchScene");
    // Longer than a whole successful load, so a late change of scene would be caught.
    Run(3);
    EXPECT_FALSE(loader->isLoading);
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::Hidden);
    EXPECT_TRUE(log.ContainsSubstring("NoSuchScene does not exist"));

    // Without a curtain the request only marks the loader busy.
    engine.Destroy(&curtain->gameObject());
    Frame();
    const std::string before = engine.activeSceneName();
    loader->LoadSceneGamePlay();
    Run(3);
    // Unlike the unknown scene above, which frees the loader again, this request leaves it busy.
    EXPECT_TRUE(loader->isLoading);
    EXPECT_EQ(engine.activeSceneName(), before);
}

TEST_F(SceneFlowTest, RoomsBelowTheSceneFlowLoadThroughTheCurtain) {
    // The caller knows just the scene's name; the road hands it to the loader, and the curtain
    // closing shows that it got there.
    SceneRoad::Load("GamePlayMenu");
    Frame();
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::In);
    Run(1.2);
    EXPECT_EQ(engine.activeSceneName(), "GamePlayMenu");
}

TEST_F(SceneFlowTest, TheVersionLabelJoinsAppAndBuildVersions) {
    const std::string text = curtain->versionText->text;
    // rfind with position 0 tests the start of the text alone.
    EXPECT_EQ(text.rfind("Version ", 0), 0u) << text;
    EXPECT_NE(text.find("("), std::string::npos);
    EXPECT_EQ(text.back(), ')');
    EXPECT_EQ(text.find(" ("), std::string::npos) << "nothing between the app version and the parenthesis";
}

TEST_F(SceneFlowTest, SmallSceneComponentsDoTheirOneThing) {
    // The scene after the active one in the build order, directly.
    engine.RegisterScene("Boot", [](ng::Engine& e) {
        e.CreateObject("Boot")->AddComponent<LoadNextScene>()->withDelay = 0.5f;
    });
    // Registration order is the build order, so this must come straight after Boot to be the scene
    // that follows it.
    engine.RegisterScene("SplashScene", [](ng::Engine&) {});
    engine.LoadSceneNow("Boot");
    // Checked on both sides of the 0.5 s delay: at 0.4 s and at 0.6 s.
    Run(0.4);
    EXPECT_EQ(engine.activeSceneName(), "Boot");
    Run(0.2);
    EXPECT_EQ(engine.activeSceneName(), "SplashScene");
    EXPECT_EQ(curtain->state(), LoadingTransitionFX::State::Hidden) << "no curtain for the boot's step";

    // A second keeper removes its own object; the first survives loads.
    ng::GameObject* first = engine.CreateObject("Keep1");
    first->AddComponent<SceneKeeper>();
    // A handle, not a pointer, because the object is about to be removed; the handle then tests
    // false instead of dangling.
    ng::Handle<ng::GameObject> second(engine.CreateObject("Keep2"));
    second->AddComponent<SceneKeeper>();
    ng::Handle<ng::GameObject> kept(first);
    Frame();
    EXPECT_FALSE(second);
    engine.LoadScene("Next");
    Run(0.1);
    EXPECT_TRUE(kept);
    // The keeper's instance is static, and left set it would make the first keeper of a later test
    // look like a second one.
    SceneKeeper::instance.Reset();

    // The loading panel hides itself 20 s after each showing.
    ng::GameObject* panel = engine.CreateObject("LoadingPanel");
    panel->AddComponent<LoadingPanel>();
    // 19.9 s and then 20.1 s, either side of the limit.
    Run(19.9);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.2);
    EXPECT_FALSE(panel->activeSelf());
}

// --- home start -----------------------------------------------------------------------------------

TEST_F(SceneFlowTest, AtMostOnePopupOpensByItself) {
    // Pins today to day 100, so in the table a claimedDay of 99 is yesterday, 100 is today, and a
    // firstDay of 100 is a player's first day.
    HomeSceneManager::today = [] { return 100; };
    struct Case {
        bool firstLaunch;
        int firstDay, claimedDay, index, played;
        const char* expected;
    };
    const Case cases[] = {
        {true, 50, 99, 0, 0, GlobalUIInfo::FirstEditProfilePopup},  // the profile wins over a due reward
        {false, 50, 99, 0, 0, GlobalUIInfo::DailyRewardPopup},
        {false, 50, 99, 6, 0, GlobalUIInfo::DailyRewardPopup},
        {false, 50, 99, 7, 0, GlobalUIInfo::DailyRewardPopup},  // a finished week starts again on a new day
        {false, 50, 100, 0, 0, ""},                             // today's reward claimed
        {false, 100, 99, 0, 0, ""},                             // the first day, before the first victory
        {false, 100, 99, 0, 1, GlobalUIInfo::DailyRewardPopup},
        {false, 100, 99, 0, 2, ""},
    };
    // Every input is written for every case, so no row depends on the one before it.
    for (const Case& c : cases) {
        SplashSceneManager::canShowProfile = c.firstLaunch;
        data->SetFirstDay(c.firstDay);
        data->SetDayClamReward(c.claimedDay);
        data->SetIndexOfDayDaily(c.index);
        data->SetCountGamePlay(c.played);
        EXPECT_STREQ(HomeSceneManager::DecideAutomaticPopup(), c.expected)
            << c.firstLaunch << " " << c.firstDay << " " << c.claimedDay << " " << c.index << " " << c.played;
        // Deciding uses the flag up: the profile popup is offered once, and the next visit home
        // falls through to the daily reward.
        EXPECT_FALSE(SplashSceneManager::canShowProfile);
    }
}

TEST_F(SceneFlowTest, SplashToHomeIsReportedOnce) {
    ngtest::LogCapture log;
    SplashSceneManager::StopTiming();
    SplashSceneManager::StopTiming();
    size_t sent = 0;
    // Adds one for each line that starts with this text; the rest of the line is a measured time
    // and differs from run to run.
    for (const auto& l : log.lines) sent += l.text.rfind("analytics: splash_to_home loading_time=", 0) == 0;
    EXPECT_EQ(sent, 1u);
}

// --- splash ---------------------------------------------------------------------------------------

TEST_F(SceneFlowTest, TheSplashLoadsTheTablesAndMusicThenGoesHome) {
    auto* splash = engine.CreateObject("Splash")->AddComponent<SplashSceneManager>();
    // The splash keeps a timetable that the waits step around: music and tables are in by 3.1 s,
    // nothing loads at 4.8 s, and the way home starts by 5.1 s.
    Run(2.9);
    EXPECT_FALSE(loader->isLoading);
    Run(0.2);
    EXPECT_EQ(AudioManager::Instance()->currentTrack, "BGGameplay");
    EXPECT_FALSE(GameData::ListNamePlayerRandom.empty());
    Run(1.7);
    EXPECT_FALSE(loader->isLoading);
    Run(0.3);
    EXPECT_STREQ(splash->step(), "home");
    EXPECT_TRUE(loader->isLoading);
    // Leaves time for the curtain, which changes the scene about a second after the load begins.
    Run(2);
    EXPECT_EQ(engine.activeSceneName(), "HomeScene");
}

TEST_F(SceneFlowTest, TheFirstLaunchWithConsentOnWaitsForThePanel) {
    api->ApiInfor.UseGDPR = true;
    // Has to be registered before the splash reaches its consent step, which otherwise finds no
    // panel and goes on, as the next test shows.
    RegisterStandIn(SplashSceneManager::kConsentPopup);
    auto* splash = engine.CreateObject("Splash")->AddComponent<SplashSceneManager>();
    // Beyond the 5.1 s at which the splash would have gone home, so it is really waiting for an
    // answer.
    Run(6);
    EXPECT_STREQ(splash->step(), "consent");
    EXPECT_FALSE(loader->isLoading);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->UIIdentifier, SplashSceneManager::kConsentPopup);
}

TEST_F(SceneFlowTest, WithoutAConsentPanelTheSplashGoesOn) {
    // Consent is asked for but no panel is registered, so the step is skipped and the usual
    // timetable holds.
    api->ApiInfor.UseGDPR = true;
    auto* splash = engine.CreateObject("Splash")->AddComponent<SplashSceneManager>();
    Run(5.2);
    EXPECT_STREQ(splash->step(), "home");
    EXPECT_TRUE(loader->isLoading);
}

TEST_F(SceneFlowTest, OfflineTheSplashWaitsAndTheRetryPicksHomeOrAFirstNight) {
    // One pass for a player with a level behind them, who goes home, and one at level 0, who goes
    // straight into a match.
    for (bool played : {true, false}) {
        InternetChecker* net = InternetChecker::Instance();
        net->SetHaveConnection(false);
        data->SetCurrentLevel(played ? 1 : 0);
        // Held by handle because the splash is destroyed with its scene, and the end of the pass
        // checks just that.
        ng::Handle<SplashSceneManager> splash(
            engine.CreateObject("Splash")->AddComponent<SplashSceneManager>());
        Run(6);
        ASSERT_TRUE(splash);
        EXPECT_STREQ(splash->step(), "no internet");
        EXPECT_FALSE(loader->isLoading);
        // Retrying while offline changes nothing; the same call after the connection returns moves
        // the splash on.
        splash->CheckRetry();
        Run(0.5);
        EXPECT_STREQ(splash->step(), "no internet") << "still offline";
        net->SetHaveConnection(true);
        splash->CheckRetry();
        Run(3);
        EXPECT_EQ(engine.activeSceneName(), played ? "HomeScene" : "GamePlayMenu");
        EXPECT_TRUE(SplashSceneManager::splAdsShowed);
        EXPECT_FALSE(splash) << "the splash went with its scene";
        Run(1);
    }
}

// --- night cards ----------------------------------------------------------------------------------

TEST_F(SceneFlowTest, AFreshRecordShowsEachNightsLockState) {
    OpenHome();
    ASSERT_EQ(HomeMenu::I()->cards.size(), 10u);
    EXPECT_EQ(Card(1)->lockState(), Lock::Unlocked);
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night1).NightUnlocked)
        << "a free night is saved unlocked";
    // The mark of the night with the most players, on the first card.
    EXPECT_TRUE(Card(1)->mostPlayerObj->activeSelf());
    // Night 2 can be bought but waits for a victory on night 1, while night 4 is not offered at
    // all; each reason has its own text.
    EXPECT_EQ(Card(2)->lockState(), Lock::NeedsPrevious);
    EXPECT_EQ(Card(2)->infoLockText->text, "完成 Lights Out");
    EXPECT_EQ(Card(4)->lockState(), Lock::ComingSoon);
    EXPECT_EQ(Card(4)->infoLockText->text, "马上就来!!!");
    for (int n : {2, 4}) {
        EXPECT_TRUE(Card(n)->lockObject->activeSelf());
        EXPECT_FALSE(Card(n)->unlockedObject->activeSelf());
        EXPECT_FALSE(Card(n)->progressObj->activeSelf());
    }
}

TEST_F(SceneFlowTest, ALockedNightRefusesBeforeTheNightBeforeIsWonWhateverTheBalance) {
    // Far more than the price of 30, so the refusal can come from the unwon night alone.
    data->SetDiamond(500);
    OpenHome();
    Card(2)->SelectModeButtonClick(ModeGameType::Night2);
    EXPECT_EQ(Toast(), "完成 Lights Out 首先");
    EXPECT_EQ(data->Diamond(), 500);
    EXPECT_FALSE(data->GetNightGamePlayData(ModeGameType::Night2).NightUnlocked);
    // A night still to come answers with its own message, ahead of any talk of earlier nights or
    // price.
    Card(4)->SelectModeButtonClick(ModeGameType::Night4);
    EXPECT_EQ(Toast(), "马上就来!!!");
}

TEST_F(SceneFlowTest, ANightUnlocksForExactlyItsPrice) {
    // With night 1 won the price is the one thing left, which turns the card from NeedsPrevious to
    // ForSale.
    Win(1);
    data->SetDiamond(10);
    OpenHome();
    ItemSelectModeController* card = Card(2);
    ASSERT_EQ(card->lockState(), Lock::ForSale);
    EXPECT_EQ(card->diamondUnlockMode, 30);
    EXPECT_EQ(card->infoLockText->text, "UNLOCK WITH 30 DIAMONDS");
    EXPECT_TRUE(card->progressObj->activeSelf());
    EXPECT_EQ(card->progressValueText->text, "10/30");
    // The bar is 160 wide when full, so 10 of 30 diamonds fill 160 / 3, about 53.3.
    EXPECT_NEAR(ng::ui::EnsureRect(card->fillProgressImage->gameObject()).sizeDelta().x, 160.0f / 3, 0.01f);

    // A diamond short: the diamond form of the not-enough popup, nothing spent.
    data->SetDiamond(29);
    card->SelectModeButtonClick(ModeGameType::Night2);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->UIIdentifier, GlobalUIInfo::NotEnoughCoinPopup);
    auto* popup = dynamic_cast<NotEnoughtCoinPopup*>(TopPopup());
    ASSERT_NE(popup, nullptr);
    // isMoney is true for the coin form and false for the diamond form.
    EXPECT_FALSE(popup->isMoney);
    EXPECT_EQ(data->Diamond(), 29);
    EXPECT_FALSE(data->GetNightGamePlayData(ModeGameType::Night2).NightUnlocked);
    CanvasManager::Pop(GlobalUIInfo::NotEnoughCoinPopup);
    Frame();

    // Exactly the price: unlocked, nothing left, and every card's counter follows.
    data->SetDiamond(30);
    // The balance was written directly, so the cards are told by hand to read it again.
    EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateData);
    EXPECT_EQ(Card(3)->progressValueText->text, "30/50");
    EXPECT_FLOAT_EQ(ng::ui::EnsureRect(card->fillProgressImage->gameObject()).sizeDelta().x, 160);
    // Earlier sounds are dropped so that the count below belongs to this tap.
    audio->ClearHistory();
    card->SelectModeButtonClick(ModeGameType::Night2);
    EXPECT_EQ(data->Diamond(), 0);
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night2).NightUnlocked);
    EXPECT_EQ(card->lockState(), Lock::Unlocked);
    // No event is posted by the test this time: the purchase itself must refresh the other cards,
    // here from 30/50 to 0/50.
    EXPECT_EQ(Card(3)->progressValueText->text, "0/50");
    EXPECT_EQ(Toast(), "NEW MODE UNLOCKED!!!");
    EXPECT_EQ(Played("UnlockAchievement"), 1u);
}

TEST_F(SceneFlowTest, TheDisplayAndTheTapFindTheNightBeforeByDifferentRules) {
    // Night 1 bought, night 2 open without a condition.
    data->mapModeResourceData.ListInfoMap[0].isUnlockFree = false;
    // Night 2 is free but not won and night 1 is bought and won, the one mix in which the two
    // rules give different answers for night 3.
    data->mapModeResourceData.ListInfoMap[1].isUnlockFree = true;
    data->GetNightGamePlayData(ModeGameType::Night1).NightUnlocked = true;
    Win(1);
    data->SetDiamond(100);
    OpenHome();
    // The lock text names the nearest earlier night (the free one), which is not won ...
    EXPECT_EQ(Card(3)->lockState(), Lock::NeedsPrevious);
    EXPECT_EQ(Card(3)->infoLockText->text, "完成 The Graveyard Shift");
    // ... while the tap passes free nights by and finds night 1 won.
    Card(3)->SelectModeButtonClick(ModeGameType::Night3);
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night3).NightUnlocked);
    // Night 3 costs 50, so 100 leaves 50: the tap charged the price although the card still read
    // as locked.
    EXPECT_EQ(data->Diamond(), 50);
}

TEST_F(SceneFlowTest, TappingAnOpenNightStoresItAndPlaysItThroughTheCurtain) {
    // Unlocked in the record but not yet played, so the first tap still counts as the night's
    // first play.
    data->GetNightGamePlayData(ModeGameType::Night3).NightUnlocked = true;
    OpenHome();
    ngtest::LogCapture log;
    Card(3)->SelectModeButtonClick(ModeGameType::Night3);
    EXPECT_EQ(data->CurrentNight(), ModeGameType::Night3);
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night3).FirstPlayNights);
    // Reports number the nights from 0, so night 3 is mode 2.
    EXPECT_TRUE(log.Contains("analytics: F_Play_Mode_2"));
    EXPECT_TRUE(loader->isLoading);
    // Enough for the scene to change behind the curtain, which takes up to 1.1 s.
    Run(1.2);
    EXPECT_EQ(engine.activeSceneName(), "TutorialMode3Scene") << "the first play goes through the tutorial";
    // The second tap plays the night itself.
    OpenHome();
    // The first play is on record by now, so the same tap skips the tutorial.
    Card(3)->SelectModeButtonClick(ModeGameType::Night3);
    Run(1.2);
    EXPECT_EQ(engine.activeSceneName(), "GamePlayMenu");
}

// --- currency -------------------------------------------------------------------------------------

TEST_F(SceneFlowTest, TheNotEnoughPopupShowsTheFormItIsAskedFor) {
    struct Case {
        std::vector<std::any> params;
        bool money;
    };
    // One optional flag picks the form: true or no parameter at all gives coins, false gives
    // diamonds.
    const Case cases[] = {{{}, true}, {{true}, true}, {{false}, false}};
    OpenHome();
    for (const Case& c : cases) {
        auto* popup = dynamic_cast<NotEnoughtCoinPopup*>(
            CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, c.params));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->moneyContent->activeSelf(), c.money);
        EXPECT_EQ(popup->diamondContent->activeSelf(), !c.money);
        // The open animation gets time to end before the close, and the close before the layer is
        // checked.
        Run(0.4);
        popup->CloseButtonClick();
        Run(0.4);
        EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::Popup).empty());
    }
}

TEST_F(SceneFlowTest, FreeCurrencyPaysItsAmountOnlyForAWatchedVideo) {
    auto* backEnd = api->gameObject().AddComponent<VideoBackEnd>();
    api->adsManager = backEnd;
    FirebaseRemote::Instance()->gameRemote = nullptr;  // no video bonus on top
    // With the fetched settings gone these defaults are read instead, so their bonus has to be
    // zero too.
    FirebaseRemote::Instance()->gameRemoteDF->BonusDiamondRewardAds = 0;
    OpenHome();
    // The refused video comes first, which lets the check below use plain totals: 0 after it, then
    // 300 after the watched one.
    for (bool earn : {false, true}) {
        backEnd->earn = earn;
        auto* popup =
            dynamic_cast<NotEnoughtCoinPopup*>(CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, {true}));
        ASSERT_NE(popup, nullptr);
        Run(0.4);
        auto* button = hudtest::HudFixture::FindDeep(popup->gameObject(), "btnFreeCoin")
                           ->GetComponent<FreeCurrencyButton>();
        EXPECT_EQ(button->txtAmountCoin->text, "+300");
        button->Click();
        // The balance is read after the payment has had time to finish, not right at the press.
        Run(4);
        EXPECT_EQ(data->Coin(), earn ? 300 : 0);
        popup->CloseButtonClick();
        Run(0.4);
    }
}

}  // namespace
