// Currency texts and the reward effect: the number and time abbreviations, the icons that credit a
// reward as they land, and the labels that follow the balance.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/abbrevation_utility.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/text_data.h"
#include "game/match/hud_fixture.h"

namespace {

// The decimal is cut, never rounded: 1049 stays "1.0K" and 999999 stays "999.9K", where rounding
// would print "1000.0K". The unit follows the size without the sign, so -1500 becomes "-1.5K"
// while -999 stays as it is. B is the largest unit expected here, which is why LLONG_MAX keeps ten
// digits before the point.
TEST(AbbrevationUtilityTest, NumbersKeepOneTruncatedDecimal) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},           {999, "999"},      {1000, "1.0K"},
        {1049, "1.0K"},     {1500, "1.5K"},    {12345, "12.3K"},
        {999999, "999.9K"}, {2500000, "2.5M"}, {1000000000, "1.0B"},
        {-1500, "-1.5K"},   {-999, "-999"},    {LLONG_MAX, "9223372036.8B"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(n), text) << n;
    // LLONG_MIN has no positive counterpart in int64_t, so code that simply negates the number
    // before dividing would overflow here.
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(LLONG_MIN), "-9223372036.8B");
}

// Fractions of a second are dropped, so 59.9 shows 59. Hours do not roll over into days: 90061 =
// 25 * 3600 + 60 + 1 gives "25:01:01". The automatic form gains its hours field at exactly 3600,
// and from there both forms agree.
TEST(AbbrevationUtilityTest, TimesShowHoursOnlyFromOneHour) {
    const std::tuple<float, const char*, const char*> cases[] = {
        {0, "00:00", "00:00:00"},       {59.9f, "00:59", "00:00:59"},   {3599, "59:59", "00:59:59"},
        {3600, "01:00:00", "01:00:00"}, {3601, "01:00:01", "01:00:01"}, {90061, "25:01:01", "25:01:01"},
    };
    for (const auto& [t, automatic, hms] : cases) {
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeAuto(t), automatic) << t;
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeHMS(t), hms) << t;
    }
}

// Records both balances at each UpdateData event, so a test can check the separate credits of a
// reward and not just the final sum.
struct RewardEffectTest : hudtest::HudFixture {
    AddItemEffectManager* fx = nullptr;
    std::vector<int32_t> coinsAtEachUpdate;
    std::vector<int32_t> diamondsAtEachUpdate;

    void SetUp() override {
        HudFixture::SetUp();
        // The manager instance is reached through static state, so it is reset before a new one is
        // made and again in TearDown; otherwise one test could meet the manager of another.
        AddItemEffectManager::ResetInstanceForTests();
        fx = engine.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
        EventDispatcher::RegisterListener(EventID::UpdateData,
                                          EventListener(this, 1, [this](ng::Component*, const std::any&) {
                                              // Both balances are stored on each event, whichever
                                              // of them changed, so the two lists stay the same
                                              // length.
                                              coinsAtEachUpdate.push_back(data->Coin());
                                              diamondsAtEachUpdate.push_back(data->Diamond());
                                          }));
        Frame();
    }
    void TearDown() override {
        AddItemEffectManager::ResetInstanceForTests();
        HudFixture::TearDown();
    }
    // Turns running balances into the amount added each time, reusing start as the previous
    // balance. From 7, the balances 9, 11 and 18 give the steps 2, 2 and 7. No balances give no
    // steps.
    static std::vector<int32_t> Steps(const std::vector<int32_t>& balances, int32_t start) {
        std::vector<int32_t> steps;
        for (int32_t b : balances) {
            steps.push_back(b - start);
            start = b;
        }
        return steps;
    }
};

TEST_F(RewardEffectTest, EachLandingCreditsItsShareAndTheLastCarriesTheRemainder) {
    struct Case {
        ItemResourceType type;
        int value;
        std::vector<int32_t> steps;
    };
    // With at most ten icons, 7 coins fly as seven icons of 1. 25 coins need all ten: 25 / 10 = 2
    // for the first nine, which makes 18, and the last one brings the remaining 7.
    const Case cases[] = {
        {ItemResourceType::Coin, 7, {1, 1, 1, 1, 1, 1, 1}},
        {ItemResourceType::Coin, 25, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
        {ItemResourceType::Diamond, 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture and the balances carry over, so the second case starts from
        // 7 coins. The recordings are cleared and the starting balances read afresh each time.
        coinsAtEachUpdate.clear();
        diamondsAtEachUpdate.clear();
        const int32_t coins = data->Coin(), diamonds = data->Diamond();
        int ends = 0, landings = 0;
        fx->ShowItemsUI(
            c.type, c.value, 10, 1, 1, 0.1f, 1, ng::Ease::InOutQuad, AddItemEffectManager::TypeEffect::Type2,
            [&] { ++landings; }, [&] { ++ends; }, true);
        Run(4);
        const bool coin = c.type == ItemResourceType::Coin;
        EXPECT_EQ(Steps(coin ? coinsAtEachUpdate : diamondsAtEachUpdate, coin ? coins : diamonds), c.steps)
            << c.value;
        // The currency that was not rewarded must keep its balance.
        EXPECT_EQ(coin ? data->Diamond() : data->Coin(), coin ? diamonds : coins);
        EXPECT_EQ(landings, static_cast<int>(c.steps.size()));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(fx->countShowUI, 0);
        EXPECT_EQ(fx->ActiveIconCount(), 0) << "banner and icons go back to the pool";
    }
    EXPECT_GE(Played("CollectCoin"), 1u);
    EXPECT_GE(Played("CollectDiamond"), 1u);
}

TEST_F(RewardEffectTest, TheEndCallbackComesWhileTheLastIconsFlyAndTheSavedBalanceEndsRight) {
    engine.time().timeScale = 0;  // the effect plays on a paused game
    // Starts at -1 so that a callback that never runs fails the first check below instead of
    // passing as a balance of 0.
    int32_t coinsAtEnd = -1;
    fx->ShowReward(ItemResourceType::Coin, 250, [&] { coinsAtEnd = data->Coin(); });
    Run(4);
    EXPECT_GE(coinsAtEnd, 0);
    // Less than the full 250 proves that the callback runs before the last credit, so its caller
    // must not read the balance there as final.
    EXPECT_LT(coinsAtEnd, 250);
    EXPECT_EQ(data->Coin(), 250);
    // The stored data is checked beside the live balance, since a credit has to reach both.
    EXPECT_EQ(data->GetData()["Coin"], 250);
}

// For zero or a negative value neither callback runs, not even the end callback, so a caller
// cannot count on it to continue its flow.
TEST_F(RewardEffectTest, NothingHappensForNoReward) {
    int calls = 0;
    for (int value : {0, -5}) {
        fx->ShowItemsUI(
            ItemResourceType::Coin, value, 10, 1, 1, 0.1f, 1, ng::Ease::InOutQuad,
            AddItemEffectManager::TypeEffect::Type1, [&] { ++calls; }, [&] { ++calls; }, true);
        Run(0.5);
        EXPECT_EQ(fx->countShowUI, 0);
        EXPECT_EQ(fx->ActiveIconCount(), 0);
    }
    // The extra time would expose a callback or credit that was merely delayed.
    Run(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(coinsAtEachUpdate.empty());
}

TEST_F(RewardEffectTest, VariantsWithoutABannerCreditOnlyWhenAsked) {
    int ends = 0;
    ng::GameObject* from = engine.CreateObject("from", &fx->gameObject());
    auto* start = &ng::ui::EnsureRect(*from);
    // The false argument leaves the balance alone, yet the end callback still runs. The sprite
    // variant below takes no such flag and does not credit either.
    fx->ShowItemsUIWithPos(ItemResourceType::Coin, 40, start, nullptr, false, [&] { ++ends; });
    fx->ShowItemsSpriteToPos(ItemResourceType::Diamond, 4, {0, 0, 0}, {3, 2, 0}, [&] { ++ends; });
    // Part of the way through, icons must be in the air; otherwise the zero count after the full 4
    // seconds would prove nothing.
    Run(1.5);
    EXPECT_GT(fx->ActiveIconCount(), 0);
    Run(2.5);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->Diamond(), 0);
    EXPECT_EQ(fx->ActiveIconCount(), 0);
    // This variant does credit, so the 40 coins checked below come from this call alone.
    fx->ShowItemsUIWithStartPos(ItemResourceType::Coin, 40, start, [&] { ++ends; });
    Run(4);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(data->Coin(), 40);
}

TEST_F(RewardEffectTest, BothFlightsLandEveryIconAndLabelsClimbWithThem) {
    ng::GameObject* label = engine.CreateObject("coinText", &fx->gameObject());
    auto* text = label->AddComponent<ng::ui::Text>();
    auto* bound = label->AddComponent<TextData>();
    bound->textType = TextData::TextType::Coin;
    Frame();
    EXPECT_EQ(text->text, "0");
    std::vector<std::string> shown;
    fx->ShowItemsUI(
        ItemResourceType::Coin, 1500, 10, 1, 1, 0.1f, 1, ng::Ease::InOutQuad,
        AddItemEffectManager::TypeEffect::Type1, [&] { shown.push_back(text->text); }, nullptr, true);
    Run(4);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "150");
    EXPECT_EQ(shown.back(), "1.5K");
    EXPECT_EQ(data->Coin(), 1500);
}

TEST_F(RewardEffectTest, RewardsPaidTogetherStackTheirBannersAndEachCreditsItsOwnBalance) {
    fx->ShowReward(ItemResourceType::Coin, 150, nullptr);
    fx->ShowReward(ItemResourceType::Diamond, 2, nullptr);
    // Early enough that both banners are still on screen and their places can be compared.
    Run(0.25);
    std::vector<float> heights;
    for (ItemRewardUIShow* b : fx->gameObject().GetComponentsInChildren<ItemRewardUIShow>())
        heights.push_back(ng::ui::EnsureRect(b->gameObject()).anchoredPosition().y);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_GE(std::abs(heights[0] - heights[1]), 110) << "the second banner sits below the first";
    Run(4);
    EXPECT_EQ(data->Coin(), 150);
    EXPECT_EQ(data->Diamond(), 2);
    // No banner may remain active here, because the last part of the test expects the next one to
    // find the first place free.
    EXPECT_EQ(fx->ActiveBannerCount(), 0);
    fx->ShowReward(ItemResourceType::Coin, 10, nullptr);
    Run(0.25);
    auto alone = fx->gameObject().GetComponentsInChildren<ItemRewardUIShow>();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FLOAT_EQ(ng::ui::EnsureRect(alone[0]->gameObject()).anchoredPosition().y, heights[0])
        << "alone again, a banner takes the first place";
}

}  // namespace
