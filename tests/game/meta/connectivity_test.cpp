#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "game/data/local_http_server.h"
#include "game/meta/connectivity_screens.h"
#include "game/services/internet_checker.h"
#include "support/meta_ui_fixture.h"

namespace {

class ConnectivityTest : public ngtest::MetaUiFixture {
  protected:
    void SetUp() override {
        MetaUiFixture::SetUp();
        RegisterConnectivityScreens(engine);
    }
    void TearDown() override {
        InternetChecker::ResetInstanceForTests();
        NetworkManager::ResetInstanceForTests();
        MetaUiFixture::TearDown();
    }
    // Steps frames until the checker has taken `n` answers (the probe runs on its own thread).
    bool ProbesDone(InternetChecker* checker, int n) {
        for (int i = 0; i < 2000 && checker->probesDone() < n; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return checker->probesDone() >= n;
    }
    std::string DeadAddress() {
        auto server = std::make_unique<ngtest::LocalHttpServer>(
            [](const std::string&) { return ngtest::LocalHttpServer::Reply{}; });
        const std::string url = server->Url("/ping");
        return url;  // the server is gone: connections are refused
    }
};

}  // namespace

TEST_F(ConnectivityTest, AFailedProbePausesUnderThePopupUntilALaterProbeSucceedsAndThePlayerContinues) {
    ngtest::LocalHttpServer live([](const std::string&) {
        return ngtest::LocalHttpServer::Reply{404, "", "no"};
    });
    auto* checker = engine.CreateObject("InternetChecker")->AddComponent<InternetChecker>();
    checker->linkCheck = DeadAddress();
    checker->timeCheck = 1;
    ASSERT_TRUE(ProbesDone(checker, 1));
    EXPECT_FALSE(checker->IsHaveConnection());
    EXPECT_TRUE(checker->IsOpenInternetPopup());
    Frame();
    auto* popup = dynamic_cast<InternetPopUp*>(CanvasManager::GetCurrentMenuByLayer(eUILayer::AlwaysOnTop));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_FALSE(popup->continueButton->gameObject().activeSelf());
    EXPECT_TRUE(popup->textConnecting->gameObject().activeSelf());

    // A second failure does not open a second popup.
    ASSERT_TRUE(ProbesDone(checker, 2));
    EXPECT_EQ(CanvasManager::OpenScreens(eUILayer::AlwaysOnTop).size(), 1u);

    checker->linkCheck = live.Url("/ping");  // any answer counts, even a 404
    ASSERT_TRUE(ProbesDone(checker, 3));
    Frame();
    EXPECT_TRUE(checker->IsHaveConnection());
    EXPECT_TRUE(popup->continueButton->gameObject().activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0f);  // still paused until the player continues
    popup->continueButton->onClick.Invoke();
    Frame();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(checker->IsOpenInternetPopup());
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::AlwaysOnTop).empty());
}

TEST_F(ConnectivityTest, WithNothingOnTheNetworkNothingIsProbedAndTheDeviceCountsAsConnected) {
    auto* checker = engine.CreateObject("InternetChecker")->AddComponent<InternetChecker>();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(checker->linkCheck.empty());
    EXPECT_EQ(checker->probesDone(), 0);
    EXPECT_TRUE(InternetChecker::Connected());
}

TEST_F(ConnectivityTest, TheSplashPanelRetriesThroughItsCallback) {
    int retries = 0;
    NetworkManager* network = NetworkManager::Build(engine, &manager->gameObject());
    network->onRetry = [&] { ++retries; };
    Frame();
    network->ShowPanel();
    EXPECT_TRUE(network->panel->activeSelf());
    network->retryButton->onClick.Invoke();
    EXPECT_FALSE(network->panel->activeSelf());
    EXPECT_EQ(retries, 1);
}
