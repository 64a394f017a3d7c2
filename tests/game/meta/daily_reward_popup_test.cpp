// The seven-day calendar: a week of claims, doubling, the clock set back, and the home scene's rule.
#include <gtest/gtest.h>

#include "game/meta/daily_reward_popup.h"
#include "meta_fixture.h"

namespace {

struct DailyRewardTest : metatest::MetaFixture {
    DailyRewardConfig config;
    void SetUp() override {
        MetaFixture::SetUp();
        config = FirebaseRemote::Instance()->GetDailyRewardConfig();
    }
    DailyRewardPopup* OpenCalendar() { return PushPopup<DailyRewardPopup>(GlobalUIInfo::DailyRewardPopup); }
    void CloseAll() {
        Run(0.6);  // the close animation after a claim
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Frame();
    }
};

TEST_F(DailyRewardTest, AWeekPaysEachDayOnceWithSkinsOnDaysThreeFiveSevenAndStartsAgain) {
    struct Day {
        int coins, diamonds;
        int32_t skin;  // -1: none
    };
    const Day week[7] = {{0, config.DailyGiftDay1, -1},
                         {config.DailyGiftDay2, 0, -1},
                         {0, 0, config.DailySkinDay3},
                         {config.DailyGiftDay4, 0, -1},
                         {0, 0, config.DailySkinDay5},
                         {0, config.DailyGiftDay6, -1},
                         {config.DailyGiftDay7, config.DiamonDay7, config.DailySkinDay7}};
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        EXPECT_TRUE(DailyRewardPopup::ShouldOpenOnHome() || d == 0);
        const int coins = data->Coin(), diamonds = data->Diamond();
        DailyRewardPopup* p = OpenCalendar();
        EXPECT_TRUE(Shown(p->canGets[d]));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown(p->claimeds[i]), i < d);
        const bool skinOnly = week[d].skin >= 0 && d != 6;
        EXPECT_EQ(Shown(p->claim), skinOnly);  // a skin is not doubled
        EXPECT_EQ(Shown(p->claimX2), !skinOnly);
        if (skinOnly) {
            Press(p, "claim");
        } else {
            EXPECT_FALSE(Shown(p->noThanks));
            Run(2.1);
            ASSERT_TRUE(Shown(p->noThanks));
            Press(p, "noThanks");
        }
        EXPECT_EQ(data->Coin() - coins, week[d].coins);
        EXPECT_EQ(data->Diamond() - diamonds, week[d].diamonds);
        if (week[d].skin >= 0) {
            EXPECT_TRUE(data->CheckSkinUnlock(week[d].skin));
            EXPECT_EQ(data->SkinSelectedID(), week[d].skin);
        }
        EXPECT_EQ(data->IndexOfDayDaily(), d + 1);
        // The same day pays nothing more, whichever way the popup is reached.
        p->ClaimReward(1);
        EXPECT_EQ(data->Coin() - coins, week[d].coins);
        EXPECT_FALSE(DailyRewardPopup::ShouldOpenOnHome());
        CloseAll();
        AddDays(1);
    }
    // The next day starts the next week at day 1, with no claimed marks.
    ASSERT_TRUE(DailyRewardPopup::ShouldOpenOnHome());
    DailyRewardPopup* p = OpenCalendar();
    EXPECT_EQ(data->IndexOfDayDaily(), 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Shown(p->claimeds[i]));
    EXPECT_TRUE(Shown(p->canGets[0]));
    EXPECT_EQ(data->Day(), 7);
}

TEST_F(DailyRewardTest, DoublingPaysTwiceAndOwnedSkinDaysPayCoins) {
    data->SetIndexOfDayDaily(6);
    DailyRewardPopup* p = OpenCalendar();
    Press(p, "claimX2");
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(data->Coin(), 2 * config.DailyGiftDay7);
    const int bonus =
        FirebaseRemote::Instance()->GetGameRemote().BonusDiamondRewardAds;  // every video pays it
    EXPECT_EQ(data->Diamond(), 2 * config.DiamonDay7 + bonus);
    EXPECT_TRUE(data->CheckSkinUnlock(config.DailySkinDay7));
    CloseAll();
    // Day 3 with its skin owned offers the doubling and pays coins.
    AddDays(1);
    data->UnlockSkin(config.DailySkinDay3);
    data->SetIndexOfDayDaily(2);
    p = OpenCalendar();
    EXPECT_FALSE(Shown(p->claim));
    EXPECT_TRUE(Shown(p->claimX2));
    const int coins = data->Coin();
    ads->earn = false;  // a video closed early pays nothing and keeps the buttons
    Press(p, "claimX2");
    EXPECT_EQ(data->Coin(), coins);
    EXPECT_TRUE(Shown(p->claimX2));
    ads->earn = true;
    Press(p, "claimX2");
    EXPECT_EQ(data->Coin(), coins + 2 * config.DailyGiftDay3);
}

TEST_F(DailyRewardTest, AClockSetBackPaysNothingUntilItPassesTheLastClaim) {
    DailyRewardPopup* p = OpenCalendar();
    Press(p, "claimX2");
    CloseAll();
    const int diamonds = data->Diamond();
    // Set back a day, and a whole year (the same day of the year).
    for (int back : {-1, -365, -2}) {
        SCOPED_TRACE(back);
        SetClock("2027-03-01 10:00:00");
        AddDays(back);
        EXPECT_FALSE(DailyRewardPopup::CanClaimToday());
        EXPECT_FALSE(DailyRewardPopup::ShouldOpenOnHome());
        p = OpenCalendar();
        EXPECT_FALSE(Shown(p->claim));
        EXPECT_FALSE(Shown(p->claimX2));
        EXPECT_TRUE(Shown(p->closeButton));
        p->ClaimReward(1);
        EXPECT_EQ(data->Diamond(), diamonds);
        CloseAll();
    }
    SetClock("2027-03-02 00:05:00");
    EXPECT_TRUE(DailyRewardPopup::CanClaimToday());
}

TEST_F(DailyRewardTest, HomeOpensItOnTheFirstDayOnlyAfterTheFirstVictory) {
    data->SetFirstDay(GameClock::DayOfYear());
    data->SetDay(1);  // the calendar has been opened once
    struct Case {
        int countGamePlay;
        bool opens;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        data->SetCountGamePlay(c.countGamePlay);
        EXPECT_EQ(DailyRewardPopup::ShouldOpenOnHome(), c.opens) << c.countGamePlay;
    }
    AddDays(1);
    data->SetCountGamePlay(5);
    EXPECT_TRUE(DailyRewardPopup::ShouldOpenOnHome());
    // A claim on the last day of a year is followed by a new day on the first of the next.
    SetClock("2027-12-31 20:00:00");
    DailyRewardPopup* p = OpenCalendar();
    Press(p, "claimX2");
    CloseAll();
    EXPECT_EQ(data->DayClamReward(), 365);
    SetClock("2028-01-01 08:00:00");
    EXPECT_TRUE(DailyRewardPopup::ShouldOpenOnHome());
    // A player back after a year, on the same day of the year, meets a new day too.
    SetClock("2028-12-30 08:00:00");
    ASSERT_EQ(GameClock::DayOfYear(), 365);
    EXPECT_TRUE(DailyRewardPopup::ShouldOpenOnHome());
}

}  // namespace
