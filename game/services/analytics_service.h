#pragma once
// Our own analytics back end, behind the two sinks of the tracking front:
//  - EventLogFile: one JSON object a line (time, session, name, parameters) appended to a file in
//    the data folder, rotated by size. Always on, so a developer can read every event of a session.
//  - BatchUploader: when an endpoint is configured, events are sent in batches by HTTP POST from a
//    worker thread. Batches wait on disk (an outbox folder) until the server takes them with a 2xx,
//    so a server that is down, or a game that quits, loses nothing; the outbox has a size cap and
//    drops its oldest batches, with a log line, when the cap is reached. Failures retry with
//    back-off. Nothing here ever blocks the frame: Enqueue only takes a short lock.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace Vexlo::Analytics {

class EventLogFile {
  public:
    // path: the live file; older ones are path.1 ... path.N (N = keepOld).
    EventLogFile(std::string path, size_t maxBytes, int keepOld);
    // Appends one line. A write that fails is logged once and the event dropped (telemetry never
    // stops the game).
    void Append(const nlohmann::json& event);
    const std::string& path() const { return path_; }

  private:
    void RotateIfNeeded(size_t incoming);
    std::string path_;
    size_t maxBytes_;
    int keepOld_;
    size_t size_ = 0;
    bool sizeKnown_ = false;
    bool reportedFailure_ = false;
};

class BatchUploader {
  public:
    struct Options {
        std::string url;        // http or https only
        std::string outboxDir;  // created when missing
        std::string session;    // names this run's batches
        size_t maxQueuedEvents = 5000;
        size_t eventsPerBatch = 50;
        double flushSeconds = 2.0;
        size_t outboxMaxBytes = 4u << 20;
        double timeoutSeconds = 10.0;
        size_t maxAnswerBytes = 64u << 10;
        double firstBackoffSeconds = 1.0;
        double maxBackoffSeconds = 60.0;
    };
    struct Stats {
        size_t sentBatches = 0;
        size_t sentEvents = 0;
        size_t failedAttempts = 0;
        size_t droppedEvents = 0;   // queue full
        size_t droppedBatches = 0;  // outbox cap
        size_t outboxBatches = 0;
    };

    // An address that is not http or https is refused (logged); the uploader then only spools.
    explicit BatchUploader(Options options);
    // Moves what is still queued into the outbox, tries for at most 1.5 s to deliver it (unless the
    // server is failing), then cancels a transfer in flight and joins the worker.
    ~BatchUploader();
    BatchUploader(const BatchUploader&) = delete;
    BatchUploader& operator=(const BatchUploader&) = delete;

    void Enqueue(nlohmann::json event);
    Stats stats() const;
    const std::string& url() const { return options_.url; }
    static bool IsAllowedUrl(const std::string& url);

  private:
    void Run();
    void SpoolQueued(std::unique_lock<std::mutex>& lock);
    bool SendOldest();
    bool SendWaiting();
    static constexpr double kExitBudgetSeconds = 1.5;
    void EnforceCap();

    Options options_;
    bool urlAllowed_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<nlohmann::json> queue_;
    size_t batchSeq_ = 0;
    Stats stats_;
    std::atomic<bool> stop_{false};   // finish: spool, one last bounded send, end
    std::atomic<bool> abort_{false};  // cancels a transfer in flight
    std::condition_variable finishedCv_;
    bool finished_ = false;
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    // The page has no threads: a browser timer spools and sends, one transfer at a time.
    void PageTick();
    void PageSendOldest();
    long pageTimer_ = 0;
    int pageTransfer_ = 0;
    double pageBackoff_ = 0;
    std::chrono::steady_clock::time_point pageNextAttempt_{};
#endif
};

}  // namespace Vexlo::Analytics
