/*
 * Runs FirebaseRemote as a component in a live engine, backed by a RemoteConfigService that reads
 * either a temporary file or a loopback server, and checks which record a reader gets before,
 * after and without a successful fetch. Each test gives the service its address first, then
 * creates the component, then steps frames; the fetch ends on a worker thread, but its results are
 * taken over during those frames. The instance, the service pointer and the two events are static,
 * so the fixture sets them up and clears them around every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "game/data/firebase_remote.h"
#include "game/data/remote_config_service.h"
#include "game/foundation/runtime.h"
#include "local_http_server.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

class FirebaseRemoteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetGameEngine(&engine);
        FirebaseRemote::ResetInstanceForTests();
        FirebaseRemote::SetService(&service);
        // The process id and the test name keep directories apart, so test processes running side
        // by side neither overwrite each other's document nor delete it in TearDown.
        dir = fs::temp_directory_path() / ("ng_firebase_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        FirebaseRemote::SetService(nullptr);
        // Handlers added by a test capture its local variables by reference. Left in these static
        // events, they would be called by a later test after those variables are gone.
        FirebaseRemote::OnSetDefault.Clear();
        FirebaseRemote::OnSetDataCompleted.Clear();
        FirebaseRemote::ResetInstanceForTests();
        SetGameEngine(nullptr);
        fs::remove_all(dir);
    }

    // Writes the text over the same remote.json on every call, so a test has one document at a
    // time. The temporary stream closes at the end of its statement, so the text is in the file
    // before the URL is returned.
    std::string Document(const std::string& text) {
        std::ofstream(dir / "remote.json", std::ios::binary) << text;
        return "file://" + (dir / "remote.json").string();
    }

    FirebaseRemote* Create() { return engine.CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>(); }

    // Steps frames until the values have been read. The fetch runs on a worker thread, so frames are
    // spaced a little in wall time; the bound only guards against a hang.
    bool RunUntilDataRead(FirebaseRemote* remote) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!remote->IsFirebaseGetDataCompleted() && std::chrono::steady_clock::now() < giveUp) {
            engine.Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks the component again instead of returning true, so running out of time shows up as a
        // failed assertion in the caller.
        return remote->IsFirebaseGetDataCompleted();
    }

    RemoteConfigService service;  // outlives the engine and its components
    ng::Engine engine;
    fs::path dir;
};

}  // namespace

TEST_F(FirebaseRemoteTest, UntilTheFetchEndsReadersSeeTheDefaultRecords) {
    ngtest::LocalHttpServer slow([](const std::string&) {
        ngtest::LocalHttpServer::Reply r;
        // The server takes the connection and never answers, which keeps the fetch in flight for
        // the whole test.
        r.silent = true;
        return r;
    });
    service.SetOverrideUrl(slow.Url());
    // Capturing starts before Create, so that whatever is logged while the defaults load falls
    // under the check at the end.
    ngtest::LogCapture log;
    FirebaseRemote* remote = Create();
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);

    EXPECT_FALSE(remote->IsFirebaseFetchCompleted());
    EXPECT_FALSE(remote->IsFirebaseGetDataCompleted());
    EXPECT_EQ(remote->gameRemote, remote->gameRemoteDF) << "the live record is the default object itself";
    EXPECT_EQ(remote->skinConfig, remote->skinConfigDF);
    EXPECT_EQ(remote->GetGameRemote().MoreTimeLoseNormal, 15);
    EXPECT_EQ(remote->GetBoosterNormalConfig().MoreTimeBooster, 10);
    for (const auto& line : log.lines) {
        EXPECT_LT(line.level, ng::log::Level::Warning) << "the bundled defaults load clean: " << line.text;
    }
}

TEST_F(FirebaseRemoteTest, RemoteValuesReplaceLiveRecordsKeyByKey) {
    // One kind of value per key: text holding JSON with an unknown member, a short array and a
    // trailing line break; an empty string; JSON text cut off in the middle; an object with a
    // member of the wrong type; and a plain object.
    service.SetOverrideUrl(Document(R"({
        "GameRemote": "{\"MoreTimeLoseNormal\":20,\"future\":1,\"CoinWinMode\":[40],\"CoinGetInReward\":7}\r\n",
        "SkinConfig": "",
        "SpinConfig": "{\"TimeResetSpin\":",
        "IAPConfig": {"coinAdsAmount": "lots"},
        "BoosterNormalConfig": {"MoreTimeBooster": 25}
    })"));
    std::vector<std::string> calls;
    FirebaseRemote::OnSetDefault.Add([&](RemoteDefaultsMap& defaults) {
        // The size is taken before the handler adds its own key, so "defaults:9" counts what was
        // in the map when the event was raised.
        calls.push_back("defaults:" + std::to_string(defaults.size()));
        defaults["api_infor"] = R"({"IsUseBanner":true})";
    });
    const auto mainThread = std::this_thread::get_id();
    // The fetch itself ends on a worker thread, so this checks that completion is handed back to
    // the thread that ticks the engine.
    FirebaseRemote::OnSetDataCompleted.Add([&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        calls.push_back("completed");
    });

    ngtest::LogCapture log;
    FirebaseRemote* remote = Create();
    // Both pointers are kept from before the fetch, so the later comparisons are with the very
    // objects that were live at that time.
    const auto spinDefault = remote->spinConfigDF;
    const auto iapDefault = remote->iAPConfigDF;
    ASSERT_TRUE(RunUntilDataRead(remote));
    EXPECT_TRUE(remote->IsFirebaseFetchCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"defaults:9", "completed"}));
    EXPECT_EQ(service.GetString("api_infor"), R"({"IsUseBanner":true})")
        << "other modules' defaults reach the service";

    // Other member order and extra members; a shorter array replaces the default one.
    const GameRemote& game = remote->GetGameRemote();
    // Until the fetch ends both pointers name one object. A remote value therefore has to go into
    // a separate object, since filling the shared one in place would change the default as well.
    EXPECT_NE(remote->gameRemote, remote->gameRemoteDF);
    EXPECT_EQ(game.MoreTimeLoseNormal, 20);
    EXPECT_EQ(game.CoinGetInReward, 7);
    EXPECT_EQ(game.CoinWinMode, std::vector<int32_t>{40});
    EXPECT_EQ(remote->gameRemoteDF->CoinWinMode.size(), 3u) << "defaults never change";
    EXPECT_EQ(game.DiamondGetInGift, remote->gameRemoteDF->DiamondGetInGift)
        << "absent members keep the default";

    // An empty value empties the live record, and readers use the default.
    EXPECT_EQ(remote->skinConfig, nullptr);
    EXPECT_EQ(&remote->GetSkinConfig(), remote->skinConfigDF.get());

    // Values that do not parse keep the previous live record (here, the default object).
    EXPECT_EQ(remote->spinConfig, spinDefault);
    EXPECT_EQ(remote->iAPConfig, iapDefault);
    EXPECT_TRUE(log.ContainsSubstring("SpinConfig: not valid JSON; keeping the previous value"));
    EXPECT_TRUE(log.ContainsSubstring("IAPConfig.coinAdsAmount: expected a 32-bit integer"));

    // Keys the document leaves out read their defaults, through a fresh copy.
    EXPECT_EQ(remote->GetDataConfig().ListNamePlayer, remote->dataConfigDF->ListNamePlayer);
    EXPECT_EQ(remote->GetBoosterNormalConfig().MoreTimeBooster, 25);

    EXPECT_TRUE(log.Contains("Tag Vexlo log Fetch completed successfully!"));
    EXPECT_TRUE(log.ContainsSubstring("Tag Vexlo log Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(log.Contains("Tag Vexlo log  FirebaseRemote - key SkinConfig:"));
    // The value was sent with "\r\n" at its end; the logged text has lost the "\r" and kept the
    // "\n".
    EXPECT_TRUE(log.Contains(
        R"(Tag Vexlo log  FirebaseRemote - key GameRemote:{"MoreTimeLoseNormal":20,"future":1,"CoinWinMode":[40],"CoinGetInReward":7})"
        "\n"))
        << "carriage returns are removed";

    // One pass per run.
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FirebaseRemoteTest, AFailedFetchStillReadsTheDefaults) {
    ngtest::LocalHttpServer throttling([](const std::string&) {
        ngtest::LocalHttpServer::Reply r;
        r.status = 429;
        return r;
    });
    struct Case {
        std::string url;
        const char* reason;
    };
    // The first document breaks off after its key and cannot be parsed; the second address answers
    // 429. The component must finish its pass in both cases, with only the logged reason
    // differing.
    const Case cases[] = {
        {Document(R"({"GameRemote": )"), "Tag Vexlo log Fetch failed for unknown reason"},
        {throttling.Url(), "Tag Vexlo log Fetch throttled until "},
    };
    for (const Case& c : cases) {
        // A new service per case keeps the failure state of one case out of the next.
        RemoteConfigService failing;
        FirebaseRemote::SetService(&failing);
        failing.SetOverrideUrl(c.url);
        ngtest::LogCapture log;
        FirebaseRemote* remote = Create();
        ASSERT_TRUE(RunUntilDataRead(remote)) << c.url;
        EXPECT_TRUE(log.Contains("Tag Vexlo log Fetch encountered an error.")) << c.url;
        EXPECT_TRUE(log.ContainsSubstring(c.reason)) << c.url;
        EXPECT_EQ(remote->GetGameRemote().MoreTimeLoseNormal, 15) << c.url;
        EXPECT_EQ(remote->GetSelectModeConfig().DiamondUnlockNight,
                  remote->selectModeConfigDF->DiamondUnlockNight);
        // The component is destroyed, and a frame run, while `failing` still exists: the service
        // goes out of scope at the end of this round, and the component must not use it after
        // that.
        engine.Destroy(&remote->gameObject());
        engine.Tick(1.0f / 60);
        FirebaseRemote::ResetInstanceForTests();
    }
}
