/*
 * Checks event reporting from the game's calls down to the network. TrackingManager passes an
 * event to the sinks of its general or its limited list; without a test factory these write JSON
 * lines to local files. BatchUploader gathers events into batches, keeps them in an outbox folder
 * and posts them from a worker thread until the server accepts them. A factory must be set before
 * the manager starts, because the sinks are made then. The upload cases talk to a local server on
 * another thread, so they poll for results and share the collected events under a lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "game/data/local_http_server.h"
#include "game/services/analytics_service.h"
#include "game/services/analytics_sinks.h"
#include "game/services/screen_analytics.h"
#include "game/services/tracking_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

using namespace Vexlo::Analytics;
namespace fs = std::filesystem;

namespace {

struct Sent {
    std::string name;
    AnalyticsParams params;
};

// Writes to a list owned by the test, because the manager takes ownership of the sink and the test
// needs to read the events from outside.
class RecordingSink : public IAnalytic {
  public:
    explicit RecordingSink(std::vector<Sent>& out) : out_(out) {}
    bool InitSuccess() const override { return true; }
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(const std::string& name) override { out_.push_back({name, {}}); }
    void TrackEvent(const std::string& name, const AnalyticsParams& p) override { out_.push_back({name, p}); }
    // Left empty, so the names checked in the focus case come from events the manager sends, not
    // from this call.
    void ApplicationOnPause(bool) override {}

  private:
    std::vector<Sent>& out_;
};

// Expects one whole JSON document per line. A torn line makes the parser throw and so fails the
// test; a missing file gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Polls every 20 ms on the steady clock, so a change of the system time does not matter. The
// condition runs on the test's thread and must take any lock that its data needs.
template <class Pred>
bool WaitFor(Pred pred, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, for a condition that came true during the final sleep.
    return pred();
}

// Collects the events of every batch POSTed to it.
struct Collector {
    // The server calls the collector on its own thread while the test reads the events or changes
    // the status, so both sides take this lock.
    std::mutex mutex;
    std::vector<nlohmann::json> events;
    std::set<std::string> batches;
    // Any status outside 2xx plays a server that is down: the events of that request are not
    // recorded, so count() holds accepted events only.
    int status = 200;
    ngtest::LocalHttpServer::Reply operator()(const std::string& request) {
        std::lock_guard lock(mutex);
        // The body starts after the blank line that ends the headers, four characters on. The
        // parser is told not to throw, and a broken body is no object and is skipped.
        const size_t body = request.find("\r\n\r\n");
        if (status / 100 == 2 && body != std::string::npos) {
            const auto doc = nlohmann::json::parse(request.substr(body + 4), nullptr, false);
            if (doc.is_object()) {
                // Batch names go into a set but events into a list, so a batch sent twice adds no
                // name yet shows up as too many events.
                batches.insert(doc.value("batch", ""));
                for (const auto& e : doc["events"]) events.push_back(e);
            }
        }
        return {status, "", "{}"};
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

class TrackingTest : public ngtest::EngineFixture {
  protected:
    // The factories capture the tests' local lists by reference, so one left set would make the
    // next test write to lists that are gone. The instance is reset so that the next test starts
    // its own.
    void TearDown() override {
        TrackingManager::sinkFactory = nullptr;
        TrackingManager::ResetInstanceForTests();
    }
    // The frame lets the component start, which is when it asks the factory for its sinks. Set
    // sinkFactory and add any system it listens to before calling this.
    TrackingManager* StartFront() {
        auto* front = engine.CreateObject("TrackingManager")->AddComponent<TrackingManager>();
        Frame();
        return front;
    }
};

}  // namespace

TEST_F(TrackingTest, ReadyMadeReportsGoToTheGeneralListOnlyWithTextValues) {
    std::vector<Sent> general, limited;
    TrackingManager::sinkFactory = [&](TrackingManager& t) {
        t.Analytics.push_back(std::make_unique<RecordingSink>(general));
        t.LimitedAnalytics.push_back(std::make_unique<RecordingSink>(limited));
    };
    TrackingManager* front = StartFront();
    ASSERT_TRUE(front->IsInited());

    front->TrackCoinEarn(150, "victory");
    front->TrackDiamondSpend(30, "select_mode_popup_1");
    front->TrackSkinGet(7, "coin", "skin_popup");
    front->TrackSkinUse(7, "skin_shop");
    front->TrackLimitedEvent("Ads_Impression");

    // Five calls but four entries: the limited event goes to the other list alone.
    ASSERT_EQ(general.size(), 4u);
    EXPECT_EQ(general[0].name, "coin_earn");
    // The number 150 arrives as the text "150". The ready-made reports turn their numbers into
    // text, while TrackEvent keeps the type it is given.
    EXPECT_EQ(general[0].params.at("value"), AnalyticsValue(std::string("150")));
    EXPECT_EQ(general[0].params.at("placement"), AnalyticsValue(std::string("victory")));
    EXPECT_EQ(general[1].name, "diamond_spend");
    EXPECT_EQ(general[2].params.at("get_skin"), AnalyticsValue(std::string("7")));
    EXPECT_EQ(general[2].params.at("type"), AnalyticsValue(std::string("coin")));
    EXPECT_EQ(general[3].params.at("use_skin"), AnalyticsValue(std::string("7")));
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_EQ(limited[0].name, "Ads_Impression");
}

TEST_F(TrackingTest, LocalFilesHoldEveryEventWithTimeSessionAndTypedParameters) {
    // Must exist before the manager starts, so that the log files are made in this folder.
    ngtest::SaveFolder folder;
    TrackingManager* front = StartFront();
    front->TrackEvent("choose_role", {{"role", std::string("Pipkin")}, {"mode", std::int64_t{2}}});
    front->TrackEvent("splash_to_home", {{"loading_time", 5.2}});
    front->TrackLimitedEvent("Reward_Impression");
    // The free function takes no manager and still lands in the same file, under the same session.
    TrackGameEvent("Win_Mode_2");

    // Four events were sent, and the limited one is missing here because it has its own file.
    const auto events = ReadLines(folder.File("analytics/events.jsonl"));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "choose_role");
    EXPECT_EQ(events[0]["params"]["role"], "Pipkin");
    EXPECT_EQ(events[0]["params"]["mode"], 2);
    EXPECT_DOUBLE_EQ(events[1]["params"]["loading_time"].get<double>(), 5.2);
    EXPECT_EQ(events[2]["name"], "Win_Mode_2");
    EXPECT_FALSE(events[0]["session"].get<std::string>().empty());
    EXPECT_EQ(events[0]["session"], events[2]["session"]);
    // The trailing Z marks the time as UTC, so logs from different time zones can be compared.
    EXPECT_EQ(events[0]["time"].get<std::string>().back(), 'Z');

    const auto attribution = ReadLines(folder.File("analytics/attribution.jsonl"));
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["name"], "Reward_Impression");
}

TEST_F(TrackingTest, FocusAndBackgroundSendLifecycleEvents) {
    std::vector<Sent> general;
    TrackingManager::sinkFactory = [&](TrackingManager& t) {
        t.Analytics.push_back(std::make_unique<RecordingSink>(general));
    };
    // Added before the manager starts, so that there is an input system whose changes it can
    // follow.
    auto* input = engine.AddSystem<ng::InputSystem>(false);
    StartFront();
    input->InjectFocus(false);
    // A frame after each change, so that the changes are handled one by one and their order is
    // fixed.
    Frame();
    input->InjectFocus(true);
    Frame();
    input->InjectForeground(false);
    Frame();
    std::vector<std::string> names;
    for (const auto& e : general) names.push_back(e.name);
    // Losing focus gives app_ignore and regaining it app_back. Going to the background gives two
    // events, app_left and then app_ignore, so three changes make four names.
    EXPECT_EQ(names, (std::vector<std::string>{"app_ignore", "app_back", "app_left", "app_ignore"}));
}

TEST(EventLogFile, RotatesBySizeAndKeepsTheNewestFiles) {
    ngtest::SaveFolder folder;
    const std::string path = folder.File("log/events.jsonl");
    // At most 200 bytes per file and two older files beside the current one. A line takes about 37
    // bytes, so five fit, and 40 events run through about eight files: enough to push the oldest
    // out.
    EventLogFile file(path, 200, 2);
    for (int i = 0; i < 40; ++i) file.Append({{"n", i}, {"pad", std::string(20, 'x')}});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    EXPECT_LE(fs::file_size(path), 200u);
    const auto last = ReadLines(path);
    ASSERT_FALSE(last.empty());
    // The file without a number is the current one, so the last event written must be its last
    // line.
    EXPECT_EQ(last.back()["n"], 39);
}

TEST(BatchUploader, DeliversEveryEventOnceInBatches) {
    ngtest::SaveFolder folder;
    Collector collector;
    ngtest::LocalHttpServer server([&](const std::string& r) { return collector(r); });
    {
        BatchUploader::Options o;
        o.url = server.Url("/events");
        o.outboxDir = folder.File("outbox");
        o.session = "s1";
        // 35 events at ten per batch need at least four requests. The last five never fill a batch
        // and go out because of flushSeconds.
        o.eventsPerBatch = 10;
        o.flushSeconds = 0.1;
        BatchUploader up(o);
        for (int i = 0; i < 35; ++i) up.Enqueue({{"n", i}});
        ASSERT_TRUE(WaitFor([&] { return collector.count() == 35; }));
        // The server has the events before the uploader has read the answer, so the uploader's own
        // count may lag and gets its own wait.
        EXPECT_TRUE(WaitFor([&] { return up.stats().sentEvents == 35; }));
    }
    std::set<int> seen;
    for (const auto& e : collector.events) seen.insert(e["n"].get<int>());
    // The set shows that no event is missing, the size of the list that none came twice.
    EXPECT_EQ(seen.size(), 35u);
    EXPECT_EQ(collector.events.size(), 35u);
    EXPECT_GE(collector.batches.size(), 4u);
    // A batch file is deleted once its batch is accepted; one left behind would be sent again by
    // the next run.
    EXPECT_TRUE(fs::is_empty(folder.File("outbox")));
}

// A server that took a batch (2xx) but whose answer is too large, declared or endless, must not
// get the batch again.
TEST(BatchUploader, ABatchAnsweredTwoHundredIsNotSentAgainWhateverFollowsTheStatus) {
    // The first answer has 8192 bytes against a cap of 1024, the second never ends. In both cases
    // the 2xx status alone must settle the batch.
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless answer" : "answer over the cap");
        ngtest::SaveFolder folder;
        Collector collector;
        ngtest::LocalHttpServer server([&](const std::string& r) {
            collector(r);
            ngtest::LocalHttpServer::Reply reply;
            reply.stream = endless;
            reply.body = std::string(8192, 'x');
            return reply;
        });
        BatchUploader::Options o;
        o.url = server.Url("/events");
        o.outboxDir = folder.File("outbox");
        o.session = "big";
        o.eventsPerBatch = 5;
        o.flushSeconds = 0.05;
        o.maxAnswerBytes = 1024;
        o.firstBackoffSeconds = 0.05;
        BatchUploader up(o);
        for (int i = 0; i < 12; ++i) up.Enqueue({{"n", i}});
        ASSERT_TRUE(WaitFor([&] { return up.stats().sentEvents == 12; }));
        // 300 ms is six times the first backoff of 50 ms, long enough for a resend to arrive and
        // raise the count above 12.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // room for a wrong resend
        std::lock_guard lock(collector.mutex);
        EXPECT_EQ(collector.events.size(), 12u);
        EXPECT_TRUE(fs::is_empty(folder.File("outbox")));
    }
}

TEST(BatchUploader, EventsWaitOnDiskWhileTheServerIsDownAndArriveOnceAfterARestart) {
    ngtest::SaveFolder folder;
    Collector collector;
    collector.status = 503;
    ngtest::LocalHttpServer server([&](const std::string& r) { return collector(r); });
    BatchUploader::Options o;
    o.url = server.Url("/events");
    o.outboxDir = folder.File("outbox");
    o.eventsPerBatch = 5;
    o.flushSeconds = 0.05;
    o.firstBackoffSeconds = 0.05;
    {
        o.session = "run1";
        BatchUploader up(o);
        for (int i = 0; i < 12; ++i) up.Enqueue({{"n", i}});
        // Two failures show that the uploader tries again by itself and does not give up after the
        // first 503.
        ASSERT_TRUE(WaitFor([&] { return up.stats().failedAttempts >= 2; }));
    }  // the game quits with the server still down
    EXPECT_EQ(collector.count(), 0u);
    EXPECT_FALSE(fs::is_empty(folder.File("outbox")));

    {
        // The server thread reads the status while it handles requests, so the change needs the
        // lock.
        std::lock_guard lock(collector.mutex);
        collector.status = 200;
    }
    o.session = "run2";
    BatchUploader up(o);
    // A new event on top of the twelve left on disk makes 13. The second uploader uses the same
    // outbox folder and has to pick up what the first one left.
    up.Enqueue({{"n", 100}});
    ASSERT_TRUE(WaitFor([&] { return collector.count() == 13; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A multiset keeps repeats, so a count of exactly 1 rules out both a lost and a doubled event.
    std::multiset<int> seen;
    {
        std::lock_guard lock(collector.mutex);
        for (const auto& e : collector.events) seen.insert(e["n"].get<int>());
    }
    EXPECT_EQ(seen.size(), 13u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(seen.count(i), 1u) << i;
    // Batches of the first run go first.
    EXPECT_EQ(collector.events.front()["n"], 0);
}

TEST(BatchUploader, TheOutboxCapDropsTheOldestBatchesWithALogLine) {
    ngtest::SaveFolder folder;
    ngtest::LogCapture log;
    BatchUploader::Options o;
    o.url = "http://127.0.0.1:1/never";  // nothing listens there
    o.outboxDir = folder.File("outbox");
    o.session = "cap";
    o.eventsPerBatch = 4;
    o.flushSeconds = 0.02;
    // 200 events of at least 56 bytes come to more than 11,000, about nine times this cap, so old
    // batches have to go.
    o.outboxMaxBytes = 1200;
    // After the first failed attempt the uploader waits longer than the case lasts, so the files
    // shrink through the cap and not through sending.
    o.firstBackoffSeconds = 30;
    {
        BatchUploader up(o);
        for (int i = 0; i < 200; ++i) up.Enqueue({{"n", i}, {"pad", std::string(40, 'y')}});
    }
    // Measured after the uploader is gone, when nothing writes to the folder any more.
    uintmax_t total = 0;
    for (const auto& f : fs::directory_iterator(folder.File("outbox"))) total += fs::file_size(f);
    EXPECT_LE(total, 1200u);
    EXPECT_TRUE(log.ContainsSubstring("dropped the oldest batch"));
}

TEST(BatchUploader, AHangingEndpointNeverHoldsUpTheCallerOrTheExit) {
    ngtest::SaveFolder folder;
    ngtest::LocalHttpServer server([](const std::string&) {
        ngtest::LocalHttpServer::Reply r;
        // The server takes the request and never answers, which leaves the worker waiting in the
        // middle of a transfer.
        r.silent = true;
        return r;
    });
    BatchUploader::Options o;
    o.url = server.Url("/events");
    o.outboxDir = folder.File("outbox");
    o.session = "hang";
    o.eventsPerBatch = 1;
    o.flushSeconds = 0.01;
    auto up = std::make_unique<BatchUploader>(o);
    for (int i = 0; i < 100; ++i) up->Enqueue({{"n", i}});  // returns although the worker is stuck
    // Waits until the request has arrived, so that the uploader is destroyed while its worker
    // really hangs.
    ASSERT_TRUE(WaitFor([&] { return server.requests() >= 1; }));
    const auto start = std::chrono::steady_clock::now();
    up.reset();
    // The destructor has to break off the open request instead of sitting out its time limit;
    // otherwise quitting the game would hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Nothing was lost: what could not be sent waits in the outbox.
    size_t waiting = 0;
    // Counts events rather than files. All 100 must be there, including the one in flight, since a
    // batch without an answer does not count as delivered.
    for (const auto& f : fs::directory_iterator(folder.File("outbox"))) {
        std::ifstream in(f.path());
        waiting += nlohmann::json::parse(in)["events"].size();
    }
    EXPECT_EQ(waiting, 100u);
}

TEST(BatchUploader, RefusesAddressesOtherThanHttp) {
    // The empty address is in the list because an unset one must be refused like a wrong scheme.
    for (const char* url : {"file:///etc/passwd", "ftp://x/y", "", "gopher://a"}) {
        EXPECT_FALSE(BatchUploader::IsAllowedUrl(url)) << url;
    }
    EXPECT_TRUE(BatchUploader::IsAllowedUrl("https://example.invalid/e"));
}

TEST_F(TrackingTest, ScreenAnalyticsReportsScreensAndControlsButNothingWithoutAControl) {
    std::vector<Sent> general;
    TrackingManager::sinkFactory = [&](TrackingManager& t) {
        t.Analytics.push_back(std::make_unique<RecordingSink>(general));
    };
    StartFront();
    ng::GameObject* screen = engine.CreateObject("WinPopup");
    AddScreenAnalytics(screen, AnalyticID::ScreenID::Popup_win);
    ng::GameObject* close = engine.CreateObject("Close", screen);
    auto* button = close->AddComponent<ng::ui::Button>();
    AddButtonAnalytics(close, AnalyticID::ScreenID::Popup_win, AnalyticID::ButtonID::Button_close);
    // This object has no Button, so its analytics have nothing to listen to and must stay quiet
    // instead of failing.
    ng::GameObject* bare = engine.CreateObject("Bare", screen);
    AddButtonAnalytics(bare, AnalyticID::ScreenID::Popup_win, AnalyticID::ButtonID::Button_home);
    Frame();
    button->onClick.Invoke();
    // Hiding a screen reports nothing; showing it again reports screen_appear once more, which
    // gives the third value below.
    screen->SetActive(false);
    Frame();
    screen->SetActive(true);
    Frame();

    std::vector<std::string> values;
    for (const auto& e : general) {
        // Screens and buttons share one event name. The screen's name is the parameter key, and
        // the value tells what happened there.
        ASSERT_EQ(e.name, "screen_follow");
        values.push_back(ToText(e.params.at("Popup_win")));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"screen_appear", "Button_close", "screen_appear"}));
}
