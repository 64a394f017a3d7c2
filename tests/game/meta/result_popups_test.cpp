// The end-of-match popups: victory payment and its multiplier, the new-skin progress, the revive and
// more-time offers, the defeat popup, and screenshots of all four.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/anim/skeleton_graphic.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/match/hud_builder.h"
#include "game/match/hud_fixture.h"
#include "game/meta/lose_popup.h"
#include "game/meta/more_time_popup.h"
#include "game/meta/result_popup_parts.h"
#include "game/meta/revive_popup.h"
#include "game/meta/win_popup_controller.h"
#include "game/services/ad_request_log.h"
#include "support/log_capture.h"

namespace {

// A back end that has a video and an interstitial every time and answers at once.
struct AnsweringBackEnd : AdsManager {
    // What the video reports when it ends; false plays a video closed before its reward.
    bool earn = true;
    int rewarded = 0, interstitials = 0;
    bool IsRewardAdAvailable() override { return true; }
    // The callback runs inside the call, so a test can read the balance right after the press
    // without stepping a frame.
    void ShowAdsReward(AdCallback done, AnalyticID::RewardPlaceID) override {
        ++rewarded;
        if (done) done(earn);
    }
    void ShowAdsInterstitial(AdCallback done, AnalyticID::InterPlaceID) override {
        ++interstitials;
        if (done) done(true);
    }
};

struct ResultPopupsTest : hudtest::HudFixture {
    AnsweringBackEnd* ads = nullptr;
    // Counts arrivals home: the HomeScene registered below builds nothing and just raises this.
    int homeLoads = 0;

    void SetUp() override {
        HudFixture::SetUp();
        // The log is shared by the whole process, and the tests read its last entry, which must be
        // their own.
        AdRequestLog::Clear();
        ads = api->gameObject().AddComponent<AnsweringBackEnd>();
        api->adsManager = ads;
        // The tests that count interstitials need them switched on in the service's settings.
        api->ApiInfor.IsUseInterstitial = true;
        // The services outlive the match scene, as they do in the game.
        for (ng::Component* c : std::initializer_list<ng::Component*>{data, api, FirebaseRemote::Instance(),
                                                                      AudioManager::Instance()})
            engine.DontDestroyOnLoad(&c->gameObject());
        engine.RegisterScene("HomeScene", [this](ng::Engine&) { ++homeLoads; });
        ng::platform::KeyValueStore::ResetForTests();
    }
    void Playing(ModeGameType night = ModeGameType::Night1) { PlayAsSurvivor(night); }
    BaseUIMenu* Top() { return CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup); }
    // Steps no frames, unlike a push that waits for the open animation, so a test can measure a
    // popup's delays from the moment it opens. A popup of another type fails the expectation and
    // comes back as null.
    template <class P>
    P* Push(const char* id) {
        auto* p = dynamic_cast<P*>(CanvasManager::Push(id));
        EXPECT_NE(p, nullptr) << id;
        return p;
    }
    static bool Shown(ng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
};

// --- victory ---------------------------------------------------------------------------------------

TEST_F(ResultPopupsTest, TheAdPaysTheCoinsTimesTheSlotUnderTheArrow) {
    Playing();
    // Positions at and near the slot edges: -150 already belongs to slot 1, while 49 still belongs
    // to slot 2. With the night's 150 coins, an arrow at -150 pays 150 * 3 = 450 and one at 0 pays
    // 150 * 5 = 750.
    const struct {
        float x;
        int slot, times;
    } cases[] = {{-249, 0, 2}, {-160, 0, 2}, {-150, 1, 3}, {0, 2, 5}, {49, 2, 5}, {120, 3, 3}, {200, 4, 2}};
    for (const auto& c : cases) {
        auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
        ASSERT_NE(win, nullptr);
        // The sweep has to stop first, or it would move the arrow away from the place set on the
        // next line.
        win->StopArrow();
        win->arrowRect->SetAnchoredPosition({c.x, win->arrowRect->anchoredPosition().y});
        // Called by hand because the arrow was placed by hand: this works out the slot and the
        // shown amount from its position.
        win->WatchArrow();
        EXPECT_EQ(win->indexSlotSlider, c.slot) << c.x;
        EXPECT_EQ(win->valueRewardCoinText->text, std::to_string(150 * c.times)) << c.x;
        // Read anew for each case, since the payments of earlier cases stay in the record.
        const int32_t coins = data->Coin(), diamonds = data->Diamond();
        win->RewardCoinButtonClick();
        EXPECT_TRUE(win->isReward);
        EXPECT_EQ(data->Coin(), coins + 150 * c.times) << c.x;
        EXPECT_EQ(data->Diamond(), diamonds + 2 + 1) << c.x;  // the night's diamonds and the video bonus
        EXPECT_FALSE(Shown(win->rewardCoinButton));
        EXPECT_FALSE(Shown(win->noThanksButton));
        engine.tweens().KillAll();  // the payment's close, not needed here
        // Each case needs a fresh popup, as a paid one has isReward set and its buttons hidden.
        win->Pop();
    }
    // Outside every slot nothing changes.
    auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
    // The arrow first rests on the middle slot, which sets the multiplier to 5, and then goes to
    // 250, just past the last slot. The 5 must stay, so an arrow at the very end of its sweep
    // still has a multiplier to pay with.
    win->StopArrow();
    win->arrowRect->SetAnchoredPosition({0, 0});
    win->WatchArrow();
    win->arrowRect->SetAnchoredPosition({250, 0});
    win->WatchArrow();
    EXPECT_EQ(win->valueXCoin, 5);
    EXPECT_EQ(win->SlotAt(-251), -1);
}

TEST_F(ResultPopupsTest, NoThanksWaitsThreeSecondsThenPaysTheNightAndGoesHomeAfterTheInterstitial) {
    Playing();
    ngtest::LogCapture log;
    const int32_t coins = data->Coin(), diamonds = data->Diamond(), plays = data->CountGamePlay();
    auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
    // The victory is counted when the popup opens, before any button is pressed.
    EXPECT_EQ(data->CountGamePlay(), plays + 1);
    EXPECT_EQ(win->valueCoinCollectedValueText->text, "150");
    EXPECT_EQ(win->valueDiamondCollectedValueText->text, "2");
    // Checked on both sides of the three seconds: hidden at 2.9, shown at 3.1.
    Run(2.9);
    EXPECT_FALSE(Shown(win->noThanksButton));
    EXPECT_TRUE(win->arrowRunning());
    Run(0.2);
    ASSERT_TRUE(Shown(win->noThanksButton));
    Press(win, "noThanksButton");
    EXPECT_EQ(data->Coin(), coins + 150);
    EXPECT_EQ(data->Diamond(), diamonds + 2);
    // The order in which the event's parameters are written is not part of the rule, so either one
    // passes.
    EXPECT_TRUE(log.Contains("analytics: coin_earn placement=victory value=150") ||
                log.Contains("analytics: coin_earn value=150 placement=victory"));
    // Payment comes first; the interstitial waits until the pay time is over.
    EXPECT_EQ(ads->interstitials, 0);
    Run(results::kPaySeconds + 0.1);
    EXPECT_EQ(ads->interstitials, 1);  // the close road shows the Win interstitial
    EXPECT_EQ(AdRequestLog::Last().back().placement, "Win");
    // The home scene loads after the interstitial has answered and the popup has closed.
    Run(0.4);
    EXPECT_EQ(homeLoads, 1);
    EXPECT_EQ(data->GetNightGamePlayData(ModeGameType::Night1).CountWinNights, 1);
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night1).FirstWinNights);
}

TEST_F(ResultPopupsTest, ANightThatPaysNoCoinsStillCloses) {
    Playing();
    // A changed copy takes the place of the current settings, leaving the object they came from as
    // it was. It has to be in place before the popup opens.
    auto remote = std::make_shared<GameRemote>(FirebaseRemote::Instance()->GetGameRemote());
    remote->CoinWinMode = {0, 0, 0};
    FirebaseRemote::Instance()->gameRemote = remote;
    auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
    Run(3.1);
    const int32_t coins = data->Coin(), diamonds = data->Diamond();
    Press(win, "noThanksButton");
    EXPECT_EQ(data->Coin(), coins);
    EXPECT_EQ(data->Diamond(), diamonds + 2);
    // With no coins to pay the close must still be set going, here within half a second of the
    // press.
    Run(0.5);
    EXPECT_EQ(homeLoads, 1);
}

TEST_F(ResultPopupsTest, AVideoNotGrantedPaysNothingAndTheArrowSweepsOn) {
    Playing();
    // The first press meets a refused video, the second a granted one, on the same popup.
    ads->earn = false;
    auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
    Run(0.5);
    const int32_t coins = data->Coin();
    Press(win, "rewardCoinButton");
    EXPECT_EQ(data->Coin(), coins);
    EXPECT_FALSE(win->isReward);
    EXPECT_TRUE(win->arrowRunning());
    // The refusal must lift the click block as well, or the second press could not follow.
    EXPECT_FALSE(win->blockClickObj->activeSelf());
    EXPECT_TRUE(Shown(win->rewardCoinButton));
    // Two positions 0.3 s apart show that the arrow really moves, beyond what arrowRunning()
    // reports.
    const float x = win->arrowRect->anchoredPosition().x;
    Run(0.3);
    EXPECT_NE(win->arrowRect->anchoredPosition().x, x);
    // A granted one afterwards closes without the interstitial.
    ads->earn = true;
    Press(win, "rewardCoinButton");
    Run(results::kPaySeconds + 0.6);
    // A player who has just watched a video is not shown an interstitial on the way home.
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_EQ(homeLoads, 1);
}

TEST_F(ResultPopupsTest, EveryThirdVictoryFillsTheNewSkinBarAndOpensTheOffer) {
    int offers = 0;
    // Stands in for the offer popup and counts how often it is built. It sits on the popup layer
    // like the real one, so it opens over the victory popup.
    engine.RegisterTemplate("Prefabs/UI/Popup/NewSkinPopup", [&offers](ng::Engine& e) {
        ++offers;
        ng::GameObject* o = e.CreateObject("NewSkinPopup");
        ng::ui::EnsureRect(*o).Stretch();
        o->AddComponent<BaseUIMenu>()->_UILayer = eUILayer::Popup;
        return o;
    });
    Playing();
    auto* win = Push<WinPopupController>(GlobalUIInfo::WinPopup);
    // The percentage is cut, not rounded: 1 of 3 gives 33% and 2 of 3 gives 66%. The third victory
    // fills the bar and starts it over, so it reads 0% with a count of 0, and the fourth is back
    // at 33%.
    const std::pair<std::string, int> shown[] = {{"33%", 1}, {"66%", 2}, {"0%", 0}, {"33%", 1}};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) win->CheckSkinVictoryProgress();  // the first runs at the end of the open animation
        Run(1.6);
        EXPECT_EQ(win->progressValueText->text, shown[i].first) << i;
        EXPECT_EQ(data->ProgressSkinVictoryCurrentCount(), shown[i].second) << i;
        // The offer opens on the third pass (i == 2) and not again on the fourth, so the total
        // stays at 1.
        EXPECT_EQ(offers, i >= 2 ? 1 : 0) << i;
        EXPECT_FALSE(win->blockClickObj->activeSelf()) << i;
    }
}

TEST_F(ResultPopupsTest, TheFirstWinOfANightIsReportedOnce) {
    Playing();
    ngtest::LogCapture log;
    // Opening the popup is what reports the win, so each one can be closed at once with no time
    // run.
    for (int i = 0; i < 2; ++i) {
        Push<WinPopupController>(GlobalUIInfo::WinPopup)->Pop();
    }
    // Every win sends the plain event; the one with F_ goes out while the night has no win on
    // record, hence 2 against 1.
    EXPECT_EQ(log.Count("analytics: Win_Mode_0"), 2u);
    EXPECT_EQ(log.Count("analytics: F_Win_Mode_0"), 1u);
    EXPECT_EQ(data->GetNightGamePlayData(ModeGameType::Night1).CountWinNights, 2);
}

// --- revive and more time -------------------------------------------------------------------------

TEST_F(ResultPopupsTest, ADeclinedReviveCountsDownFromFiveAndEndsInDefeat) {
    Playing();
    gc->CheckLose(false);  // caught with plenty of time left
    Run(1.6);
    auto* revive = dynamic_cast<RevivePopup*>(Top());
    ASSERT_NE(revive, nullptr);
    EXPECT_FALSE(Shown(revive->btnNoThanks));
    // Keeps each new text of the counter, so a number skipped, repeated or out of order shows up
    // in the comparison below.
    std::vector<std::string> shown{revive->waitTimeReviveText->text};
    // The limit of 420 frames ends the loop, and so fails the test, should the offer stay open.
    for (int f = 0; f < 60 * 7 && Top() == revive; ++f) {
        Frame();
        if (revive->waitTimeReviveText->text != shown.back())
            shown.push_back(revive->waitTimeReviveText->text);
        // A little over two seconds in, at 60 frames a second, the way to decline is on screen.
        if (f == 125) {
            EXPECT_TRUE(Shown(revive->btnNoThanks));
        }
    }
    // The 0 is on screen for at least a frame before the offer closes.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    Run(0.3);
    // The whole layer is compared, so this also shows that the revive offer is gone.
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/LosePopup"});
    EXPECT_TRUE(Open(eUILayer::Menu).empty());  // the match screen closed
}

TEST_F(ResultPopupsTest, AReviveVideoNotGrantedResumesTheCountWhereItStopped) {
    Playing();
    ngtest::LogCapture log;
    gc->CheckLose(false);
    Run(1.6 + 2.05);  // the offer shows 3 now
    auto* revive = dynamic_cast<RevivePopup*>(Top());
    ASSERT_NE(revive, nullptr);
    ASSERT_EQ(revive->waitTimeReviveText->text, "3");
    ads->earn = false;
    Press(revive, "btnRevive");
    EXPECT_EQ(revive->waitTimeReviveText->text, "3");
    // The 3 must hold half a second after the refusal and give way to 2 by 1.1 s, so a refused
    // video neither starts the count again from 5 nor skips a number.
    Run(0.5);
    EXPECT_EQ(revive->waitTimeReviveText->text, "3");
    Run(0.6);
    EXPECT_EQ(revive->waitTimeReviveText->text, "2");
    ads->earn = true;
    // The same offer takes a second press, since the refusal left it open.
    Press(revive, "btnRevive");
    Run(0.4);
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
    EXPECT_TRUE(log.Contains("analytics: Revive_Mode_0"));
    EXPECT_TRUE(log.Contains("analytics: F_Revive_Mode_0"));
    EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night1).FirstReviveNights);
    EXPECT_EQ(Open(eUILayer::Menu), std::vector<std::string>{"MainUI/GamePlayMenu"});  // the match goes on
}

TEST_F(ResultPopupsTest, ASecondReviveOnTheSameNightIsNotAFirstOne) {
    Playing();
    ngtest::LogCapture log;
    // Both offers are opened directly rather than through a catch, as just the reports and the
    // night's record matter here.
    for (int i = 0; i < 2; ++i) {
        auto* revive = Push<RevivePopup>(GlobalUIInfo::RevivePopup);
        Run(0.4);
        Press(revive, "btnRevive");
        Run(0.4);
    }
    // The first revive marks the night's record, so the second sends the plain event alone.
    EXPECT_EQ(log.Count("analytics: Revive_Mode_0"), 2u);
    EXPECT_EQ(log.Count("analytics: F_Revive_Mode_0"), 1u);
}

TEST_F(ResultPopupsTest, DecliningMoreTimeClearsTheDefeatFlagAndShowsTheDefeat) {
    Playing();
    // Zero runs the match out of time, which leads to the more-time offer instead of the revive
    // one.
    hud->SetCurrentTimeCountdown(0);
    Run(1.05 + 1.6);  // time out, then the offer
    auto* more = dynamic_cast<MoreTimePopup*>(Top());
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->valueRewardText->text, "+15s");
    EXPECT_FALSE(Shown(more->closeButton));
    // The close button comes after three seconds; pressing it sooner would find it hidden.
    Run(3.05);
    ASSERT_TRUE(Shown(more->closeButton));
    Press(more, "closeButton");
    Run(0.3);
    // The flag is clear again although the defeat popup is open: declining resets it on the way.
    EXPECT_FALSE(gc->isLose);
    EXPECT_EQ(Open(eUILayer::Popup), std::vector<std::string>{"Popup/LosePopup"});
}

TEST_F(ResultPopupsTest, MoreTimeForAVideoRestartsTheClockAndAFailedOneKeepsTheOfferOpen) {
    Playing();
    hud->SetCurrentTimeCountdown(0);
    Run(1.05 + 1.6);
    auto* more = dynamic_cast<MoreTimePopup*>(Top());
    ASSERT_NE(more, nullptr);
    ads->earn = false;
    // A refused video must leave the same popup on top with its click block lifted, or the second
    // press below would not get through.
    Press(more, "getAdsButton");
    EXPECT_FALSE(more->blockClickObj->activeSelf());
    EXPECT_EQ(Top(), more);
    ads->earn = true;
    Press(more, "getAdsButton");
    Run(0.4);
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
    EXPECT_FALSE(gc->isLose);
    // The 0.4 s spent closing the offer take nothing from the gift: the clock still shows the full
    // 15 seconds, and 14 after another 1.1 s.
    EXPECT_EQ(Clock(), "00:15");
    Run(1.1);
    EXPECT_EQ(Clock(), "00:14");
}

// --- defeat ----------------------------------------------------------------------------------------

TEST_F(ResultPopupsTest, EveryDefeatCountsAndContinueGoesHomeAfterTheInterstitial) {
    Playing();
    ngtest::LogCapture log;
    auto* lose = Push<LosePopup>(GlobalUIInfo::LosePopup);
    // Opening the popup records the defeat; the same check at the end shows that leaving it does
    // not record a second one.
    EXPECT_EQ(data->GetNightGamePlayData(ModeGameType::Night1).CountLoseNights, 1);
    EXPECT_TRUE(log.Contains("analytics: Lose_Mode_0"));
    EXPECT_EQ(Played("Lose"), 1u);  // not caught by a monster: no fear sequence
    EXPECT_FALSE(lose->fearPlaying());
    EXPECT_TRUE(Shown(lose->characterSkeleton));
    EXPECT_FALSE(Shown(lose->bossSkeleton));
    // Unlike a victory, a defeat leaves this count alone, and the home scene's rule for the daily
    // reward reads it.
    EXPECT_EQ(data->CountGamePlay(), 0);
    Run(0.4);
    Press(lose, "continueButton");
    Run(0.4);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(homeLoads, 1);
    EXPECT_EQ(data->GetNightGamePlayData(ModeGameType::Night1).CountLoseNights, 1);
}

// The picture follows the side the player chose: the survivor's skeleton hides and the monster's
// takes its place with a title of its own.
TEST_F(ResultPopupsTest, AMonsterPlayerSeesItsOwnMonsterLose) {
    StartScene(ModeGameType::Night1);
    hud->ChooseMonster();
    CloseShop();
    auto* lose = Push<LosePopup>(GlobalUIInfo::LosePopup);
    EXPECT_FALSE(Shown(lose->characterSkeleton));
    ASSERT_TRUE(Shown(lose->bossSkeleton));
    // Being shown is not enough: the skeleton must also have loaded its data, or the place would
    // be empty.
    EXPECT_TRUE(lose->bossSkeleton->skeleton->valid());
    EXPECT_EQ(lose->loseTitle->sprite, LosePopup::loseBoss);
    EXPECT_EQ(Played("Lose"), 1u);
}

TEST_F(ResultPopupsTest, ScreenshotsOfThePopups) {
    ng::render::RenderSettings s;
    s.headless = true;
    auto* rs = engine.AddSystem<ng::render::RenderSystem>(s);
    Playing();
    const char* dir = std::getenv("NG_SCREENSHOT_DIR");
    const std::filesystem::path out = dir && *dir
                                          ? std::filesystem::path(dir)
                                          : std::filesystem::temp_directory_path() / "ng_result_popups";
    std::filesystem::create_directories(out);
    for (const char* id : {GlobalUIInfo::WinPopup, GlobalUIInfo::LosePopup, GlobalUIInfo::RevivePopup,
                           GlobalUIInfo::MoreTimePopup}) {
        CanvasManager::Push(id);
        // Past the three seconds after which the victory and more-time popups bring in their last
        // button.
        Run(3.2);
        std::string name = id;
        // Drops the folder from the identifier, so "Popup/LosePopup" gives popup_LosePopup.png.
        // Without a slash the whole name is kept, because npos + 1 wraps to 0.
        name = name.substr(name.find('/') + 1);
        const std::filesystem::path file = out / ("popup_" + name + ".png");
        // Stops the test on failure, since asking the size of a file that is not there would
        // throw.
        ASSERT_TRUE(rs->SaveScreenshotNow(engine, file.string())) << name;
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << name;  // a drawn popup, not an empty frame
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
}

}  // namespace
