#pragma once
// The meta popups on the match screens' fixture: their templates registered, the UI stack's path
// set, a time manager for pausing, a game clock under the test's hand and an ads back end that
// grants (or refuses) every rewarded video at once.
#include <gtest/gtest.h>

#include "game/data/game_clock.h"
#include "game/match/hud_fixture.h"
#include "game/match/time_manager.h"
#include "game/meta/home_screens.h"
#include "game/meta/meta_popups.h"

namespace metatest {

struct GrantingAds : AdsManager {
    bool earn = true;
    int shown = 0;
    AnalyticID::RewardPlaceID last = AnalyticID::RewardPlaceID::None;
    bool IsRewardAdAvailable() override { return true; }
    void ShowAdsReward(AdCallback done, AnalyticID::RewardPlaceID place) override {
        ++shown;
        last = place;
        if (done) done(earn);
    }
};

class MetaFixture : public hudtest::HudFixture {
  protected:
    GrantingAds* ads = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        RegisterMetaPopups(engine);
        RegisterHomeScreens(engine);
        CanvasManager::DefaultDataPath = GlobalUIInfo::UIDefaultPath;
        engine.CreateObject("TimeManager")->AddComponent<TimeManager>();
        ads = api->gameObject().AddComponent<GrantingAds>();
        api->adsManager = ads;
        // The clock follows the stepped frames, not the wall, so a loaded machine reads the same
        // seconds (as headless runs of the game do).
        GameClock::SetTimeSource([this] { return engine.time().unscaledTime; });
        SetClock("2027-03-01 10:00:00");
    }
    void TearDown() override {
        GameClock::Reset();
        HudFixture::TearDown();
    }
    static void SetClock(const char* when) { GameClock::Set(*GameClock::Parse(when)); }
    static void AddDays(int days) {
        GameClock::Set(GameClock::Now() + static_cast<std::time_t>(days) * 86400);
    }

    template <class P>
    P* PushPopup(const char* id, std::vector<std::any> params = {}) {
        auto* p = dynamic_cast<P*>(CanvasManager::Push(id, params));
        EXPECT_NE(p, nullptr) << id;
        Run(0.5);
        return p;
    }
    static bool Shown(const ng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static bool Shown(const ng::GameObject* o) { return o && o->activeInHierarchy(); }
};

}  // namespace metatest
