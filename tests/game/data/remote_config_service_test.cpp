/*
 * Tests RemoteConfigService by itself, from fetch through activation to reading, with documents
 * served from files, a FIFO and a loopback server. A fetch reports its end through a callback,
 * which the Fetch helper turns into a blocking call. Fetched values stay hidden until Activate,
 * and a fetch that fails leaves the active ones alone, so the tests read values before and after
 * these steps. Info tells how the last fetch ended and, after a 429, until when later ones are
 * held back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include <sys/stat.h>

#include "game/data/remote_config_service.h"
#include "local_http_server.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using Service = RemoteConfigService;
using Task = Service::FetchTaskStatus;

namespace {

// Carries the thread as well as the result, so that a test can tell whether the callback ran off
// the calling thread.
struct Outcome {
    Task task;
    std::thread::id thread;
};

// Runs one fetch and waits for its completion callback (the wait only guards against a hang).
Outcome Fetch(Service& service, std::chrono::seconds cacheLifetime = std::chrono::seconds(0)) {
    std::promise<Outcome> done;
    auto future = done.get_future();
    service.FetchAsync(cacheLifetime, [&done](Task task) {
        // The id is taken inside the callback because it has to name the thread that runs it, not
        // the one waiting on the future.
        done.set_value({task, std::this_thread::get_id()});
    });
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "fetch never completed";
        return {Task::Canceled, {}};
    }
    return future.get();
}

class RemoteConfigServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ng_remote_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // DataConfig defaults to "{}" and not to an empty string, so a test can tell an empty
        // remote value from a fall back to the default.
        service.SetDefaults({{"GameRemote", R"({"MoreTimeLoseNormal":15})"}, {"DataConfig", "{}"}});
    }
    void TearDown() override { fs::remove_all(dir_); }

    // With the default name a second call replaces the document behind the same URL, as the cache
    // test needs; separate names keep several documents side by side.
    std::string WriteDocument(const std::string& text, const std::string& name = "config.json") {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return "file://" + (dir_ / name).string();
    }

    // Opening a FIFO for plain reading blocks until a writer turns up, so this address shows
    // whether the service can get stuck on a file.
    std::string FifoUrl() {
        const fs::path fifo = dir_ / "fifo.json";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        return "file://" + fifo.string();
    }

    fs::path dir_;
    Service service;
};

}  // namespace

TEST_F(RemoteConfigServiceTest, WithNoAddressTheFetchSucceedsAndDefaultsStand) {
    // Neither a configured nor an override address is set. That counts as success, with nothing to
    // put in place of the defaults.
    const Outcome o = Fetch(service);
    EXPECT_EQ(o.task, Task::Completed);
    EXPECT_NE(o.thread, std::this_thread::get_id()) << "the fetch runs on a worker thread";
    EXPECT_EQ(service.Info().lastFetchStatus, Service::LastFetchStatus::Success);
    service.Activate();
    EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":15})");
    EXPECT_EQ(service.GetString("Unknown"), "");
}

TEST_F(RemoteConfigServiceTest, FileDocumentIsFetchedAndOnlyActivationMakesItVisible) {
    // The override set next has to win; a fetch from this address would not bring the values
    // expected below.
    service.SetConfiguredUrl("http://127.0.0.1:1/never-used");
    service.SetOverrideUrl(WriteDocument(R"({"GameRemote": "{\"MoreTimeLoseNormal\":30}",
                                             "SkinConfig": {"DiamondUnlockSkin": 9},
                                             "DataConfig": ""})"));
    ASSERT_EQ(Fetch(service).task, Task::Completed);
    EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":15})") << "not activated yet";
    EXPECT_TRUE(service.Activate());
    EXPECT_FALSE(service.Activate()) << "nothing new";
    EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":30})");
    // The document has a space after the colon and the result has none: an object value is written
    // out again as compact text, while a string value is returned as the text it holds.
    EXPECT_EQ(service.GetString("SkinConfig"), R"({"DiamondUnlockSkin":9})")
        << "an object stands for its text";
    EXPECT_EQ(service.GetString("DataConfig"), "") << "an empty remote value is a value";
    EXPECT_NE(service.Info().fetchTime, Service::Clock::time_point{});
}

TEST_F(RemoteConfigServiceTest, BadDocumentsChangeNothingAndAreLogged) {
    // A good document is activated first, so the value 30 can be told apart both from the default
    // 15 and from the 99 in the refused documents.
    service.SetOverrideUrl(WriteDocument(R"({"GameRemote": {"MoreTimeLoseNormal": 30}})"));
    ASSERT_EQ(Fetch(service).task, Task::Completed);
    service.Activate();

    std::string oversized = R"({"GameRemote": {"MoreTimeLoseNormal": 99}, "pad": ")";
    // The padding alone is as long as the limit, so the document is too large while still being
    // valid JSON. Its size is then the only ground for refusing it.
    oversized += std::string(Service::kMaxDocumentBytes, 'x') + "\"}";
    // Text cut off before the last brace, an array at the top level, too many bytes, a missing
    // file, a directory, a device that never ends, and a FIFO. All must end as the same kind of
    // failure.
    const std::string bad[] = {
        WriteDocument(R"({"GameRemote": {"MoreTimeLoseNormal": 99})", "truncated.json"),
        WriteDocument(R"(["GameRemote"])", "array.json"),
        WriteDocument(oversized, "oversized.json"),
        "file://" + (dir_ / "missing.json").string(),
        "file://" + dir_.string(),
        "file:///dev/zero",
        FifoUrl(),  // nobody ever writes to it: the read must not wait for a writer
    };
    for (const std::string& url : bad) {
        // A new capture for each address means that every failure has to log its own message.
        ngtest::LogCapture log;
        service.SetOverrideUrl(url);
        EXPECT_EQ(Fetch(service).task, Task::Faulted) << url;
        const Service::FetchInfo info = service.Info();
        EXPECT_EQ(info.lastFetchStatus, Service::LastFetchStatus::Failure) << url;
        EXPECT_EQ(info.lastFetchFailureReason, Service::FetchFailureReason::Error) << url;
        // False shows that the failed fetch left nothing waiting to be activated.
        EXPECT_FALSE(service.Activate()) << url;
        EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":30})") << url;
        EXPECT_TRUE(log.ContainsSubstring("remote config: ")) << url;
    }
}

TEST_F(RemoteConfigServiceTest, CacheLifetimeKeepsARecentFetch) {
    const std::string url = WriteDocument(R"({"GameRemote": "1"})");
    service.SetOverrideUrl(url);
    ASSERT_EQ(Fetch(service).task, Task::Completed);
    WriteDocument(R"({"GameRemote": "2"})");
    // The first fetch is younger than an hour, so this one completes without reading the rewritten
    // file. The activation below therefore brings out "1", the value from the first fetch.
    ASSERT_EQ(Fetch(service, std::chrono::hours(1)).task, Task::Completed);
    service.Activate();
    EXPECT_EQ(service.GetString("GameRemote"), "1");
    ASSERT_EQ(Fetch(service).task, Task::Completed);  // lifetime zero fetches anew
    service.Activate();
    EXPECT_EQ(service.GetString("GameRemote"), "2");
}

TEST_F(RemoteConfigServiceTest, OverHttpTheSizeCapHoldsWhileReceiving) {
    ngtest::LocalHttpServer server([](const std::string& request) {
        ngtest::LocalHttpServer::Reply r;
        if (request.find("GET /stream") == 0)
            r.stream = true;
        else
            r.body = R"({"GameRemote": {"MoreTimeLoseNormal": 45}})";
        return r;
    });
    service.SetOverrideUrl(server.Url());
    ASSERT_EQ(Fetch(service).task, Task::Completed);
    service.Activate();
    EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":45})");

    ngtest::LogCapture log;
    // The reply carries no length and never stops, so the limit must be applied while bytes come
    // in. A client that waited for the end would run into the 30 seconds in Fetch.
    service.SetOverrideUrl(server.Url("/stream"));  // never ends by itself
    EXPECT_EQ(Fetch(service).task, Task::Faulted);
    EXPECT_TRUE(log.ContainsSubstring("larger than 262144 bytes"));
    EXPECT_EQ(service.GetString("GameRemote"), R"({"MoreTimeLoseNormal":45})");
}

TEST_F(RemoteConfigServiceTest, TooManyRequestsThrottlesLaterFetches) {
    ngtest::LocalHttpServer server([](const std::string&) {
        ngtest::LocalHttpServer::Reply r;
        r.status = 429;
        r.headers = "Retry-After: 120\r\n";
        return r;
    });
    service.SetOverrideUrl(server.Url());
    // Taken before the request, so adding the 120 seconds gives a lower bound that holds however
    // long the fetch takes.
    const auto before = Service::Clock::now();
    EXPECT_EQ(Fetch(service).task, Task::Faulted);
    Service::FetchInfo info = service.Info();
    EXPECT_EQ(info.lastFetchFailureReason, Service::FetchFailureReason::Throttled);
    EXPECT_GE(info.throttledEndTime, before + std::chrono::seconds(120));

    // This call passes a cache lifetime of zero, so it is the throttle and not the cache that
    // keeps it from the server.
    EXPECT_EQ(Fetch(service).task, Task::Faulted);
    EXPECT_EQ(server.requests(), 1) << "a throttled fetch does not reach the server";
    EXPECT_EQ(service.Info().lastFetchFailureReason, Service::FetchFailureReason::Throttled);
}

TEST_F(RemoteConfigServiceTest, AHugeRetryAfterIsClampedToADay) {
    // The first number does not fit 64 bits, the second is the largest signed 64-bit value and
    // would overflow once added to a time, and the third is one second more than a day of 86400.
    for (const char* asked : {"99999999999999999999", "9223372036854775807", "86401"}) {
        SCOPED_TRACE(asked);
        ngtest::LocalHttpServer server([asked](const std::string&) {
            ngtest::LocalHttpServer::Reply r;
            r.status = 429;
            r.headers = std::string("Retry-After: ") + asked + "\r\n";
            return r;
        });
        // The throttle belongs to the service, so reusing one would have the second round refused
        // before it reached its server.
        Service fresh;
        fresh.SetOverrideUrl(server.Url());
        const auto before = Service::Clock::now();
        EXPECT_EQ(Fetch(fresh).task, Task::Faulted);
        const Service::FetchInfo info = fresh.Info();
        EXPECT_EQ(info.lastFetchFailureReason, Service::FetchFailureReason::Throttled);
        // The end time is reckoned at some moment during the fetch, so it must lie between a day
        // after `before` and a day after the present.
        EXPECT_GE(info.throttledEndTime, before + std::chrono::hours(24));
        EXPECT_LE(info.throttledEndTime, Service::Clock::now() + std::chrono::hours(24));
    }
}

TEST(RemoteConfigServiceLifetime, DestroyingTheServiceCancelsARunningFetch) {
    ngtest::LocalHttpServer server([](const std::string&) {
        ngtest::LocalHttpServer::Reply r;
        // With no answer coming, only cancellation can end the fetch within this test.
        r.silent = true;
        return r;
    });
    // Declared outside the inner block because the callback may set it while the service is being
    // destroyed.
    std::promise<Task> done;
    auto future = done.get_future();
    {
        Service service;
        service.SetOverrideUrl(server.Url());
        service.FetchAsync(std::chrono::seconds(0), [&done](Task t) { done.set_value(t); });
        // A second fetch while the first runs is refused at once.
        bool refused = false;
        // The refusal calls back before FetchAsync returns, which is why the flag can be checked
        // on the next line without waiting.
        service.FetchAsync(std::chrono::seconds(0), [&refused](Task t) { refused = t == Task::Canceled; });
        EXPECT_TRUE(refused);
        while (server.requests() == 0) std::this_thread::yield();
    }
    // A wait of zero seconds demands that the callback has already run when the destructor
    // returns. The loop above let the request reach the server first, so it is a running fetch
    // that gets cancelled.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(future.get(), Task::Canceled);
}
