#pragma once
// Our remote configuration back end. It fetches ONE JSON document from a configured address
//   { "<key>": "<record JSON text>" | <any JSON value>, ... }
// (a non-string value stands for its own JSON text), keeps the fetched values apart until they are
// activated, and answers string look-ups: the active value of a key, else its default, else "".
//
// Threads: every operation is safe from any thread. The fetch itself runs on a worker thread owned
// by the service, and its callback runs there too; the callback must not touch game state.
// Lifetime: the destructor cancels a running fetch and waits for its worker to end.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/http.h"

class RemoteConfigService {
  public:
    static constexpr size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr double kFetchTimeoutSeconds = 10.0;
    static constexpr std::chrono::seconds kDefaultThrottle{60};

    enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
    enum class FetchFailureReason { Unknown = 0, Throttled = 1, Error = 2 };
    // How a fetch task ended.
    enum class FetchTaskStatus { Completed, Faulted, Canceled };

    using Clock = std::chrono::system_clock;
    struct FetchInfo {
        // Pending before the first fetch has ended and while one runs.
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
        Clock::time_point throttledEndTime{};  // fetches fail as throttled until then
        Clock::time_point fetchTime{};         // end of the last successful fetch
    };
    using FetchCallback = std::function<void(FetchTaskStatus)>;

    // The process-wide service the game uses (tests make their own).
    static RemoteConfigService& DefaultInstance();

    RemoteConfigService() = default;
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // The address ("http://", "https://" or "file://"). The build settings configure it; an
    // override (the command line) wins while it is not empty. No address: a fetch succeeds with
    // nothing fetched, so every key reads its default.
    void SetConfiguredUrl(std::string url);
    void SetOverrideUrl(std::string url);
    std::string Url() const;

    // Fetches the document unless the last successful fetch is younger than cacheLifetime (zero:
    // always fetch). onDone runs once on the worker thread when the task ends. A document that
    // cannot be fetched, is larger than kMaxDocumentBytes or is not a JSON object changes nothing
    // and is logged. HTTP 429 throttles fetches for the server's Retry-After (or kDefaultThrottle).
    // Asked for while a fetch runs, nothing starts and onDone runs at once, on the calling thread,
    // with Canceled.
    void FetchAsync(std::chrono::seconds cacheLifetime, FetchCallback onDone);

    // Makes the last fetched values the active ones. False when nothing new was fetched.
    bool Activate();

    // Replaces the defaults (key -> value text).
    void SetDefaults(std::map<std::string, std::string> defaults);

    // The active value of key, else its default, else "".
    std::string GetString(const std::string& key) const;

    FetchInfo Info() const;

  private:
    void RunFetch(std::string url, FetchCallback onDone);
    // False (the fetch ended as throttled) while the server's wait lasts.
    bool MayFetch(const std::string& url, const FetchCallback& onDone);
    // Ends a fetch with the server's answer; no response: no address, no values.
    void TakeResponse(const std::string& url, const ng::platform::HttpResponse* response,
                      const FetchCallback& onDone);
#ifdef __EMSCRIPTEN__
    void StartInPage(std::string url, bool cached, FetchCallback onDone);
    int pageFetch_ = 0;
#endif
    void EndFetch(FetchTaskStatus task, const FetchCallback& onDone);

    mutable std::mutex mutex_;
    std::string configuredUrl_;
    std::string overrideUrl_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> fetched_;
    bool fetchedUnactivated_ = false;
    bool hasFetched_ = false;
    FetchInfo info_;

    std::thread worker_;
    std::thread retired_;  // a worker that asked for the next fetch from its own callback
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
};
