// The services facade and its back ends: the ad settings rules, the house cards (rewarded video,
// interstitial, banner, loading cover), the grant back end, the review prompt, app-open ads, the
// remote ad settings and the key-value store the facade keeps its flags in.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/match/hud_fixture.h"
#include "game/services/ad_request_log.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/canvas_detech_banner.h"
#include "game/services/gdpr_popup.h"
#include "game/services/house_ad_views.h"
#include "game/services/house_ads_manager.h"
#include "support/log_capture.h"

namespace {

using ng::platform::KeyValueStore;

// house and views stay null until UseHouse runs, so a case that picks another back end may use
// only api and the request log.
struct AdsTest : hudtest::HudFixture {
    HouseAdsManager* house = nullptr;
    HouseAdViews* views = nullptr;

    // The base comes first because it provides api. The store and the request log are static and
    // outlive a case, so both are cleared here; otherwise LastRequest could find a record of the
    // case before. The settings are set afresh because some cases change single fields of the
    // record.
    void SetUp() override {
        HudFixture::SetUp();
        KeyValueStore::ResetForTests();
        AdRequestLog::Clear();
        api->ApiInfor = API::ShippedSettings();
    }
    // backEnd is static too: left at House, it would carry over into tests that expect no ads. The
    // base goes last, after the statics are back in place.
    void TearDown() override {
        API::backEnd = AdsBackEnd::Off;
        KeyValueStore::ResetForTests();
        HudFixture::TearDown();
    }
    // Wires the house back end by hand: the component, its views, the loading cover the facade
    // shows, then the switch. Init comes last because it needs the finished wiring. With
    // initialised false it is left out, so that the consent case can go through api->InitAds()
    // instead.
    void UseHouse(bool initialised = true) {
        house = api->gameObject().AddComponent<HouseAdsManager>();
        api->adsManager = house;
        views = HouseAdViews::Ensure(engine);
        api->loadingObj = views->loadingCover;
        API::backEnd = AdsBackEnd::House;
        if (initialised) house->Init(api->ApiInfor);
    }
    // Steps one frame before it reads, so a message raised just now has had a chance to appear. A
    // missing or hidden panel reads as an empty string, which lets a case compare the result
    // without null checks.
    std::string Toast() {
        Frame();
        ToastMgr* t = ToastMgr::Instance();
        return t->panel && t->panel->activeSelf() && t->toastText ? t->toastText->text : "";
    }
    // The newest request of a kind (the start-up banner may come in between).
    static AdRequestRecord LastRequest(const std::string& kind = "") {
        // Walks from the back, so the first match is the newest; an empty kind matches any record.
        // With no match the caller gets a default record, and its comparison fails instead of
        // reading past the end.
        const auto& all = AdRequestLog::Last();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (kind.empty() || it->kind == kind) return *it;
        return {};
    }
};

// Removing ads stops what interrupts the player, while a video the player asks for still runs and
// pays. Both halves use the same facade, so a check placed too early in it would break the second
// half.
TEST_F(AdsTest, RemoveAdsSkipsInterstitialsAndBannersButNotRewardedVideos) {
    UseHouse();
    data->SetRemoveAds(true);
    int calls = 0;
    // Starts as true, so the false below can only come from the callback. A skipped ad must still
    // answer, and before ShowFull returns, or the game flow waiting for it would stand still.
    bool shown = true;
    api->ShowFull([&](bool s) { ++calls, shown = s; }, AnalyticID::InterPlaceID::Win);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown);
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    EXPECT_FALSE(views->bannerShowing());
    EXPECT_EQ(LastRequest().result, "skipped");
    bool earned = false;
    api->ShowReward([&](bool e) { earned = e; }, AnalyticID::RewardPlaceID::Revive);
    // The loading cover takes TimeLoading, then the video its full length; the last 0.1 s is a
    // margin for frame steps. The answer comes when the card is closed, not when the time is up,
    // hence CloseCard.
    Run(api->ApiInfor.TimeLoading + HouseAdsManager::kRewardSeconds + 0.1);
    house->CloseCard();
    EXPECT_TRUE(earned);
}

// Relies on the shipped interval refusing an ad after 30 s of game time and allowing one after 61
// s (30 + 31). A changed interval in the settings needs new run times here.
TEST_F(AdsTest, AnInterstitialWaitsForItsIntervalThenShowsACardClosableAfterTwoSeconds) {
    UseHouse();
    Run(30);  // game time since start
    int calls = 0;
    bool shown = true;
    api->ShowFull([&](bool s) { ++calls, shown = s; }, AnalyticID::InterPlaceID::Win);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(LastRequest().result, "not_shown");
    Run(31);
    api->ShowFull([&](bool s) { ++calls, shown = s; }, AnalyticID::InterPlaceID::Lose);
    EXPECT_TRUE(views->loadingCover->activeSelf());  // the loading cover first
    Run(api->ApiInfor.TimeLoading + 0.05);
    EXPECT_FALSE(views->loadingCover->activeSelf());
    ASSERT_TRUE(views->cardShowing());
    EXPECT_EQ(engine.time().timeScale, 0);  // the game waits behind the card
    EXPECT_FALSE(views->closeButton->gameObject().activeSelf());
    // The close button appears although timeScale is 0, so the card must count on time that the
    // scale does not stop. Counted on scaled time, the card could not be closed and the game would
    // stay frozen.
    Run(HouseAdsManager::kInterstitialCloseSeconds + 0.05);
    ASSERT_TRUE(views->closeButton->gameObject().activeSelf());
    views->closeButton->Press();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(views->cardShowing());
    // Closing gives the time scale back. The paused game depends on it, so every way out of the
    // card has to restore it.
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_EQ(LastRequest("interstitial").placement, "Lose");
    EXPECT_EQ(LastRequest("interstitial").result, "shown");
    // The next one is too soon.
    api->ShowFull([&](bool s) { ++calls, shown = s; }, AnalyticID::InterPlaceID::Win);
    // A refusal counts as an answer as well: three requests, three callbacks, of which only the
    // second said true. The shown card has started the interval again.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(shown);
}

// The two halves differ only in when the card is closed. earned starts as true so that the early
// close has to write false, and calls shows that each request is answered once.
TEST_F(AdsTest, ARewardedCardClosedEarlyPaysNothingAndWatchedToTheEndPaysTheBonus) {
    UseHouse();
    ngtest::LogCapture log;
    const int32_t diamonds = data->Diamond();
    int calls = 0;
    bool earned = true;
    api->ShowReward([&](bool e) { ++calls, earned = e; }, AnalyticID::RewardPlaceID::GetMoreTimeLose);
    // 2.5 s into the card lies between two whole seconds, so a frame more or less does not change
    // the countdown text.
    Run(api->ApiInfor.TimeLoading + 2.5);
    ASSERT_TRUE(views->cardShowing());
    EXPECT_EQ(views->countdownText->text, "Reward in 3");
    // Unlike the interstitial, a rewarded card can be closed from the start. Closing it early
    // answers false at once and leaves the diamonds alone.
    views->closeButton->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(earned);
    EXPECT_EQ(data->Diamond(), diamonds);
    EXPECT_EQ(LastRequest("rewarded").result, "not_granted");

    api->ShowReward([&](bool e) { ++calls, earned = e; }, AnalyticID::RewardPlaceID::GetMoreTimeLose);
    Run(api->ApiInfor.TimeLoading + HouseAdsManager::kRewardSeconds + 0.1);
    EXPECT_EQ(calls, 1);  // watched, but the player has not closed it yet
    views->closeButton->Press();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(earned);
    // The callback here only records its argument, so this diamond is paid by the ad path itself,
    // on top of what a caller gives for earned.
    EXPECT_EQ(data->Diamond(), diamonds + 1);  // BonusDiamondRewardAds
    EXPECT_EQ(Toast(), API::kRewardToast);
    EXPECT_EQ(LastRequest("rewarded").result, "granted");
    EXPECT_TRUE(log.ContainsSubstring("RewardVideoAd AdCompleted=GetMoreTimeLose"));
}

// Presses the art twice while the card runs and once after its time is up; the three together must
// log each line once.
TEST_F(AdsTest, ATapOnTheCardArtIsOneClickPerCardAndChangesNothingElse) {
    struct Case {
        bool rewarded;
        std::vector<std::string> lines;  // each logged exactly once per card
    };
    // The expected lines differ by kind: an interstitial click goes to attribution and analytics
    // under two names each plus a line with its placement, a rewarded one gives one line on each
    // side.
    const std::vector<Case> cases{
        {false,
         {"attribution: Inter_Click", "attribution: Ads_Click", "analytics: Inter_Click",
          "analytics: Ads_Click", "analytics: InterstitialAd AdClicked=Lose"}},
        {true, {"attribution: AdClicked", "analytics: RewardVideoAd AdClicked=Revive"}},
    };
    UseHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        // The second card shows that the once-only guard is reset with each card. With a single
        // pass, a guard that never reset would go unnoticed.
        for (int card = 1; card <= 2; ++card) {
            // A new capture per card, so a count of 1 means this card and not the sum of both.
            ngtest::LogCapture log;
            int calls = 0;
            bool result = false;
            auto done = [&](bool r) { ++calls, result = r; };
            Run(api->ApiInfor.InterstitialInterval + 1);  // past the interval and the reload
            if (c.rewarded)
                api->ShowReward(done, AnalyticID::RewardPlaceID::Revive);
            else
                api->ShowFull(done, AnalyticID::InterPlaceID::Lose);
            Run(api->ApiInfor.TimeLoading + 0.5);
            ASSERT_TRUE(views->cardShowing());
            // Read before the presses, with no frame in between, so any difference afterwards
            // comes from the tap and not from passing time.
            const std::string countdown = views->countdownText->text;
            views->artButton->Press();
            views->artButton->Press();
            EXPECT_TRUE(views->cardShowing());
            EXPECT_EQ(views->countdownText->text, countdown);
            EXPECT_EQ(calls, 0);
            // Half a second of the card has already run, so adding its whole length surely passes
            // the end.
            Run((c.rewarded ? HouseAdsManager::kRewardSeconds : HouseAdsManager::kInterstitialCloseSeconds) +
                0.1);
            views->artButton->Press();
            ASSERT_TRUE(views->closeButton->gameObject().activeSelf());
            views->closeButton->Press();
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(result);  // watched to the end: the click took nothing away
            for (const std::string& line : c.lines)
                EXPECT_EQ(log.Count(line), 1u) << line << ", card " << card;
        }
    }
    // An early close after a click still pays nothing.
    bool earned = true;
    api->ShowReward([&](bool e) { earned = e; }, AnalyticID::RewardPlaceID::Revive);
    Run(api->ApiInfor.TimeLoading + 0.5);
    views->artButton->Press();
    views->closeButton->Press();
    EXPECT_FALSE(earned);
}

TEST_F(AdsTest, TheBannerShowsInTheBottomSafeAreaAndHides) {
    UseHouse();
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    EXPECT_TRUE(views->bannerShowing());
    EXPECT_TRUE(API::IsBannerShowing);
    api->HideBanner();
    EXPECT_FALSE(views->bannerShowing());
    EXPECT_FALSE(API::IsBannerShowing);
    // Changed after Init on purpose: the setting is read at the request, so a record replaced
    // while the game runs takes effect with the next banner.
    api->ApiInfor.IsUseBanner = false;
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    EXPECT_FALSE(views->bannerShowing());
}

TEST_F(AdsTest, APanelMakesRoomForTheBannerAndGivesItBackOnlyWithoutAds) {
    UseHouse();
    // This flag is static and shared by all panels. A true left over from another case would make
    // the new panels start with the room already made.
    CanvasDetechBanner::isShowBanner = false;
    // Builds two panels that differ only in useForAnchor: without it the banner changes the edges
    // by bottom and top, with it the panel moves as a whole to anchorPosBanner.
    auto panel = [&](const std::string& name, bool anchor) {
        ng::GameObject* o = engine.CreateObject(name);
        ng::ui::EnsureRect(*o).Stretch();
        auto* c = o->AddComponent<CanvasDetechBanner>();
        c->bottom = 64;
        c->top = 10;
        c->keepPosition = true;
        c->useForAnchor = anchor;
        c->anchorPosBanner = {0, 40};
        return c;
    };
    CanvasDetechBanner* room = panel("room", false);
    CanvasDetechBanner* moved = panel("moved", true);
    // Gives both panels a frame to start before the banner shows, so that they react to the
    // change.
    Frame();
    ng::ui::RectTransform& r = ng::ui::EnsureRect(room->gameObject());
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    // The panel is stretched, so its offsets are measured from the parent's edges: bottom 64 lifts
    // the lower edge to +64, and top 10 pulls the upper edge down, which makes it -10.
    EXPECT_EQ(r.offsetMin(), (ng::Vec2{0, 64}));
    EXPECT_EQ(r.offsetMax(), (ng::Vec2{0, -10}));
    EXPECT_EQ(ng::ui::EnsureRect(moved->gameObject()).anchoredPosition(), (ng::Vec2{0, 40}));
    api->HideBanner();
    Run(CanvasDetechBanner::kReturnDelay + 0.1);
    EXPECT_EQ(r.offsetMin(), (ng::Vec2{0, 64})) << "with ads the room stays, so the panel does not jump";
    // This panel has keepPosition set as well and still returns to 0 after the delay: the flag
    // holds the edges of a stretched panel, not an anchored move.
    EXPECT_EQ(ng::ui::EnsureRect(moved->gameObject()).anchoredPosition(), (ng::Vec2{0, 0}));
    // A panel enabled later starts from the last state; one of a player without ads gives the room
    // back as soon as the banner goes.
    data->SetRemoveAds(true);
    // Switching the object off and on runs the enabling step again. That is where keepPosition is
    // cleared for a player without ads, so setting the flag in the data alone would not change a
    // panel already in use.
    room->gameObject().SetActive(false);
    room->gameObject().SetActive(true);
    EXPECT_FALSE(room->keepPosition);
    // Calls the panel directly, without the facade and without the return delay, so the offsets
    // can be checked in the same frame.
    room->ApplyBanner(true);
    room->ApplyBanner(false);
    EXPECT_EQ(r.offsetMin(), (ng::Vec2{0, 0}));
    EXPECT_EQ(r.offsetMax(), (ng::Vec2{0, 0}));
}

TEST_F(AdsTest, ARoomShrinksItsCardOnlyWhenTheCardIsTallerThanTheRoom) {
    UseHouse();
    CanvasDetechBanner::isShowBanner = false;
    // The scale is the free height over fitHeight, at most 1. At 720 with a banner, 720 - 64
    // leaves 656, and a card of 756 shrinks to 656 / 756, about 0.87. At 960 the free height is
    // 896, more than 756, so the scale stays 1.
    struct Case {
        float screen, fitHeight;
        bool banner;
        float scale;
    } cases[] = {
        {720, 756, true, 656.0f / 756},  // a tall card above the banner
        {720, 700, false, 1},            // it fits without a banner
        {960, 756, true, 1},             // a taller screen has room for it
        {720, 0, true, 1},               // no fit height: never scaled
    };
    for (const Case& c : cases) {
        ng::GameObject* screen = engine.CreateObject("screen");
        // The parent gives the room its height: the room is stretched, so a screen 720 high makes
        // it 720 high before the banner takes its share.
        ng::ui::EnsureRect(*screen).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, c.screen});
        ng::GameObject* o = engine.CreateObject("room", screen);
        ng::ui::EnsureRect(*o).Stretch();
        auto* room = o->AddComponent<CanvasDetechBanner>();
        room->bottom = CanvasDetechBanner::kBannerRoom;
        room->fitHeight = c.fitHeight;
        room->ApplyBanner(c.banner);
        Frame();
        EXPECT_NEAR(o->transform().localScale().x, c.scale, 1e-4) << c.screen << " " << c.fitHeight;
        EXPECT_NEAR(o->transform().localScale().y, c.scale, 1e-4);
        engine.Destroy(screen);
        Frame();
    }
}

// Swaps the manager directly and never calls UseHouse, so there is no cover and no card to wait
// for: both answers must be there when the calls return.
TEST_F(AdsTest, TheGrantBackEndAnswersEverythingAtOnceAndOffNothing) {
    api->adsManager = api->gameObject().AddComponent<GrantAdsManager>();
    bool shown = false, earned = false;
    api->ShowFull([&](bool s) { shown = s; }, AnalyticID::InterPlaceID::Win);
    api->ShowReward([&](bool e) { earned = e; }, AnalyticID::RewardPlaceID::Revive);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(earned);
    // shown and earned are still true from the grant back end, so the false values below prove
    // that the plain manager answers too, with a refusal.
    api->adsManager = api->gameObject().AddComponent<AdsManager>();
    api->ShowFull([&](bool s) { shown = s; }, AnalyticID::InterPlaceID::Win);
    api->ShowReward([&](bool e) { earned = e; }, AnalyticID::RewardPlaceID::Revive);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(earned);
    EXPECT_EQ(Toast(), API::kNoVideoToast);
    EXPECT_EQ(LastRequest().result, "unavailable");
}

TEST_F(AdsTest, TheReviewIsAskedAtTheSecondVictoryAndSetsTheRatedFlag) {
    UseHouse();
    // The first victory is only counted. The prompt comes with the second call, and once the flag
    // is set, a third neither counts nor asks.
    api->RequestReview();
    EXPECT_EQ(API::WinCount(), 1);
    EXPECT_FALSE(views->rateUs->activeSelf());
    api->RequestReview();
    // The facade's flag is set as soon as the prompt is shown, before any button is pressed; the
    // rating in the player's data follows only with the button.
    EXPECT_TRUE(API::IsRated());
    ASSERT_TRUE(views->rateUs->activeSelf());
    views->rateButton->Press();
    EXPECT_FALSE(views->rateUs->activeSelf());
    EXPECT_TRUE(data->Rated());
    api->RequestReview();
    EXPECT_EQ(API::WinCount(), 2);
    // Read back from the file, as the next run does.
    KeyValueStore::ResetForTests();
    EXPECT_EQ(API::WinCount(), 2);
    EXPECT_TRUE(API::IsRated());
}

TEST_F(AdsTest, WithoutAReviewServiceThePromptIsAskedAgainNextTime) {
    API::backEnd = AdsBackEnd::Off;
    // With one victory already counted, each of the two requests is the one that would ask. Nobody
    // can show the prompt, so the count stays at 1 and the next victory tries again.
    API::SetWinCount(1);
    api->RequestReview();
    api->RequestReview();
    EXPECT_EQ(API::WinCount(), 1);
    EXPECT_FALSE(API::IsRated());
}

TEST_F(AdsTest, RemoteAdSettingsReplaceTheRecordAndABadValueKeepsIt) {
    ApiInfor info = API::ShippedSettings();
    EXPECT_TRUE(ApiInforFromJson(R"({"IsUseBanner":false,"InterstitialInterval":30})", info));
    EXPECT_FALSE(info.IsUseBanner);
    EXPECT_EQ(info.InterstitialInterval, 30);
    EXPECT_TRUE(info.IsUseInterstitial);  // left out: kept
    // One input for each way to fail: no JSON, a root that is no object, a value of the wrong type
    // and a number out of range.
    for (const char* bad : {"not json", "[1,2]", R"({"IsUseBanner":"yes"})", R"({"TimeLoading":-1})"}) {
        // A fresh copy for each input, so a change made by one bad text cannot hide in the next
        // round.
        ApiInfor kept = info;
        EXPECT_FALSE(ApiInforFromJson(bad, kept)) << bad;
        EXPECT_EQ(kept.InterstitialInterval, 30) << bad;
    }
    ApiInfor back;
    // Writing the record out and reading it into a default one must give the same values, so
    // writer and reader have to agree on the field names.
    ASSERT_TRUE(ApiInforFromJson(ToJsonText(info), back));
    EXPECT_EQ(back.IsUseBanner, info.IsUseBanner);
    EXPECT_EQ(back.TimeLoading, info.TimeLoading);
}

TEST_F(AdsTest, AppOpenAdsPauseAfterOtherAdsAndExpireAfterFourHours) {
    UseHouse();
    auto* appOpen = api->gameObject().AddComponent<AppOpenAdManager>();
    Frame();  // start: the first ad loads and shows at once
    EXPECT_TRUE(appOpen->splAdsShowed);
    ASSERT_TRUE(views->cardShowing());
    views->closeButton->Press();
    EXPECT_FALSE(views->cardShowing());
    EXPECT_TRUE(appOpen->IsAdAvailable());  // the next one is loaded
    // The waits add up as follows: 10 s after the reset the return to the game shows nothing, and
    // 10 + 11 = 21 s after it the pause is over. The next refusal can then only come from the age
    // of the ad.
    Run(21);
    appOpen->ResetTimeShowAds();  // another full-screen ad closed just now
    Run(10);
    appOpen->OnAppStateChanged(true);
    EXPECT_FALSE(views->cardShowing());
    Run(11);
    // Static because the clock hook below is a lambda without captures, and such a lambda cannot
    // read an ordinary local.
    static AppOpenAdManager::Clock::time_point later;
    // Five hours ahead is one more than the four an ad stays usable.
    later = AppOpenAdManager::Clock::now() + std::chrono::hours(5);
    AppOpenAdManager::now = [] { return later; };
    appOpen->OnAppStateChanged(true);
    EXPECT_FALSE(views->cardShowing());  // too old: a new one loads instead
    EXPECT_TRUE(appOpen->IsAdAvailable());
    appOpen->OnAppStateChanged(true);
    EXPECT_TRUE(views->cardShowing());
    // The hook is static, so the real clock must be put back or later cases would run five hours
    // ahead.
    AppOpenAdManager::now = [] { return AppOpenAdManager::Clock::now(); };
}

TEST_F(AdsTest, TheConsentAnswerIsSavedAndStartsTheAds) {
    // Init is left out so that InitAds decides when the ads start. With the consent question on
    // and unanswered, it has to hold back.
    UseHouse(false);
    api->ApiInfor.UseGDPR = true;
    api->finishSetData = false;
    api->InitAds();
    EXPECT_FALSE(api->finishSetData);  // waits for the answer
    // Before the answer no banner or interstitial shows; a video the player asks for still plays.
    Run(61);
    // The 61 s of play are enough for the interval, as in the interstitial case, so the refusal
    // below comes from the missing answer.
    bool shown = true;
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    EXPECT_FALSE(views->bannerShowing());
    EXPECT_EQ(LastRequest("banner").result, "skipped");
    api->ShowFull([&](bool s) { shown = s; }, AnalyticID::InterPlaceID::Win);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(views->cardShowing());
    EXPECT_TRUE(api->IsRewardLoaded());
    GDPRPopup* gdpr = GDPRPopup::Build(engine);
    gdpr->Show();
    Frame();
    // A no is an answer too: it is stored as shown but not agreed, and the ads start just as they
    // would after a yes.
    gdpr->ButtonGDPR(false);
    EXPECT_TRUE(data->GDPRShowed());
    EXPECT_FALSE(data->GDPR());
    EXPECT_FALSE(gdpr->showing());
    EXPECT_TRUE(api->finishSetData);
    api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    EXPECT_TRUE(views->bannerShowing());
}

TEST(KeyValueStore, ValuesSurviveAReloadAndADamagedFileStartsEmpty) {
    ngtest::SaveFolder folder;
    // Drops what the store holds in memory, so that its next read comes from this case's folder.
    // The later resets do the same and stand for a restart of the game.
    KeyValueStore::ResetForTests();
    KeyValueStore::SetInt("WinCount", 3);
    KeyValueStore::SetString("StartDay", "12");
    KeyValueStore::ResetForTests();
    EXPECT_EQ(KeyValueStore::GetInt("WinCount"), 3);
    EXPECT_EQ(KeyValueStore::GetString("StartDay"), "12");
    // "12" was stored as text and is not turned into the number 12; the caller's default 7 comes
    // back.
    EXPECT_EQ(KeyValueStore::GetInt("StartDay", 7), 7);  // the wrong kind reads as the default
    {
        // The text lacks its closing brace, as after a write cut short. The block closes the
        // stream, so the text is on disk before the store reads it.
        std::ofstream f(folder.File(KeyValueStore::kFileName), std::ios::trunc);
        f << "{\"WinCount\": 3";
    }
    KeyValueStore::ResetForTests();
    ngtest::LogCapture log;
    EXPECT_EQ(KeyValueStore::GetInt("WinCount"), 0);
    EXPECT_TRUE(log.ContainsSubstring("starting empty"));
    KeyValueStore::ResetForTests();
}

}  // namespace
