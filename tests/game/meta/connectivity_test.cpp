/*
 * Checks how the game notices a lost connection, holds play behind a popup and lets the player go
 * on again. InternetChecker probes the address in linkCheck, and its results drive the popup and
 * the time scale. Local HTTP servers play the network, and an address whose server has been shut
 * down plays a dead one. Probes and fetches finish in their own time, so tests step frames until a
 * counter or flag changes, with a limit on the wait. The last test follows an address from remote
 * configuration into the checker.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "game/data/firebase_remote.h"
#include "game/data/local_http_server.h"
#include "game/data/remote_config_service.h"
#include "game/meta/connectivity_screens.h"
#include "game/services/internet_checker.h"
#include "support/meta_ui_fixture.h"

namespace {

// The objects under test keep shared instances and static hooks, so each test must end by
// resetting them or the next one would start with its state.
class ConnectivityTest : public ngtest::MetaUiFixture {
  protected:
    void SetUp() override {
        MetaUiFixture::SetUp();
        RegisterConnectivityScreens(engine);
    }
    void TearDown() override {
        // The service is set as a plain pointer to an object owned by the test, so it is dropped
        // first. The base fixture goes last.
        FirebaseRemote::SetService(nullptr);
        FirebaseRemote::OnSetDataCompleted.Clear();
        FirebaseRemote::ResetInstanceForTests();
        InternetChecker::ResetInstanceForTests();
        NetworkManager::ResetInstanceForTests();
        MetaUiFixture::TearDown();
    }
    // Steps frames until the checker has taken `n` answers (the probe runs on its own thread).
    bool ProbesDone(InternetChecker* checker, int n) {
        // Gives up after 2000 frames, at least 4 seconds of sleeping, so a probe that never
        // answers fails the test instead of hanging it. The count runs from the checker's
        // creation: asking for 2 after 1 waits for one more answer.
        for (int i = 0; i < 2000 && checker->probesDone() < n; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return checker->probesDone() >= n;
    }
    // Takes the address from a running server, which gives a well-formed URL with a real port, and
    // lets the server die on return.
    std::string DeadAddress() {
        auto server = std::make_unique<ngtest::LocalHttpServer>(
            [](const std::string&) { return ngtest::LocalHttpServer::Reply{}; });
        const std::string url = server->Url("/ping");
        return url;  // the server is gone: connections are refused
    }
};

}  // namespace

// Runs one checker through failure, repeated failure and recovery. The probe count must keep
// rising while the time scale is 0, otherwise the paused game could never find out that the
// connection is back.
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

    // The address is swapped on the running checker, and a later probe picks it up.
    checker->linkCheck = live.Url("/ping");  // any answer counts, even a 404
    ASSERT_TRUE(ProbesDone(checker, 3));
    Frame();
    EXPECT_TRUE(checker->IsHaveConnection());
    EXPECT_TRUE(popup->continueButton->gameObject().activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0f);  // still paused until the player continues
    // Recovery only shows the button; it is this click that restores the time scale and closes the
    // popup.
    popup->continueButton->onClick.Invoke();
    Frame();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(checker->IsOpenInternetPopup());
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::AlwaysOnTop).empty());
}

// An empty linkCheck means no probe, and without a failed probe the device counts as connected. A
// game without any server is therefore never paused.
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
    // One click hides the panel and calls onRetry once; what a retry does is left to whoever set
    // the callback.
    network->retryButton->onClick.Invoke();
    EXPECT_FALSE(network->panel->activeSelf());
    EXPECT_EQ(retries, 1);
}

// Remote configuration is not something the game needs (the defaults serve without it), but an
// analytics endpoint it names is, from the moment it arrives.
TEST_F(ConnectivityTest, OnlyAnAnalyticsEndpointNamedByRemoteConfigurationIsProbed) {
    // Both rounds expect a connected device for different reasons: one because its probe was
    // answered, the other because nothing was probed.
    for (const bool namesEndpoint : {false, true}) {
        SCOPED_TRACE(namesEndpoint ? "names an endpoint" : "names none");
        ngtest::LocalHttpServer endpoint([](const std::string&) { return ngtest::LocalHttpServer::Reply{}; });
        const std::string doc =
            namesEndpoint ? "{\"analytics_url\": \"" + endpoint.Url("/events") + "\"}" : "{}";
        ngtest::LocalHttpServer config([doc](const std::string&) {
            return ngtest::LocalHttpServer::Reply{200, "", doc};
        });
        RemoteConfigService service;
        service.SetOverrideUrl(config.Url());
        FirebaseRemote::SetService(&service);
        // Created before the configuration is fetched, so the address has to reach a checker that
        // is already running.
        auto* checker = engine.CreateObject("InternetChecker")->AddComponent<InternetChecker>();
        Frame();
        EXPECT_TRUE(checker->linkCheck.empty());  // the configuration's own address is not probed
        auto* remote = engine.CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        for (int i = 0; i < 2000 && !remote->IsFirebaseGetDataCompleted(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(remote->IsFirebaseGetDataCompleted());
        if (namesEndpoint) {
            ASSERT_TRUE(ProbesDone(checker, 1));
            EXPECT_EQ(checker->linkCheck, endpoint.Url("/events"));
            EXPECT_GE(endpoint.requests(), 1);
        } else {
            // Sixty more frames give an unwanted probe time to show up before the counts are read.
            for (int i = 0; i < 60; ++i) Frame();
            EXPECT_EQ(checker->probesDone(), 0);
            EXPECT_EQ(config.requests(), 1);  // the fetch, and no probe
        }
        EXPECT_TRUE(checker->IsHaveConnection());
        // The second round needs a new checker and a new remote, so the old objects go first and
        // their shared instances are reset after.
        engine.Destroy(&remote->gameObject());
        engine.Destroy(&checker->gameObject());
        Frame();
        // The service is local to this round and is destroyed at its end, so the pointer must be
        // cleared before that.
        FirebaseRemote::SetService(nullptr);
        FirebaseRemote::ResetInstanceForTests();
        InternetChecker::ResetInstanceForTests();
    }
}
