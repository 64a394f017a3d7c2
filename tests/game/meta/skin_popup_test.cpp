// The skin shop (prices, roulettes, ads progress, diamond unlock) and the new-skin offer.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/text.h"
#include "game/meta/currency_manager.h"
#include "game/meta/item_skin_shop.h"
#include "game/meta/new_skin_popup.h"
#include "game/meta/skin_popup.h"
#include "meta_fixture.h"

namespace {

// Runs the skin shop and the new-skin offer against the remote skin configuration. Prices, pages
// and progress counts are read from that configuration instead of being written into the tests, so
// most expectations follow it when it changes.
struct SkinShopTest : metatest::MetaFixture {
    SkinConfig config;
    void SetUp() override {
        MetaFixture::SetUp();
        config = FirebaseRemote::Instance()->GetSkinConfig();
    }
    SkinPopup* OpenShop() { return PushPopup<SkinPopup>(GlobalUIInfo::SkinPopup, {std::any(true)}); }
    // Owns every skin of a page but the last `locked` ones.
    void LeaveLocked(const std::vector<int32_t>& page, size_t locked) {
        // Adding to the index instead of subtracting from the size avoids unsigned wrap-around:
        // with more locked skins asked for than the page holds, the loop unlocks none. For a page
        // of nine and three locked, it unlocks indices 0 to 5.
        for (size_t i = 0; i + locked < page.size(); ++i) data->UnlockSkin(page[i]);
    }
    // Returns a word instead of a flag so that a failed comparison prints which form was on top,
    // or "none" if it was another popup or no popup at all.
    static std::string NotEnoughForm(BaseUIMenu* top) {
        if (!top || top->UIIdentifier != GlobalUIInfo::NotEnoughCoinPopup) return "none";
        auto* p = dynamic_cast<NotEnoughtCoinPopup*>(top);
        return p && p->isMoney ? "coin" : "diamond";
    }
};

TEST_F(SkinShopTest, CoinRouletteTakesThePriceEquipsAPageSkinAndMovesThePrice) {
    // Done before the shop opens, so the page is already down to its last three locked skins when
    // the shop reads it.
    LeaveLocked(config.ListSkinRandompage3, 3);
    data->SetCoin(10000);
    SkinPopup* p = OpenShop();
    // Tabs count from zero, so tab 2 shows the list named page3.
    p->OpenTabClick(2);
    const int owned = static_cast<int>(config.ListSkinRandompage3.size()) - 3;
    // The price depends on how many skins of the page are owned, capped at the last entry of the
    // price list. With six owned and four prices, min(6, 3) picks index 3; one more win would stay
    // there.
    const int price = config.ListPirceRandom[static_cast<size_t>(
        std::min(owned, static_cast<int>(config.ListPirceRandom.size()) - 1))];
    EXPECT_EQ(p->coinRandom, price);
    EXPECT_EQ(p->txtrandom->text, std::to_string(price));
    ASSERT_TRUE(Shown(p->randomButton));
    // Drops earlier sounds, so the count of NeatCollect below is the count of roulette steps.
    audio->ClearHistory();
    Press(p, "randomButton");
    EXPECT_EQ(data->Coin(), 10000 - price);  // taken at once
    EXPECT_TRUE(p->rolling());
    Run(1.5);  // two passes of three and the third pass up to the target, 0.1 s a step
    EXPECT_FALSE(p->rolling());
    const int won = data->SkinSelectedID();
    // The win must be one of the last three entries of the page, the ones LeaveLocked kept back.
    EXPECT_NE(std::find(config.ListSkinRandompage3.end() - 3, config.ListSkinRandompage3.end(), won),
              config.ListSkinRandompage3.end());
    EXPECT_TRUE(data->CheckSkinUnlock(won));
    // Checked a second time after the roll, so a price taken again at the end would show up.
    EXPECT_EQ(data->Coin(), 10000 - price);
    const size_t steps = Played("NeatCollect");
    // Two full passes over three skins make six steps, and the last pass adds none, one or two
    // depending on where the target sits, hence six to eight. At 0.1 s a step that fits well
    // inside the 1.5 s run above.
    EXPECT_GE(steps, 6u);
    EXPECT_LE(steps, 8u);
    EXPECT_EQ(p->coinRandom, config.ListPirceRandom[static_cast<size_t>(
                                 std::min(owned + 1, static_cast<int>(config.ListPirceRandom.size()) - 1))]);
}

TEST_F(SkinShopTest, TheLastSkinOfAPageIsGivenAndAnEmptyPageHidesItsRoulette) {
    LeaveLocked(config.ListSkinRandompage2, 1);
    data->SetDiamond(500);
    SkinPopup* p = OpenShop();
    p->OpenTabClick(1);
    Press(p, "randomDiamondButton");
    // Much shorter than a roll: with a single skin left there is nothing to draw, so it is given
    // straight away and the 500 diamonds stay untouched.
    Run(0.2);
    EXPECT_EQ(data->Diamond(), 500);
    EXPECT_EQ(data->SkinSelectedID(), config.ListSkinRandompage2.back());
    EXPECT_FALSE(Shown(p->randomDiamondButton));
    // Every price past the end of the list is the last one.
    data->SetCoin(0);
    p->OpenTabClick(2);
    for (int32_t id : config.ListSkinRandompage3) data->UnlockSkin(id);
    // The skins were unlocked directly in the player data while the tab was open, so the popup has
    // to be told to work out its buttons and price again.
    p->CheckBtn();
    EXPECT_FALSE(Shown(p->randomButton));
    EXPECT_EQ(p->coinRandom, config.ListPirceRandom.back());
}

TEST_F(SkinShopTest, TooLittleCurrencyOpensTheNotEnoughPopupAndTakesNothing) {
    // One coin and one diamond rather than zero, so a wrong deduction would be visible in the
    // balance.
    data->SetCoin(1);
    data->SetDiamond(1);
    SkinPopup* p = OpenShop();
    struct Case {
        int tab;
        const char* button;
        const char* form;
    };
    for (Case c : {Case{2, "randomButton", "coin"}, Case{1, "randomDiamondButton", "diamond"},
                   Case{0, "unlockDiamondButton", "diamond"}}) {
        SCOPED_TRACE(c.button);
        p->OpenTabClick(c.tab);
        // The unlock button on tab 0 works on the selected skin, so one has to be tapped first;
        // the two roulettes need no selection.
        if (c.tab == 0) p->OnSkinclick(config.ListSkinRandompage1.front());
        Press(p, c.button);
        Run(0.4);
        EXPECT_EQ(NotEnoughForm(CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup)), c.form);
        EXPECT_EQ(data->Coin(), 1);
        EXPECT_EQ(data->Diamond(), 1);
        EXPECT_FALSE(p->rolling());
        // Closes the popup so that the next case finds the one its own press opened and not a
        // leftover.
        CanvasManager::Pop(GlobalUIInfo::NotEnoughCoinPopup);
        Frame();
    }
}

TEST_F(SkinShopTest, DiamondsUnlockTheSelectedSkinForExactlyTheirPrice) {
    // Seven more than the price, so the remainder shows that exactly the price was taken and not
    // the whole balance.
    data->SetDiamond(config.DiamondUnlockSkin + 7);
    SkinPopup* p = OpenShop();
    const int skin = config.ListSkinRandompage1[1];
    p->OnSkinclick(skin);
    ASSERT_TRUE(Shown(p->unlockDiamondButton));
    Press(p, "unlockDiamondButton");
    EXPECT_EQ(data->Diamond(), 7);
    EXPECT_TRUE(data->CheckSkinUnlock(skin));
    EXPECT_EQ(data->SkinSelectedID(), skin);
    EXPECT_FALSE(Shown(p->unlockDiamondButton));
}

TEST_F(SkinShopTest, AdsProgressTowardASkinUnlocksItAtItsCount) {
    int skin = -1;
    // Looks for a first-page skin that needs five videos, because the texts below are written for
    // that count. SkinProgress is indexed by skin id, not by position on the page; if several
    // match, the last one is used.
    for (int32_t id : config.ListSkinRandompage1)
        if (config.SkinProgress[static_cast<size_t>(id)] == 5) skin = id;
    ASSERT_GE(skin, 0);
    SkinPopup* p = OpenShop();
    p->OnSkinclick(skin);
    EXPECT_EQ(p->progressText->text, "0/5");
    for (int i = 0; i < 2; ++i) Press(p, "adsGetButton");
    EXPECT_EQ(ads->last, AnalyticID::RewardPlaceID::UnlockSkinShop);
    EXPECT_EQ(p->progressText->text, "2/5");
    EXPECT_EQ(data->GetSkinAdsProgressData(skin)->progress, 2);
    // A skipped video must leave the progress alone. The full count runs 0, 2 after two videos,
    // still 2 after the skipped one, then 5 after three more, which unlocks and equips the skin.
    ads->earn = false;
    Press(p, "adsGetButton");
    EXPECT_EQ(p->progressText->text, "2/5");
    ads->earn = true;
    for (int i = 0; i < 3; ++i) Press(p, "adsGetButton");
    EXPECT_TRUE(data->CheckSkinUnlock(skin));
    EXPECT_EQ(data->SkinSelectedID(), skin);
    EXPECT_FALSE(Shown(p->adsGetButton));
}

TEST_F(SkinShopTest, TappingACellEquipsAnOwnedSkinAndOnlyPreviewsALockedOne) {
    SkinPopup* p = OpenShop();
    ItemSkinShop* first = p->itemSkinRamdomPage0[0];
    ItemSkinShop* second = p->itemSkinRamdomPage0[1];
    // Unlocked after the shop was opened, so the tap has to go by the current player data and not
    // by what the cell showed at first.
    data->UnlockSkin(second->idSkin);
    Press(p, "item0");  // locked: a preview
    EXPECT_EQ(p->selectedSkin, first->idSkin);
    EXPECT_EQ(data->SkinSelectedID(), 0);
    // The mark follows the tapped cell even for a preview, while the equipped skin is still 0.
    EXPECT_TRUE(Shown(first->selet));
    second->SellectClick();
    EXPECT_EQ(data->SkinSelectedID(), second->idSkin);
    EXPECT_TRUE(Shown(second->selet));
    EXPECT_FALSE(Shown(first->selet));
}

TEST_F(SkinShopTest, NewSkinOfferCyclesTheLockedSkinsAndGivesDiamondsWhenAllAreOwned) {
    std::vector<int32_t> locked = data->ListIdSkinLock();
    std::set<int> offered;
    // One opening for each locked skin; the set drops duplicates, so it reaches the full size only
    // if no skin was offered twice.
    for (size_t i = 0; i < locked.size(); ++i) {
        auto* p = PushPopup<NewSkinPopup>(GlobalUIInfo::NewSkinPopup);
        ASSERT_GE(p->idSkin, 0);
        offered.insert(p->idSkin);
        p->idSkin = -1;  // a new scene: the popup forgets its offer
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Frame();
    }
    EXPECT_EQ(offered.size(), locked.size());  // each once before any repeats
    auto* p = PushPopup<NewSkinPopup>(GlobalUIInfo::NewSkinPopup);
    // By now every locked skin had been displayed, so the record was emptied and holds just the
    // offer of this opening.
    EXPECT_EQ(data->Data.ListIdSkinVictoryProgressDisplayed.size(), 1u);  // the list started again
    const int offer = p->idSkin;
    EXPECT_FALSE(Shown(p->closeButton));
    // The close button comes up only after a delay; the extra 0.1 s keeps the check clear of the
    // exact moment.
    Run(NewSkinPopup::kCloseDelay + 0.1);
    EXPECT_TRUE(Shown(p->closeButton));
    Press(p, "getAdsButton");
    EXPECT_EQ(ads->last, AnalyticID::RewardPlaceID::GetSkinNewSkinVictory);
    EXPECT_TRUE(data->CheckSkinUnlock(offer));
    EXPECT_EQ(data->SkinSelectedID(), offer);
    Run(0.5);
    CanvasManager::PopAllLayer(eUILayer::Popup);
    Frame();
    // With every skin owned there is none left to offer: the popup reports -1 and shows a diamond
    // reward in its place.
    for (int32_t id : config.ListTotalSkin) data->UnlockSkin(id);
    p = PushPopup<NewSkinPopup>(GlobalUIInfo::NewSkinPopup);
    EXPECT_EQ(p->idSkin, -1);
    EXPECT_TRUE(Shown(p->itemRewardObj));
    EXPECT_EQ(p->valueItemText->text,
              "+" + std::to_string(FirebaseRemote::Instance()->GetGameRemote().DiamondGetInGift));
    const int diamonds = data->Diamond();
    Press(p, "getAdsButton");
    EXPECT_EQ(ads->last, AnalyticID::RewardPlaceID::GetDiamondNewSkinVictory);
    Run(3);
    const int bonus = FirebaseRemote::Instance()->GetGameRemote().BonusDiamondRewardAds;
    // Two amounts arrive together, the gift shown on the popup and the bonus for watching an ad. A
    // gift of 10 with a bonus of 1 would have to raise the balance by 11.
    EXPECT_EQ(data->Diamond() - diamonds, p->valueItem + bonus);
}

}  // namespace
