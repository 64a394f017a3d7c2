// The prize wheel: its weighted draw, a whole spin, the free-spin timer on the game clock and the prizes.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/text.h"
#include "game/feedback/audio_manager.h"
#include "game/meta/spin_popup.h"
#include "meta_fixture.h"

namespace {

struct SpinPopupTest : metatest::MetaFixture {
    SpinPopup* OpenWheel() { return PushPopup<SpinPopup>(GlobalUIInfo::SpinPopup, {std::any(true)}); }
    // Spins and waits for the wheel to stop.
    void SpinAndStop(SpinPopup* p, const char* button) {
        Press(p, button);
        ASSERT_TRUE(p->pickerWheel->IsSpinning());
        Run(p->pickerWheel->spinDuration + 0.2);
        ASSERT_FALSE(p->pickerWheel->IsSpinning());
    }
};

TEST(PickerWheelDraw, EachPieceOwnsItsShareOfTheTotal) {
    const std::vector<float> w{50, 30, 20};
    struct Case {
        double r;
        int piece;
    };
    for (Case c :
         {Case{0.0, 0}, Case{0.5, 0}, Case{0.5001, 1}, Case{0.8, 1}, Case{0.8001, 2}, Case{0.9999, 2}})
        EXPECT_EQ(PickerWheel::PickIndex(w, c.r, 0), c.piece) << c.r;
    // A piece of chance 0 is never the prize: the draw moves to a uniform pick of the others.
    const std::vector<float> z{0, 10, 0, 10};
    EXPECT_EQ(PickerWheel::PickIndex(z, 0.0, 0.0), 1);
    EXPECT_EQ(PickerWheel::PickIndex(z, 0.0, 0.9), 3);
    EXPECT_EQ(PickerWheel::PickIndex({0, 0}, 0.3, 0.5), 0);  // all zero: the first piece
}

TEST_F(SpinPopupTest, PrizeFrequenciesFollowTheWeights) {
    SpinPopup* p = OpenWheel();
    engine.random().Seed(20271);
    const std::vector<RewardConfig> entries = SpinPopup::BuildEntries();
    ASSERT_GE(entries.size(), 2u);
    const int spins = 5000;
    std::vector<int> seen(entries.size(), 0);
    for (int i = 0; i < spins; ++i) ++seen[static_cast<size_t>(p->pickerWheel->GetRandomPieceIndex())];
    double total = 0;
    for (const RewardConfig& e : entries) total += e.rate;
    double chi = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const double expected = spins * entries[i].rate / total;
        chi += (seen[i] - expected) * (seen[i] - expected) / expected;
    }
    // 8 pieces, 7 degrees of freedom: 24.3 is the 0.1 % point.
    EXPECT_LT(chi, 24.3) << "chi-square " << chi;
}

TEST_F(SpinPopupTest, AFreeSpinTurnsTicksStopsUnderThePointerAndPays) {
    engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
    SpinPopup* p = OpenWheel();
    EXPECT_TRUE(p->isFreeSpin);
    EXPECT_TRUE(Shown(p->spinButton));
    EXPECT_FALSE(Shown(p->spinAdsButton));
    EXPECT_EQ(p->pickerWheel->notifText->text, SpinPopup::kReadyText);
    SpinAndStop(p, "spinButton");
    EXPECT_FALSE(data->TimeSpin().empty());
    EXPECT_FALSE(p->isFreeSpin);
    EXPECT_TRUE(Shown(p->spinAdsButton));
    EXPECT_EQ(p->pickerWheel->PieceUnderPointer(), p->pieceIndex);
    EXPECT_NEAR(p->pickerWheel->ticks(), 16 * 8, 2);  // a tick for every piece passing in 16 turns
    // Every tick is heard, however fast the wheel turns (no repeat window drops one).
    int tickSounds = 0;
    for (const auto& r : ng::audio::AudioSystem::Of(engine).History())
        if (r.clip.rfind("SpinTick", 0) == 0) ++tickSounds;
    EXPECT_EQ(tickSounds, p->pickerWheel->ticks());
    EXPECT_NEAR(data->StartAngleSpin(), p->pickerWheel->Angle(), 0.01);
    ASSERT_TRUE(p->rewardShowing());
    const int coins = data->Coin(), diamonds = data->Diamond();
    const RewardConfig prize = p->itemReward;
    if (prize.rewardType == RewardType::Item) {
        Run(SpinPopup::kNoThanksDelay + 0.1);
        Press(p, "noThanksButton");
        Run(2.5);  // the flying coins land
        const bool coin = prize.itemResourceType == ItemResourceType::Coin;
        EXPECT_EQ(data->Coin() - coins, coin ? prize.Value() : 0);
        EXPECT_EQ(data->Diamond() - diamonds, coin ? 0 : prize.Value());
    } else {
        EXPECT_TRUE(data->CheckSkinUnlock(prize.Value()));
        Press(p, "getItRewardButton");
    }
    EXPECT_FALSE(p->rewardShowing());
    // Reopened, the wheel stands where it stopped.
    const float angle = p->pickerWheel->Angle();
    p->CloseClick();
    Run(0.5);
    p = OpenWheel();
    EXPECT_NEAR(p->pickerWheel->Angle(), angle, 0.01);
}

TEST_F(SpinPopupTest, TheFreeSpinComesBackAfterItsHoursAndAClockSetBackWaitsNoLonger) {
    const float period = static_cast<float>(FirebaseRemote::Instance()->GetSpinConfig().TimeResetSpin) * 3600;
    data->SetTimeSpin(GameClock::Format(GameClock::Now() - 3600));
    SpinPopup* p = OpenWheel();
    EXPECT_FALSE(p->isFreeSpin);
    EXPECT_NEAR(p->timeRemaining, period - 3600, 2);
    EXPECT_EQ(p->pickerWheel->notifText->text, std::string(SpinPopup::kCountdownText) + "05:00:00");
    Run(1.05);
    EXPECT_EQ(p->pickerWheel->notifText->text, std::string(SpinPopup::kCountdownText) + "04:59:59");
    // The clock moves past the period while the popup is open: the next second frees the spin.
    GameClock::Set(GameClock::Now() + static_cast<std::time_t>(period));
    Run(1.1);
    EXPECT_TRUE(p->isFreeSpin);
    EXPECT_TRUE(Shown(p->spinButton));
    EXPECT_EQ(p->pickerWheel->notifText->text, SpinPopup::kReadyText);
    // A clock set back a day before the stamp never waits longer than one period: the open wheel
    // counts down from now and frees the spin one period later.
    p->CloseClick();
    Run(0.5);
    data->SetTimeSpin(GameClock::Format(GameClock::Now()));
    GameClock::Set(GameClock::Now() - 86400);
    EXPECT_LE(SpinPopup::SecondsToFreeSpin(), period);
    p = OpenWheel();
    EXPECT_FALSE(p->isFreeSpin);
    EXPECT_NEAR(p->timeRemaining, period, 2);
    Run(2.05);
    EXPECT_NEAR(p->timeRemaining, period - 2, 1.5);
    GameClock::Set(GameClock::Now() + static_cast<std::time_t>(period));
    Run(1.1);
    EXPECT_TRUE(p->isFreeSpin);
    // A stamp that is no time gives the free spin instead of a crash.
    data->SetTimeSpin("not a time");
    EXPECT_EQ(SpinPopup::SecondsToFreeSpin(), 0);
}

TEST_F(SpinPopupTest, AdSpinsDoubledPrizesAndTheSkinPiece) {
    // Every skin owned: the skin piece offers 1000 coins.
    for (int32_t id : FirebaseRemote::Instance()->GetSkinConfig().ListTotalSkin) data->UnlockSkin(id);
    data->SetIdSkinSpin(-1);
    data->SetTimeSpin(GameClock::Format(GameClock::Now()));
    for (const RewardConfig& e : SpinPopup::BuildEntries()) EXPECT_EQ(e.rewardType, RewardType::Item);
    SpinPopup* p = OpenWheel();
    EXPECT_TRUE(Shown(p->spinAdsButton));
    ads->earn = false;
    Press(p, "spinAdsButton");
    EXPECT_FALSE(p->pickerWheel->IsSpinning());  // no video, no spin
    EXPECT_FALSE(Shown(p->lockClickSpiningPanel));
    ads->earn = true;
    SpinAndStop(p, "spinAdsButton");
    ASSERT_TRUE(p->rewardShowing());
    const RewardConfig prize = p->itemReward;
    const bool coin = prize.itemResourceType == ItemResourceType::Coin;
    const int before = coin ? data->Coin() : data->Diamond();
    const int bonus = FirebaseRemote::Instance()->GetGameRemote().BonusDiamondRewardAds;
    Press(p, "getX2RewardButton");
    Run(2.5);
    const int after = coin ? data->Coin() : data->Diamond();
    EXPECT_EQ(after - before, 2 * prize.Value() + (coin ? 0 : bonus));
    EXPECT_FALSE(p->rewardShowing());
}

}  // namespace
