// The booster shop and the services facade's rewarded path.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/match/hud_builder.h"
#include "game/match/hud_fixture.h"
#include "game/meta/booster_item_shop_controller.h"
#include "game/meta/shop_booster_popup.h"
#include "support/log_capture.h"

namespace {

// A back end that always has a video and reports it watched to the end (or skipped).
struct VideoBackEnd : AdsManager {
    // The result handed to the callback: true for a video watched to its end, false for a skipped
    // one. A test can flip it between two presses.
    bool earn = true;
    int shown = 0;
    bool IsRewardAdAvailable() override { return true; }
    // Answers before it returns, so the outcome of a press can be checked on the next line without
    // running any frames. The placement is ignored.
    void ShowAdsReward(AdCallback done, AnalyticID::RewardPlaceID) override {
        ++shown;
        if (done) done(earn);
    }
};

// Reaches the shop the way a player does, through the role choice at the start of a night, and
// keeps the popup in a field for the helpers. The tests that need a video put their own back end
// into the API facade.
struct ShopBoosterPopupTest : hudtest::HudFixture {
    ShopBoosterPopup* shop = nullptr;

    // Every role but Pipkin goes through the same monster choice, so the argument does not fix
    // which monster the player becomes. The return type has to stay void, because ASSERT_NE leaves
    // the function with a plain return when it fails.
    void OpenShop(TypeCharacter role = TypeCharacter::Pipkin) {
        StartScene(ModeGameType::Night1);
        if (role == TypeCharacter::Pipkin)
            hud->ChoosePipkin();
        else
            hud->ChooseMonster();
        shop = dynamic_cast<ShopBoosterPopup*>(CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup));
        ASSERT_NE(shop, nullptr);
        Run(0.4);
    }
    // The skill list and the item list run in parallel, so the index of a skill is also the index
    // of its shop entry. Gives null for a skill that is not on offer.
    BoosterItemShopController* Offer(SkillNameType skill) {
        for (size_t i = 0; i < shop->listSkillInfo.size(); ++i)
            if (shop->listSkillInfo[i] == skill) return shop->listItem[i];
        return nullptr;
    }
    std::string ShownToast() {
        Frame();  // toasts reach the panel on the main thread's next frame
        ToastMgr* t = ToastMgr::Instance();
        // An empty string stands for no visible toast: a missing or hidden panel and a missing
        // text all end up there.
        return t->panel && t->panel->activeSelf() && t->toastText ? t->toastText->text : "";
    }
};

TEST_F(ShopBoosterPopupTest, OffersShowTheirSkillAndOnlyTheTimeBoosterShowsSeconds) {
    OpenShop();
    // Asserted before the loop because both lists are read with the same index.
    ASSERT_EQ(shop->listItem.size(), shop->listSkillInfo.size());
    for (size_t i = 0; i < shop->listItem.size(); ++i) {
        BoosterItemShopController* o = shop->listItem[i];
        const SkillInfo* info = data->skillInfoData.GetSkillInfo(shop->listSkillInfo[i]);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(o->titleText->text, info->skillNameString);
        EXPECT_EQ(o->skillIconImage->sprite, info->icon);
        EXPECT_EQ(o->valueItemText->text, shop->listSkillInfo[i] == SkillNameType::MoreTime ? "+10s" : "");
        EXPECT_TRUE(o->tryButton->gameObject().activeSelf());
        EXPECT_FALSE(o->equipButton->gameObject().activeSelf());
        EXPECT_FALSE(o->buyButton->gameObject().activeSelf());
    }
}

TEST_F(ShopBoosterPopupTest, AMonsterPlayerSeesItsOwnSpeedBoost) {
    OpenShop(TypeCharacter::GrabboMonster);
    // The expected icon is chosen from the role the game controller really holds, since OpenShop
    // cannot ask for a particular monster.
    const std::string expected = gc->typeCharacter == TypeCharacter::GrabboMonster ? "ui/icon_attack_grabbo"
                                 : gc->typeCharacter == TypeCharacter::StiltaMonster
                                     ? "ui/icon_attack_stilta"
                                     : "ui/icon_attack_clanko";
    EXPECT_EQ(Offer(SkillNameType::BoostSpeed)->skillIconImage->sprite, expected);
}

TEST_F(ShopBoosterPopupTest, TryingWithoutAVideoTellsThePlayerAndGrantsNothing) {
    OpenShop();
    // Capturing starts after the shop is open, so the log checks below cover the press and not the
    // opening.
    ngtest::LogCapture log;
    const int32_t diamonds = data->Diamond();
    BoosterItemShopController* time = Offer(SkillNameType::MoreTime);
    time->tryButton->Press();
    EXPECT_EQ(ShownToast(), API::kNoVideoToast);
    EXPECT_TRUE(GameController::listSkillAdded.empty());
    EXPECT_TRUE(time->tryButton->gameObject().activeSelf());
    // Still the plain length of the night; a granted time booster would make it 00:55.
    EXPECT_EQ(Clock(), "00:45");
    EXPECT_EQ(data->Diamond(), diamonds);
    // The request is logged even though no video follows, whereas try_skill is expected just when
    // the booster is really taken.
    EXPECT_TRUE(log.Contains("analytics: RewardVideoAd AdRequest=TrySkill"));
    EXPECT_FALSE(log.ContainsSubstring("try_skill"));
}

TEST_F(ShopBoosterPopupTest, AWatchedVideoTakesTheBoosterOnceAndPaysTheBonus) {
    OpenShop();
    auto* backEnd = api->gameObject().AddComponent<VideoBackEnd>();
    // Replaces the facade's ads manager before the first press, so the press finds a video and its
    // callback runs at once.
    api->adsManager = backEnd;
    ngtest::LogCapture log;
    const int32_t diamonds = data->Diamond();
    BoosterItemShopController* time = Offer(SkillNameType::MoreTime);
    time->tryButton->Press();
    EXPECT_EQ(GameController::listSkillAdded, std::vector<SkillNameType>{SkillNameType::MoreTime});
    EXPECT_FALSE(time->tryButton->gameObject().activeSelf());
    EXPECT_EQ(Clock(), "00:55");  // the match is ten seconds longer before it starts
    EXPECT_EQ(data->Diamond(), diamonds + 1);
    EXPECT_EQ(ShownToast(), API::kRewardToast);
    EXPECT_TRUE(log.Contains("analytics: try_skill mode=0 skill_name=MoreTime"));

    // The second half repeats the press on another booster with no reward earned. The list keeps
    // its single entry and the balance stays at the one bonus diamond from the first video.
    backEnd->earn = false;  // a skipped video
    Offer(SkillNameType::ShowMap)->tryButton->Press();
    EXPECT_EQ(GameController::listSkillAdded.size(), 1u);
    EXPECT_TRUE(Offer(SkillNameType::ShowMap)->tryButton->gameObject().activeSelf());
    EXPECT_EQ(data->Diamond(), diamonds + 1);
}

TEST_F(ShopBoosterPopupTest, EveryOpeningForgetsTheBoostersOfTheVisitBefore) {
    OpenShop();
    api->adsManager = api->gameObject().AddComponent<VideoBackEnd>();
    Offer(SkillNameType::ShowMap)->tryButton->Press();
    // The list is a static member of the game controller, so it outlives the visit to the shop.
    // Making sure it holds an entry here gives the later check for an empty list its meaning.
    ASSERT_EQ(GameController::listSkillAdded.size(), 1u);
    shop->Pop();
    ShopBoosterPopup* again =
        dynamic_cast<ShopBoosterPopup*>(CanvasManager::Push(ShopBoosterPopup::kIdentifier));
    EXPECT_EQ(again, shop);  // the cached screen
    EXPECT_TRUE(GameController::listSkillAdded.empty());
    EXPECT_TRUE(Offer(SkillNameType::ShowMap)->tryButton->gameObject().activeSelf());
}

TEST_F(ShopBoosterPopupTest, ThePlayButtonStartsTheMatchWhenTheCloseAnimationEnds) {
    OpenShop();
    Press(shop, "closeButton");
    // The press alone must not start the match; that waits for the closing animation, which the
    // 0.3 seconds below cover.
    EXPECT_FALSE(hud->matchStarted());
    Run(0.3);
    EXPECT_TRUE(hud->matchStarted());
    EXPECT_EQ(level->loads, 1);
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
    Press(shop, "closeButton");  // a late second tap on the closed shop starts nothing more
    Run(0.3);
    EXPECT_EQ(level->loads, 1);
}

}  // namespace
